/*
 * Formats a decode error, putting the key path before the reason.
 */
#include "showview/content/CacheDecodeError.h"

QString CacheDecodeError::description() const
{
    if (keyPath.isEmpty())
        return reason;
    return keyPath + QStringLiteral(": ") + reason;
}
