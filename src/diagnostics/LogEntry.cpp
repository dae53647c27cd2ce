#include "diagnostics/LogEntry.h"

#include <QLocale>

LogEntry LogEntry::make(const QString &message, LogLevel level, const QDateTime &timestamp)
{
    LogEntry entry;
    entry.id = QUuid::createUuid();
    entry.timestamp = timestamp;
    entry.message = message;
    entry.level = level;
    entry.formattedTimestamp = formatTime(timestamp);
    return entry;
}

QString LogEntry::formatTime(const QDateTime &timestamp)
{
    return QLocale::c().toString(timestamp.toLocalTime(), QStringLiteral("HH:mm:ss.zzz"));
}

QString LogEntry::formattedLine() const
{
    return QLatin1Char('[') + formattedTimestamp + QStringLiteral("] ") + logLevelSign(level)
        + QLatin1Char(' ') + message;
}
