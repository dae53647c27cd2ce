/*
 * Keeps the clock, a countdown of a given length and a countdown to a time of day, all driven by
 * one ticker. Running timers store a target moment, and each tick computes the rest as target
 * minus now, so late or missed ticks add up to no error. Commands enter through handle(); results
 * leave through the small setters at the end, which store a value and signal it only if it
 * changed. Moments are held in UTC and turned into local time on the way out. The playlist here is
 * the engine's own copy, replaced by setPlaylistState(), and moves within it are announced through
 * NotificationCenter.
 */
#include "timers/engine/AuthoritativeTimerServer.h"

#include "platform/NotificationCenter.h"
#include "timers/engine/TimeOfDayText.h"

#include <QVariantMap>
#include <cmath>
#include <cstdio>

namespace {

const QString defaultTargetTimeString = QStringLiteral("10:00:00");

void printLine(const QString &line)
{
    QByteArray bytes = line.toUtf8();
    bytes += '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    // Without the flush, output to a pipe or file would sit in the buffer instead of appearing as
    // it happens.
    std::fflush(stdout);
}

// C++ division rounds towards zero, which would give the seconds on both sides of 1970 the same
// number. For -1500 and 1000 the quotient is -1 with a remainder, so this returns -2.
qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Accurate to a millisecond, and negative once the second moment has passed.
double secondsBetween(const QDateTime &from, const QDateTime &to)
{
    return double(from.msecsTo(to)) / 1000.0;
}

// Whole seconds left on a display, rounded up, so the last second shows 1 and a countdown is at
// zero once at most a microsecond remains.
qint64 roundedUpSeconds(double remaining)
{
    // Taking off a microsecond keeps rounding noise from adding a second: 3.0000000001 gives 3,
    // while 3.2 still gives 4.
    return qint64(std::ceil(remaining - 0.000001));
}

// Cuts a passed target off at zero. It is separate from roundedUpSeconds() because tick() needs
// the uncut number to see that the end was reached.
qint64 shownSeconds(qint64 roundedUp)
{
    return roundedUp >= 1 ? roundedUp : 0;
}

QDateTime addSeconds(const QDateTime &t, double seconds)
{
    return t.addMSecs(std::llround(seconds * 1000.0));
}

// The platform's default text of a moment: UTC with its offset.
QString dateDescription(const QDateTime &date)
{
    return date.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
}

QString number(qint64 value)
{
    return QString::number(value);
}

} // namespace

AuthoritativeTimerServer::AuthoritativeTimerServer(bool startTickerNow, Clock now, QObject *parent)
    : QObject(parent),
      m_now(now ? std::move(now) : Clock([] { return QDateTime::currentDateTimeUtc(); })),
      m_playlistState(CountdownPlaylist::defaultPlaylist())
{
    m_ticker.setInterval(tickIntervalMs);
    // Qt's default coarse timer may be off by up to 5% of the interval.
    m_ticker.setTimerType(Qt::PreciseTimer);
    connect(&m_ticker, &QTimer::timeout, this, &AuthoritativeTimerServer::tick);

    // One reading serves the clock, its second and the target, so the three start out consistent.
    const QDateTime t = clockReading();
    m_currentTime = t.toLocalTime();
    m_currentSecond = floorDiv(t.toMSecsSinceEpoch(), 1000);
    m_targetTimeString = defaultTargetTimeString;
    if (const std::optional<QDateTime> target = targetDateAt(m_targetTimeString, t)) {
        m_countUpTarget = target;
        // Set directly instead of through the setter, since nothing can be connected to the signal
        // during construction.
        m_countUpTime = shownSeconds(roundedUpSeconds(secondsBetween(t, *target)));
    }
    if (startTickerNow)
        startTicker();
    printLine(QStringLiteral("🚀 Timer server ready (countdown-to-time target: %1)")
                  .arg(m_targetTimeString));
}

AuthoritativeTimerServer::~AuthoritativeTimerServer()
{
    m_ticker.stop();
}

std::optional<QDateTime> AuthoritativeTimerServer::countUpTarget() const
{
    if (!m_countUpTarget)
        return std::nullopt;
    return m_countUpTarget->toLocalTime();
}

std::optional<QDateTime> AuthoritativeTimerServer::countdownTarget() const
{
    if (!m_countdownTarget)
        return std::nullopt;
    return m_countdownTarget->toLocalTime();
}

void AuthoritativeTimerServer::startTicker()
{
    m_ticker.start();
}

QDateTime AuthoritativeTimerServer::clockReading() const
{
    QDateTime t = m_now();
    // A supplied clock may return local time; the code that works on targets expects UTC.
    if (t.timeSpec() != Qt::UTC)
        t = t.toUTC();
    return t;
}

void AuthoritativeTimerServer::tick()
{
    const QDateTime t = clockReading();

    // Signals once per new second, however often the ticker fires in between. Comparing for
    // difference instead of greater also catches a clock that was set back.
    if (floorDiv(t.toMSecsSinceEpoch(), 1000) != m_currentSecond)
        setCurrentTime(t);

    if (m_countdownTarget) {
        const qint64 r = roundedUpSeconds(secondsBetween(t, *m_countdownTarget));
        // The value goes to zero before the running flag drops, so a listener to the flag already
        // reads 0.
        setCountdownTimeValue(shownSeconds(r));
        if (r <= 0) {
            setCountdownRunning(false);
            m_countdownTarget.reset();
            printLine(QStringLiteral("⏰ Countdown reached zero"));
        }
    } else if (m_countdownRunning) {
        printLine(QStringLiteral("⚠️ Countdown running but no target set - resetting"));
        setCountdownRunning(false);
    }

    if (m_countUpRunning && m_countUpTarget) {
        const qint64 r = roundedUpSeconds(secondsBetween(t, *m_countUpTarget));
        setCountUpTimeValue(shownSeconds(r));
        if (r <= 0) {
            // If the playlist moves on, startPlaylistEntry() sets the flag again, so listeners see
            // it drop and rise between two entries.
            setCountUpRunning(false);
            // A successful advance has already stored the next entry's target; returning here
            // keeps the reset below from wiping it.
            if (!m_playlistState.entries.isEmpty() && advancePlaylistAtZero())
                return;
            m_countUpTarget.reset();
        }
    } else if (m_countUpRunning) {
        printLine(QStringLiteral("⚠️ Count-up running but no target set - resetting"));
        setCountUpRunning(false);
    }
}

// A command that needs a value and comes without one is dropped silently; only an unknown action
// is logged.
void AuthoritativeTimerServer::handle(const TimerCommand &command)
{
    const QString &action = command.action;
    if (action == u"start") {
        startCountdown();
    } else if (action == u"pause") {
        pauseCountdown();
    } else if (action == u"reset") {
        resetCountdown();
    } else if (action == u"clear") {
        // With the start length gone, resetCountdown() goes to 0; a plain "reset" goes back to the
        // last start length.
        m_lastStartTime = 0;
        resetCountdown();
    } else if (action == u"adjust") {
        if (command.adjustment)
            adjustCountdown(*command.adjustment);
    } else if (action == u"setCountdownToTime") {
        if (command.targetTimeString)
            setCountdownToTime(*command.targetTimeString);
    } else if (action == u"startCountdownToTime") {
        startCountdownToTime();
    } else if (action == u"pauseCountdownToTime") {
        pauseCountdownToTime();
    } else if (action == u"resetCountdownToTime") {
        resetCountdownToTime();
    } else if (action == u"nextPlaylistEntry") {
        nextPlaylistEntry();
    } else if (action == u"setCountdownTime") {
        if (command.countdownTime)
            setCountdownTime(*command.countdownTime);
    } else {
        printLine(QStringLiteral("❌ Unknown timer command: ") + action);
    }
}

void AuthoritativeTimerServer::startCountdown()
{
    if (m_countdownTime <= 0) {
        printLine(QStringLiteral("⚠️ Cannot start countdown timer: countdownTime is 0"));
        return;
    }
    const QDateTime t = clockReading();
    // Only a fresh start sets the length that Reset returns to. Start at 300, pause at 120 and
    // start again: Reset still goes to 300.
    if (!m_pausedMidRun)
        m_lastStartTime = m_countdownTime;
    m_pausedMidRun = false;
    setCountdownRunning(true);
    // Resumes with the exact remainder where there is one. Paused with 41.3 seconds left, the
    // display says 42 but the run goes on for 41.3, so repeated pausing gains no time.
    m_countdownTarget = addSeconds(t, m_pausedCountdownRemaining.value_or(double(m_countdownTime)));
    m_pausedCountdownRemaining.reset();
    printLine(
        QStringLiteral("▶️ Countdown timer started: %1 seconds, target: %2")
            .arg(number(m_countdownTime),
                 m_countdownTarget ? dateDescription(*m_countdownTarget) : QStringLiteral("nil")));
}

void AuthoritativeTimerServer::pauseCountdown()
{
    if (m_countdownRunning && m_countdownTarget) {
        const double remaining = secondsBetween(clockReading(), *m_countdownTarget);
        // Kept unrounded for the next start. It can be below zero if the target passed since the
        // last tick, hence the cut.
        m_pausedCountdownRemaining = remaining < 0 ? 0.0 : remaining;
        setCountdownTimeValue(
            shownSeconds(roundedUpSeconds(secondsBetween(clockReading(), *m_countdownTarget))));
        m_pausedMidRun = true;
    }
    // Also runs when nothing was counting; a remainder kept from an earlier pause is then left as
    // it is.
    setCountdownRunning(false);
    m_countdownTarget.reset();
    printLine(QStringLiteral("⏸️ Countdown timer paused"));
}

void AuthoritativeTimerServer::resetCountdown()
{
    m_pausedCountdownRemaining.reset();
    m_pausedMidRun = false;
    setCountdownRunning(false);
    setCountdownTimeValue(m_lastStartTime);
    m_countdownTarget.reset();
    printLine(QStringLiteral("🔄 Countdown timer reset to %1s").arg(number(m_lastStartTime)));
}

void AuthoritativeTimerServer::setCountdownTime(qint64 seconds)
{
    m_pausedCountdownRemaining.reset();
    m_pausedMidRun = false;
    // The new time also becomes the one Reset returns to.
    m_lastStartTime = seconds;
    setCountdownTimeValue(seconds);
    // A running countdown keeps running, with its target moved to the new length from now.
    if (m_countdownRunning)
        m_countdownTarget = addSeconds(clockReading(), double(seconds));
}

void AuthoritativeTimerServer::adjustCountdown(qint64 seconds)
{
    if (m_countdownRunning && m_countdownTarget) {
        const QDateTime t = clockReading();
        // While running, the target itself moves. With 90.4 seconds left, +60 gives 150.4 and the
        // display shows 151; -120 would fall below zero and is cut to 0.
        double remaining = secondsBetween(t, *m_countdownTarget) + double(seconds);
        if (remaining < 0)
            remaining = 0;
        m_countdownTarget = addSeconds(t, remaining);
        setCountdownTimeValue(
            shownSeconds(roundedUpSeconds(secondsBetween(t, *m_countdownTarget))));
        // Ends the countdown at once instead of leaving it to the next tick.
        if (remaining == 0) {
            m_countdownTarget.reset();
            setCountdownRunning(false);
        }
    } else {
        // While stopped there is no target, so the change goes into the stored remainder, which
        // startCountdown() prefers over the shown value. From a stopped 300, +60 gives 360, and a
        // fresh start then makes 360 the length for Reset.
        const double base = m_pausedCountdownRemaining.value_or(double(m_countdownTime));
        double remaining = base + double(seconds);
        if (remaining < 0)
            remaining = 0;
        m_pausedCountdownRemaining = remaining;
        setCountdownTimeValue(roundedUpSeconds(remaining));
    }
    printLine(QStringLiteral("➕➖ Countdown adjusted by %1 seconds to %2")
                  .arg(number(seconds), number(m_countdownTime)));
}

// Unlike setCountdownTime(), this also starts a stopped countdown. The target is in place before
// the running signal goes out, so a listener finds the state complete.
void AuthoritativeTimerServer::restartCountdown(qint64 seconds)
{
    m_pausedCountdownRemaining.reset();
    m_pausedMidRun = false;
    m_lastStartTime = seconds;
    setCountdownTimeValue(seconds);
    m_countdownTarget = addSeconds(clockReading(), double(seconds));
    setCountdownRunning(true);
    printLine(QStringLiteral("🔄 Countdown reset: %1s").arg(number(seconds)));
}

void AuthoritativeTimerServer::setCountdownToTime(const QString &timeString)
{
    // Compared before the old text is overwritten on the next line.
    const bool sameText = timeString == m_targetTimeString;
    m_targetTimeString = timeString;

    const QDateTime t = clockReading();
    const std::optional<QDateTime> date = targetDateAt(timeString, t);
    if (!date) {
        printLine(QStringLiteral("❌ Invalid time string: ") + timeString);
        return;
    }
    m_countUpTarget = date;
    // While running, the next tick brings the new value. While paused, the same text keeps the
    // value it stopped at, so a playlist sent again does not disturb a pause at 90; a different
    // text, or a value of 0, is computed afresh.
    if (!m_countUpRunning && !(sameText && m_countUpTime != 0))
        setCountUpTimeValue(shownSeconds(roundedUpSeconds(secondsBetween(t, *date))));
    if (!sameText)
        printLine(QStringLiteral("🎯 Countdown to time: ") + timeString);
    // Keeps the engine's playlist copy in step, since startCountdownToTime() takes its time from
    // the entry and not from m_targetTimeString.
    if (const std::optional<qsizetype> index = validCurrentIndex())
        m_playlistState.entries[*index].timeString = timeString;
}

void AuthoritativeTimerServer::startCountdownToTime()
{
    if (m_playlistState.entries.isEmpty()) {
        printLine(QStringLiteral("❌ Cannot start countdown-to-time: playlist is empty. Add entries "
                                 "via Playlist button."));
        return;
    }
    const bool chooseFirst = !validCurrentIndex();
    if (chooseFirst)
        m_playlistState.currentIndex = 0;
    const qsizetype index = qsizetype(*m_playlistState.currentIndex);
    // A copy, so it stays valid even if an observer of the post below replaces the playlist.
    const PlaylistEntry entry = m_playlistState.entries.at(index);
    if (chooseFirst) {
        NotificationCenter::defaultCenter().post(QStringLiteral("PlaylistIndexChanged"), {},
                                                 {{QStringLiteral("newIndex"), 0}});
    }

    const QDateTime t = clockReading();
    const std::optional<QDateTime> date = targetDateAt(entry.timeString, t);
    if (!date) {
        printLine(QStringLiteral("❌ Invalid time in playlist entry %1: %2")
                      .arg(number(index + 1), entry.timeString));
        return;
    }
    m_countUpTarget = date;
    setCountUpRunning(true);
    setCountUpTimeValue(shownSeconds(roundedUpSeconds(secondsBetween(t, *date))));
    m_targetTimeString = entry.timeString;
    printLine(
        QStringLiteral("▶️ Countdown to time started (playlist entry %1): %2 - %3 seconds "
                       "remaining")
            .arg(number(index + 1), entry.timeString, number(m_countUpTime)));
}

void AuthoritativeTimerServer::pauseCountdownToTime()
{
    if (m_countUpRunning) {
        // Value and target stay in place, but starting again computes the rest anew from the
        // entry. The goal is a time of day, so time spent paused is lost and not added on.
        setCountUpRunning(false);
        printLine(QStringLiteral("⏸️ Countdown to time paused at %1 seconds")
                      .arg(number(m_countUpTime)));
    } else {
        printLine(QStringLiteral("⏸️ Countdown to time already paused"));
    }
}

void AuthoritativeTimerServer::resetCountdownToTime()
{
    setCountUpRunning(false);
    // The value stays 0 although a target is set below; setCountdownToTime() treats 0 as not yet
    // computed, even for the same text.
    setCountUpTimeValue(0);
    m_countUpTarget.reset();
    m_targetTimeString = defaultTargetTimeString;
    m_countUpTarget = targetDateAt(m_targetTimeString, clockReading());
    printLine(QStringLiteral("🔄 Countdown to time reset to default: ") + m_targetTimeString);
}

std::optional<QDateTime> AuthoritativeTimerServer::targetDate(const QString &timeString) const
{
    const std::optional<QDateTime> date = targetDateAt(timeString, clockReading());
    if (!date)
        return std::nullopt;
    return date->toLocalTime();
}

std::optional<QDateTime> AuthoritativeTimerServer::targetDateAt(const QString &timeString,
                                                                const QDateTime &t) const
{
    const QList<qint64> n = timeTextNumbers(timeString);
    if (n.size() != 3)
        return std::nullopt;
    qint64 hours = 0;
    qint64 minutes = 0;
    qint64 secondsOfDay = 0;
    // These builtins report an overflow instead of wrapping, so huge numbers in the text are
    // refused. For 10, 30 and 15 the sum is 36000 + 1800 + 15 = 37815 seconds of the day.
    if (__builtin_mul_overflow(n[0], qint64(3600), &hours)
        || __builtin_mul_overflow(n[1], qint64(60), &minutes)
        || __builtin_add_overflow(hours, minutes, &secondsOfDay)
        || __builtin_add_overflow(secondsOfDay, n[2], &secondsOfDay)) {
        return std::nullopt;
    }

    // Built from the day and the clock time, so a passed time moves one calendar day on and keeps
    // its clock time across a change of summer time.
    const QDate today = t.toLocalTime().date();
    QDateTime date = localDateTimeAt(today, secondsOfDay);
    if (!date.isValid())
        return std::nullopt;
    // At 14:00, "15:00:00" is today and "10:00:00" is tomorrow. A time equal to now still counts
    // as today.
    if (date < t) {
        // A clock time the clocks going back repeat comes round a second time that night.
        const std::optional<QDateTime> repeat = repeatedLocalDateTime(date);
        // The repeat is taken only while it still lies ahead; otherwise the target is the next
        // day's.
        date = repeat && *repeat >= t ? *repeat : localDateTimeAt(today.addDays(1), secondsOfDay);
        if (!date.isValid())
            return std::nullopt;
    }
    return date.toUTC();
}

void AuthoritativeTimerServer::setPlaylistState(const CountdownPlaylist &playlist)
{
    m_playlistState = playlist;
    std::optional<QString> label;
    if (const std::optional<qsizetype> index = validCurrentIndex()) {
        // A copy, because setCountdownToTime() writes to the same entry in m_playlistState.
        const PlaylistEntry entry = m_playlistState.entries.at(*index);
        label = entry.label;
        // Sets the target without starting anything. If the timer is already running, it carries
        // on towards the new target.
        setCountdownToTime(entry.timeString);
    }
    QString line = QStringLiteral("🔄 Playlist: %1 entries, current: %2")
                       .arg(number(m_playlistState.entries.size()),
                            m_playlistState.currentIndex ? number(*m_playlistState.currentIndex)
                                                         : QStringLiteral("none"));
    if (label)
        line += QStringLiteral(" — ") + *label;
    printLine(line);
}

bool AuthoritativeTimerServer::nextPlaylistEntry()
{
    const qsizetype count = m_playlistState.entries.size();
    const std::optional<qint64> current = m_playlistState.currentIndex;
    if (!current || *current < 0) {
        if (count == 0)
            return false;
        return startPlaylistEntry(0, QStringLiteral("⏭️ Manually advanced to first entry: "));
    }
    const qint64 i = *current;
    // From index 0 this starts index 1. The log counts from one, hence i + 2.
    if (i < count - 1) {
        return startPlaylistEntry(
            qsizetype(i + 1),
            QStringLiteral("⏭️ Manually advanced to entry %1: ").arg(number(i + 2)));
    }
    // At the last entry without looping nothing changes: a running timer goes on and the entry
    // stays current, unlike in advancePlaylistAtZero().
    if (count == 0 || !m_playlistState.loopPlaylist)
        return false;
    return startPlaylistEntry(0, QStringLiteral("🔁 Manually looped to first entry: "));
}

bool AuthoritativeTimerServer::advancePlaylistAtZero()
{
    const qsizetype count = m_playlistState.entries.size();
    const std::optional<qint64> current = m_playlistState.currentIndex;
    // Without a current entry there is nothing to move on from, and tick() then clears the target.
    if (!current || *current < 0)
        return false;
    const qint64 i = *current;
    if (i < count - 1) {
        return startPlaylistEntry(
            qsizetype(i + 1),
            QStringLiteral("⏭️ Playlist advanced to entry %1: ").arg(number(i + 2)),
            QStringLiteral("❌ Invalid time in playlist entry %1: ").arg(number(i + 2)));
    }
    if (count == 0 || !m_playlistState.loopPlaylist) {
        // Clearing the index makes the next startCountdownToTime() begin at the first entry again.
        m_playlistState.currentIndex.reset();
        NotificationCenter::defaultCenter().post(QStringLiteral("PlaylistCompleted"));
        printLine(QStringLiteral("✅ Playlist completed"));
        return false;
    }
    return startPlaylistEntry(0, QStringLiteral("🔁 Playlist looped to first entry: "),
                              QStringLiteral("❌ Invalid time in first playlist entry: "));
}

bool AuthoritativeTimerServer::startPlaylistEntry(qsizetype index, const QString &startedLine,
                                                  const QString &invalidLine)
{
    // Set before the time is checked, so an entry with an unreadable time still becomes current
    // and a further Next goes on from there.
    m_playlistState.currentIndex = index;
    const PlaylistEntry entry = m_playlistState.entries.at(index);
    const QDateTime t = clockReading();
    const std::optional<QDateTime> date = targetDateAt(entry.timeString, t);
    if (!date) {
        if (!invalidLine.isEmpty())
            printLine(invalidLine + entry.timeString);
        return false;
    }
    m_countUpTarget = date;
    setCountUpTimeValue(shownSeconds(roundedUpSeconds(secondsBetween(t, *date))));
    m_targetTimeString = entry.timeString;
    setCountUpRunning(true);
    // Posted after target, text and running flag are set, so an observer that asks the engine gets
    // the new entry.
    NotificationCenter::defaultCenter().post(QStringLiteral("PlaylistAdvanced"), {},
                                             {{QStringLiteral("newIndex"), int(index)}});
    printLine(startedLine + entry.timeString);
    return true;
}

// The index comes with the playlist and may be missing, negative or past the end; code that
// indexes the entries through it should ask here first.
std::optional<qsizetype> AuthoritativeTimerServer::validCurrentIndex() const
{
    const std::optional<qint64> index = m_playlistState.currentIndex;
    if (!index || *index < 0 || *index >= m_playlistState.entries.size())
        return std::nullopt;
    return qsizetype(*index);
}

void AuthoritativeTimerServer::setCurrentTime(const QDateTime &t)
{
    // Second and time are stored before the signal, because TopSectionView reads the time back
    // from the engine.
    m_currentSecond = floorDiv(t.toMSecsSinceEpoch(), 1000);
    m_currentTime = t.toLocalTime();
    Q_EMIT currentTimeChanged(m_currentTime);
}

void AuthoritativeTimerServer::setCountdownTimeValue(qint64 value)
{
    // Ticks that fall within the same second compute the same number, so listeners hear of it
    // once.
    if (value == m_countdownTime)
        return;
    m_countdownTime = value;
    Q_EMIT countdownTimeChanged(value);
}

void AuthoritativeTimerServer::setCountUpTimeValue(qint64 value)
{
    if (value == m_countUpTime)
        return;
    m_countUpTime = value;
    Q_EMIT countUpTimeChanged(value);
}

void AuthoritativeTimerServer::setCountdownRunning(bool running)
{
    // Callers can set the state they want without checking it first; stopping a stopped timer
    // sends no signal.
    if (running == m_countdownRunning)
        return;
    m_countdownRunning = running;
    Q_EMIT countdownRunningChanged(running);
}

void AuthoritativeTimerServer::setCountUpRunning(bool running)
{
    if (running == m_countUpRunning)
        return;
    m_countUpRunning = running;
    Q_EMIT countUpRunningChanged(running);
}
