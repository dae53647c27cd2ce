#include "diagnostics/LogEntry.h"

#include <QLocale>

#include <limits>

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
    // Converting to local time asks the C library, which re-reads the zone file on every call;
    // at thousands of lines a second that dominates. The offset is looked up once per quarter
    // hour instead (offset changes fall on such boundaries).
    struct OffsetCache
    {
        qint64 bucket = std::numeric_limits<qint64>::min();
        int offsetSeconds = 0;
    };
    static thread_local OffsetCache cache;
    const qint64 bucket = timestamp.toSecsSinceEpoch() / (15 * 60);
    if (bucket != cache.bucket) {
        cache.bucket = bucket;
        cache.offsetSeconds = timestamp.toLocalTime().offsetFromUtc();
    }
    return QLocale::c().toString(timestamp.toOffsetFromUtc(cache.offsetSeconds),
                                 QStringLiteral("HH:mm:ss.zzz"));
}

QString LogEntry::formattedLine() const
{
    return QLatin1Char('[') + formattedTimestamp + QStringLiteral("] ") + logLevelSign(level)
        + QLatin1Char(' ') + message;
}
