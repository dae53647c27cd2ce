#pragma once

#include "diagnostics/LogLevel.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QUuid>

// One kept line of the log store.
struct LogEntry
{
    QUuid id;
    QDateTime timestamp;
    QString message;
    LogLevel level = LogLevel::info;
    QString formattedTimestamp;

    // A new entry with a fresh id, its time written as "HH:mm:ss.SSS" in local time.
    static LogEntry make(const QString &message, LogLevel level, const QDateTime &timestamp);
    // "HH:mm:ss.SSS" with Latin digits whatever the user's region.
    static QString formatTime(const QDateTime &timestamp);

    // "[" time "] " sign " " message.
    QString formattedLine() const;

    bool operator==(const LogEntry &other) const = default;
};

Q_DECLARE_METATYPE(LogEntry)
