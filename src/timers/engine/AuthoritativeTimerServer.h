#pragma once

#include "model/CountdownPlaylist.h"
#include "timers/engine/TimerCommand.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

// The clock and timer engine of a main window: the time of day, a countdown of whole seconds and
// a countdown to a time of day that steps through the engine's own copy of the countdown
// playlist. It never writes the document; moves of the current entry are posted on the default
// notification centre as "PlaylistIndexChanged", "PlaylistAdvanced" (user info "newIndex") and
// "PlaylistCompleted". Most operations print one line on standard output.
//
// Published values change only when what they show changes: the time of day once a second, the
// countdowns when their shown whole seconds change, so ten ticks a second cost next to nothing.
class AuthoritativeTimerServer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QDateTime currentTime READ currentTime NOTIFY currentTimeChanged)
    Q_PROPERTY(qint64 countdownTime READ countdownTime NOTIFY countdownTimeChanged)
    Q_PROPERTY(qint64 countUpTime READ countUpTime NOTIFY countUpTimeChanged)
    Q_PROPERTY(bool countdownRunning READ countdownRunning NOTIFY countdownRunningChanged)
    Q_PROPERTY(bool countUpRunning READ countUpRunning NOTIFY countUpRunningChanged)

public:
    // The clock every operation reads; the default is the system clock.
    using Clock = std::function<QDateTime()>;

    static constexpr int tickIntervalMs = 100;

    explicit AuthoritativeTimerServer(bool startTickerNow = true, Clock now = {},
                                      QObject *parent = nullptr);
    ~AuthoritativeTimerServer() override;

    // Published state. currentTime is in local time.
    QDateTime currentTime() const { return m_currentTime; }
    qint64 countdownTime() const { return m_countdownTime; }
    qint64 countUpTime() const { return m_countUpTime; }
    bool countdownRunning() const { return m_countdownRunning; }
    bool countUpRunning() const { return m_countUpRunning; }

    // The time-of-day text of the current countdown-to-time target (the timer bar shows it when
    // the document's playlist has no current entry).
    QString targetTimeString() const { return m_targetTimeString; }
    const CountdownPlaylist &playlistState() const { return m_playlistState; }
    // The moment the countdown to a time of day reaches zero, in local time.
    std::optional<QDateTime> countUpTarget() const;
    // The moment the running countdown reaches zero, in local time.
    std::optional<QDateTime> countdownTarget() const;
    // The value a reset returns the countdown to.
    qint64 lastStartTime() const { return m_lastStartTime; }
    bool isTickerActive() const { return m_ticker.isActive(); }

    // Ten times a second while the ticker runs; also callable directly.
    void startTicker();
    void tick();

    void handle(const TimerCommand &command);

    void startCountdown();
    void pauseCountdown();
    void resetCountdown();
    void setCountdownTime(qint64 seconds);
    void adjustCountdown(qint64 seconds);
    // Sets the countdown to n seconds and runs it (a cue's timer was selected).
    void restartCountdown(qint64 seconds);

    void setCountdownToTime(const QString &timeString);
    void startCountdownToTime();
    void pauseCountdownToTime();
    void resetCountdownToTime();

    // The next moment at the clock time of a text of exactly three numbers (hours, minutes,
    // seconds; values outside their ranges carry over, so "25:00:00" is 01:00 tomorrow); a time
    // already passed today is taken tomorrow. In local time; none when the text does not read.
    std::optional<QDateTime> targetDate(const QString &timeString) const;

    void setPlaylistState(const CountdownPlaylist &playlist);
    // Both return whether the countdown to a new entry started.
    bool nextPlaylistEntry();
    bool advancePlaylistAtZero();

Q_SIGNALS:
    void currentTimeChanged(const QDateTime &currentTime);
    void countdownTimeChanged(qint64 countdownTime);
    void countUpTimeChanged(qint64 countUpTime);
    void countdownRunningChanged(bool countdownRunning);
    void countUpRunningChanged(bool countUpRunning);

private:
    QDateTime clockReading() const;
    std::optional<QDateTime> targetDateAt(const QString &timeString, const QDateTime &t) const;
    std::optional<qsizetype> validCurrentIndex() const;
    bool startPlaylistEntry(qsizetype index, const QString &startedLine,
                            const QString &invalidLine = {});

    void setCurrentTime(const QDateTime &t);
    void setCountdownTimeValue(qint64 value);
    void setCountUpTimeValue(qint64 value);
    void setCountdownRunning(bool running);
    void setCountUpRunning(bool running);

    Clock m_now;
    QTimer m_ticker;

    QDateTime m_currentTime;
    qint64 m_currentSecond = 0;
    qint64 m_countdownTime = 0;
    qint64 m_countUpTime = 0;
    bool m_countdownRunning = false;
    bool m_countUpRunning = false;

    // Moments are kept in UTC so the tick compares them without time-zone work.
    std::optional<double> m_pausedCountdownRemaining;
    std::optional<QDateTime> m_countdownTarget;
    qint64 m_lastStartTime = 0;
    bool m_pausedMidRun = false;
    std::optional<QDateTime> m_countUpTarget;
    QString m_targetTimeString;
    CountdownPlaylist m_playlistState;
};
