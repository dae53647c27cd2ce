#include "showview/content/ScriptRow.h"

QString ScriptRow::fullText() const
{
    QStringList parts;
    parts.reserve(talk.size() + 2);
    parts.append(screen);
    parts.append(talk);
    parts.append(written.value_or(QString()));
    return parts.join(QLatin1Char(' '));
}
