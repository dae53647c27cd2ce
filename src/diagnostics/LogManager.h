#pragma once

#include "diagnostics/LogEntry.h"
#include "diagnostics/LogLevel.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// The in-memory log: a bounded list of entries in arrival order, behind a chain of filters that
// keeps repeated and known noise lines out. Everything here runs on the main thread; accepted
// lines reach `logs` on a later turn of the event loop, in the order they were accepted.
class LogManager : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    static constexpr int defaultLogLimit = 2000;

    // The process-wide store; the first call creates it and starts output capture.
    static LogManager &shared();

    // A store of its own (for tests); it starts no capture. The clock gives "now" for the
    // duplicate, pattern and sequence windows and for entry time stamps.
    explicit LogManager(Clock clock = {}, QObject *parent = nullptr);

    const QList<LogEntry> &logs() const { return m_logs; }
    bool isPaused() const { return m_isPaused; }
    void setPaused(bool paused);
    int logLimit() const { return m_logLimit; }

    // Absolute number of logs().first() among every entry this store has ever kept, so that a
    // view can follow front trims without comparing entries.
    qint64 firstIndex() const { return m_firstIndex; }
    // Entries of a level in all of logs().
    int count(LogLevel level) const { return m_levelCounts[static_cast<int>(level)]; }

    // Decides whether the line enters the log; accepted lines are appended on a later turn.
    void log(const QString &message, LogLevel level);
    // Empties the log on a later turn; the filter state stays.
    void clearLogs();
    // Every kept entry as its formatted line, joined by line feeds.
    QString exportText() const;

    static bool shouldIgnore(const QString &line);
    static bool isNoise(const QString &line);

Q_SIGNALS:
    void logsChanged();
    void isPausedChanged(bool paused);
    // After a turn's changes: entries before firstIndex() are gone (front trim or clear) ...
    void entriesRemoved(qint64 newFirstIndex);
    // ... and entries from the absolute index `from` to the end are new.
    void entriesAppended(qint64 from);
    void logsCleared();

private:
    struct SeenSequence
    {
        QStringList sequence;
        QDateTime firstSeen;
    };

    bool isRepeatingPattern() const;
    bool isSuppressedSequence(const QDateTime &now);
    void scheduleFlush();
    void flushPending();
    void countEntry(const LogEntry &entry, int delta);

    Clock m_clock;
    QList<LogEntry> m_logs;
    bool m_isPaused = false;
    int m_logLimit = defaultLogLimit;
    QString m_lastLogMessage;
    QDateTime m_lastLogTime;
    QStringList m_messageSequence;
    QList<SeenSequence> m_seenSequences;

    QList<LogEntry> m_pending;
    bool m_clearPending = false;
    bool m_flushQueued = false;
    qint64 m_firstIndex = 0;
    std::array<int, 4> m_levelCounts {};
};
