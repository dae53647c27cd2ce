/*
 * Returns the version macro's text, or an empty string when the build defines none.
 */
#include "app/AppVersion.h"

QString appVersionString()
{
#ifdef BREVANT_VERSION
    return QStringLiteral(BREVANT_VERSION);
#else
    return {};
#endif
}
