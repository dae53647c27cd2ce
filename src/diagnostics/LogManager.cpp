/*
 * Filters incoming lines and keeps the accepted ones in a bounded list. A line passes the pause,
 * noise, duplicate, ignore, pattern and sequence checks in log(), then waits in m_pending until a
 * queued flush moves it into m_logs and emits the signals. The repetition checks look at the
 * history of accepted lines, which refused lines never change. Each kept entry has an absolute
 * index, m_firstIndex plus its list position, that is not reused after trims or clears. No lock
 * guards this state, so calls belong on the object's own thread.
 */
#include "diagnostics/LogManager.h"

#include "diagnostics/PrintInterceptor.h"

#include <QStringMatcher>

namespace {

constexpr qint64 duplicateLogThresholdMs = 1000;
constexpr qint64 sequenceSuppressionWindowMs = 30000;
// A detected repeating pattern refuses lines only while the newest accepted line is this
// recent; otherwise a refused line never enters the history and the pattern would hold forever.
constexpr qint64 patternWindowMs = 5000;
constexpr int historyLimit = 30;
constexpr int historyTrim = 15;
constexpr int seenLimit = 50;
constexpr int seenTrim = 25;
constexpr int sequenceLength = 10;

QList<QStringMatcher> matchers(std::initializer_list<const char *> texts)
{
    QList<QStringMatcher> result;
    for (const char *text : texts)
        result.append(QStringMatcher(QString::fromUtf8(text).toLower()));
    // Lowered here because the matchers are case-sensitive and are run on lowered lines; an entry
    // such as "syncCueData called" could not match otherwise.
    return result;
}

bool containsAny(const QString &lowered, const QList<QStringMatcher> &list)
{
    for (const QStringMatcher &m : list) {
        if (m.indexIn(lowered) >= 0)
            return true;
    }
    return false;
}

const QList<QStringMatcher> &noiseSubstrings()
{
    // Applies to every level, errors included, unlike the ignore list. Built once, on first use.
    static const QList<QStringMatcher> list = matchers({
        "malloc: nano zone abandoned",
        "nw_path_evaluator_evaluate",
        "nw_path_create_evaluator",
        "nw_listener_start_on_queue",
        "tcp_output",
        "cfbundletyperole",
        "info.plist warning",
        "address already in use",
        "layoutsubtreeifneeded",
        "necp_client_action_add",
        "flags=[r.]",
        "attributegraph: cycle detected",
        "nsapplication(nswindowrestoration) restorewindow",
        "oslog-",
        "viewbridge to remoteviewservice",
        "nsviewbridgeerror",
        "textinputui",
        "remoteviewservice terminated",
        "nw_socket_handle_socket_event",
        "nw_protocol_socket_reset_linger",
        "is already cancelled, ignoring cancel",
        "connection reset by peer",
        "\U0001F550 timer server synchronized",
    });
    return list;
}

const QList<QStringMatcher> &ignoredSubstrings()
{
    // Entries match anywhere, even inside a word: "loaded" also catches "downloaded".
    static const QList<QStringMatcher> list = matchers({
        "sync",
        "cue stack",
        "github",
        "repository",
        "metadata",
        "loadlastfile",
        "autosync",
        "loadlastfile() called",
        "found lastsavedurl",
        "file exists, loading",
        "loaded",
        "cue stacks",
        "first stack:",
        "file has valid data",
        "loaded last file:",
        "createtestdataifneeded",
        "test data already exists",
        "timer broadcasting",
        "autosyncifenabled",
        "auto-sync enabled",
        "syncCueData called",
        "cue stacks count:",
        "selected cue stack index:",
        "starting sync process",
        "github token configured",
        "preparing cue data",
        "cue data prepared",
        "sending data to github",
        "github api url:",
        "got sha for",
        "using existing sha",
        "request body prepared",
        "http response for",
        "file brevant",
        "already up-to-date",
        "sync successful",
        "file brevant/brevant-data.json",
        "file brevant/metadata.json",
    });
    return list;
}

bool rangesEqual(const QStringList &list, qsizetype a, qsizetype b, qsizetype length)
{
    for (qsizetype i = 0; i < length; ++i) {
        if (list.at(a + i) != list.at(b + i))
            return false;
    }
    return true;
}

} // namespace

LogManager &LogManager::shared()
{
    // Created on the first call and never deleted, so lines logged during static destruction still
    // find it. Output capture starts in the same step, once.
    static LogManager *instance = [] {
        auto *manager = new LogManager;
        PrintInterceptor::shared().startIntercepting();
        return manager;
    }();
    return *instance;
}

LogManager::LogManager(Clock clock, QObject *parent)
    : QObject(parent),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
{ }

void LogManager::setPaused(bool paused)
{
    if (m_isPaused == paused)
        return;
    m_isPaused = paused;
    Q_EMIT isPausedChanged(paused);
}

bool LogManager::isNoise(const QString &line)
{
    return containsAny(line.toLower(), noiseSubstrings());
}

bool LogManager::shouldIgnore(const QString &line)
{
    return containsAny(line.toLower(), ignoredSubstrings());
}

void LogManager::log(const QString &message, LogLevel level)
{
    if (m_isPaused)
        return;
    const QString line = message.trimmed();
    if (line.isEmpty() || isNoise(line))
        return;

    const QDateTime now = m_clock();
    // Canonically equivalent texts compare equal.
    const QString key = line.normalized(QString::NormalizationForm_C);

    // The time is that of the last accepted line, so refused repeats do not prolong the wait.
    // After one accepted at 0 ms, repeats at 400 and 800 are dropped and one at 1200 passes this
    // check.
    if (m_lastLogTime.isValid() && key == m_lastLogMessage
        && m_lastLogTime.msecsTo(now) < duplicateLogThresholdMs)
        return;

    // The ignore list names chatty progress lines; an error is never one of them.
    if (level != LogLevel::error && shouldIgnore(line))
        return;

    const bool patternActive
        = m_lastLogTime.isValid() && m_lastLogTime.msecsTo(now) < patternWindowMs;
    if (patternActive && isRepeatingPattern())
        return;
    // Must stay the last check, because passing it records the current window. If a later check
    // refused the line, the history would stay the same and the next line would match that fresh
    // record.
    if (isSuppressedSequence(now))
        return;

    m_lastLogMessage = key;
    m_lastLogTime = now;
    m_messageSequence.append(key);
    // The 31st line drops the oldest 15 and leaves 16, still enough for the five-line pattern test
    // and the ten-line window.
    if (m_messageSequence.size() > historyLimit)
        m_messageSequence.remove(0, historyTrim);

    m_pending.append(LogEntry::make(line, level, m_clock()));
    scheduleFlush();
}

bool LogManager::isRepeatingPattern() const
{
    const qsizetype n = m_messageSequence.size();
    // Compares the last five accepted lines with the five before them: A B C D E A B C D E is a
    // pattern. The incoming line itself plays no part.
    if (n >= 10 && rangesEqual(m_messageSequence, n - 5, n - 10, 5))
        return true;
    if (n >= 20 && rangesEqual(m_messageSequence, n - 10, n - 20, 10))
        return true;
    return false;
}

bool LogManager::isSuppressedSequence(const QDateTime &now)
{
    const qsizetype n = m_messageSequence.size();
    if (n < sequenceLength)
        return false;
    // The window holds the last ten accepted lines, without the one being judged.
    const QStringList window = m_messageSequence.mid(n - sequenceLength);

    // Expired records go first, so a window seen 30 seconds ago or longer counts as new. A match
    // below does not renew firstSeen.
    m_seenSequences.removeIf([&](const SeenSequence &seen) {
        return seen.firstSeen.msecsTo(now) >= sequenceSuppressionWindowMs;
    });
    for (const SeenSequence &seen : std::as_const(m_seenSequences)) {
        if (seen.sequence == window)
            return true;
    }
    m_seenSequences.append({window, now});
    // Records are appended in order of time, so cutting the front drops the oldest: 51 become 26.
    if (m_seenSequences.size() > seenLimit)
        m_seenSequences.remove(0, seenTrim);
    return false;
}

void LogManager::clearLogs()
{
    // Entries queued before the clear go with it; those queued after it stay.
    m_pending.clear();
    // m_logs keeps its content until the flush, so the entries and the signal about them change in
    // the same turn.
    m_clearPending = true;
    scheduleFlush();
}

QString LogManager::exportText() const
{
    // Covers flushed entries only; lines still in m_pending are left out. An empty store gives an
    // empty text, and there is no trailing newline.
    QStringList lines;
    lines.reserve(m_logs.size());
    for (const LogEntry &entry : m_logs)
        lines.append(entry.formattedLine());
    return lines.join(QLatin1Char('\n'));
}

void LogManager::scheduleFlush()
{
    if (m_flushQueued)
        return;
    m_flushQueued = true;
    // One queued flush per turn however many lines arrive, so a burst costs one model update.
    QMetaObject::invokeMethod(this, &LogManager::flushPending, Qt::QueuedConnection);
}

void LogManager::countEntry(const LogEntry &entry, int delta)
{
    m_levelCounts[static_cast<int>(entry.level)] += delta;
}

void LogManager::flushPending()
{
    // Reset before any signal goes out, so a slot that logs or clears can queue another flush.
    m_flushQueued = false;
    const bool cleared = m_clearPending;
    m_clearPending = false;
    if (cleared) {
        // Moves past the cleared entries so that their indexes are not given out again.
        m_firstIndex += m_logs.size();
        m_logs.clear();
        m_levelCounts.fill(0);
    }
    const qint64 appendedFrom = m_firstIndex + m_logs.size();
    for (const LogEntry &entry : std::as_const(m_pending))
        countEntry(entry, 1);
    m_logs.append(m_pending);
    m_pending.clear();

    // With a limit of 5, first index 0, 4 kept and 3 pending entries, the excess is 2 and the
    // first index becomes 2. The signals then report removal up to 2 and additions from 4.
    const qsizetype excess = m_logs.size() - m_logLimit;
    if (excess > 0) {
        for (qsizetype i = 0; i < excess; ++i)
            countEntry(m_logs.at(i), -1);
        m_logs.remove(0, excess);
        m_firstIndex += excess;
    }

    // Signals go out only after list, counts and first index agree, since slots read them back.
    // After a clear, logsCleared alone also stands for the lines added in this flush; sending
    // entriesAppended too would make a rebuilt model insert them twice.
    if (cleared) {
        Q_EMIT logsCleared();
    } else {
        if (excess > 0)
            Q_EMIT entriesRemoved(m_firstIndex);
        if (m_firstIndex + m_logs.size() > appendedFrom)
            Q_EMIT entriesAppended(std::max(appendedFrom, m_firstIndex));
    }
    Q_EMIT logsChanged();
}
