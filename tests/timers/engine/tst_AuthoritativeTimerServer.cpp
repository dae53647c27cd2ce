/*
 * Checks the timer engine's plain countdown, its countdown to a time of day and its playlist
 * against a clock moved by hand in London time. A typical test builds a Rig, brings it quietly to
 * a starting state, and then opens the notification log, signal spies or output capture it needs,
 * so that setup leaves no trace in them. It then moves the clock, ticks, and compares the printed
 * lines and the engine's state with literal values or a table row. The order matters: whatever is
 * opened too early also records the setup.
 */
#include "timers/engine/AuthoritativeTimerServer.h"

#include "LondonTestMain.h"
#include "StdoutCapture.h"
#include "platform/NotificationCenter.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <cmath>
#include <memory>

// Lets a whole playlist be a table column: setPlaylistState_data() stores one per row and QFETCH
// reads it back through the meta-type system.
Q_DECLARE_METATYPE(CountdownPlaylist)

namespace {

// Stands for "no current index" in the int columns of the tables. It differs from -1 and -3, which
// the tables use as real, stored negative indices.
constexpr int noIndex = -99;

// Qt::LocalTime takes its offset from the zone the test main sets. In June London is an hour ahead
// of UTC, so ten o'clock here is 09:00 UTC; on 27 October an hour of clock time occurs twice and
// this form cannot say which one is meant.
QDateTime london(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime);
}

// A June morning in London (summer time).
QDateTime at(int h, int mi, int s, int ms = 0)
{
    return london(2024, 6, 12, h, mi, s, ms);
}

// Other negative numbers pass through as they are, so a table can tell a playlist holding index -1
// from one holding no index at all.
std::optional<qint64> toIndex(int index)
{
    if (index == noIndex)
        return std::nullopt;
    return index;
}

// Builds a playlist whose entries follow the order of the times. The index is not checked against
// the number of entries, because several tests need one that lies outside.
CountdownPlaylist playlist(const QStringList &times, int currentIndex, bool loop = false,
                           const QStringList &labels = {})
{
    CountdownPlaylist p;
    for (qsizetype i = 0; i < times.size(); ++i) {
        PlaylistEntry entry;
        entry.timeString = times[i];
        // A list of labels shorter than the times, or a "-" in it, leaves the entry without a
        // label: {"A", "-", "C"} labels the first and third entries and leaves the second unset.
        if (i < labels.size() && labels[i] != u"-")
            entry.label = labels[i];
        p.entries.append(entry);
    }
    p.currentIndex = toIndex(currentIndex);
    p.loopPlaylist = loop;
    return p;
}

// An engine on a clock the test moves by hand, ticker off.
class Rig
{
public:
    explicit Rig(const QDateTime &start) : m_now(start)
    {
        // The engine prints its ready line while it is being constructed; swallowing it here keeps
        // it out of the line lists the tests compare.
        StdoutCapture quiet;
        // The engine reads m_now through this function each time it asks for the time, so a moved
        // clock needs no further call to reach it. It is built in the body, when m_now already
        // holds the start, because its first target depends on the time.
        engine = std::make_unique<AuthoritativeTimerServer>(false, [this] { return m_now; });
    }
    // The clock function holds this object's address. A copy would leave an engine reading the
    // clock of another Rig, so copying is ruled out.
    Rig(const Rig &) = delete;
    Rig &operator=(const Rig &) = delete;

    // Moves the clock without ticking. What the engine shows stays as it was until a tick or
    // another call that reads the time, which lets a test place a call between two ticks.
    void setNow(const QDateTime &now) { m_now = now; }
    // Moves the clock on and ticks once.
    void wait(double seconds)
    {
        // Rounds to the nearest millisecond, since a product such as 57.6 * 1000 may land just
        // beside the whole number and cutting it off could lose a millisecond. The tables depend
        // on exact tenths.
        m_now = m_now.addMSecs(std::llround(seconds * 1000.0));
        engine->tick();
    }
    // Runs setup steps with their printed lines swallowed. The capture ends when this returns, so
    // a test opens its own capture afterwards and finds only the lines of the steps under test.
    void quietly(const std::function<void()> &fn)
    {
        StdoutCapture quiet;
        fn();
    }

    std::unique_ptr<AuthoritativeTimerServer> engine;

private:
    QDateTime m_now;
};

// The engine's notifications as "Name" or "Name:newIndex".
class NotificationLog
{
public:
    // Records from the moment it is constructed, in order of arrival. Tests create it after the
    // playlist is set up, so that a notification posted during setup could not be mistaken for one
    // under test.
    NotificationLog()
    {
        for (const char *name : {"PlaylistIndexChanged", "PlaylistAdvanced", "PlaylistCompleted"}) {
            const QString n = QString::fromLatin1(name);
            NotificationCenter::defaultCenter().observe(
                n, &m_context, [this, n](const Notification &note) {
                    QString entry = n;
                    if (note.userInfo.contains(QStringLiteral("newIndex"))) {
                        const QVariant index = note.userInfo.value(QStringLiteral("newIndex"));
                        entry += u':' + QString::number(index.toInt());
                        // The engine keeps its index as a 64-bit number, but the value sent must
                        // be a plain int. Another type would give "PlaylistAdvanced:1 (not an
                        // integer)", which matches no table row.
                        if (index.typeId() != QMetaType::Int)
                            entry += QStringLiteral(" (not an integer)");
                    }
                    // The new index is the one key allowed. With it present one entry is expected,
                    // without it none, so a stray key changes the recorded text and fails the
                    // comparison.
                    if (note.userInfo.size()
                        > (note.userInfo.contains(QStringLiteral("newIndex")) ? 1 : 0))
                        entry += QStringLiteral(" (extra user info)");
                    // The notifications are expected to name no object; one that does is marked,
                    // so that it differs from the expected text.
                    if (note.object.isValid())
                        entry += QStringLiteral(" (with object)");
                    seen << entry;
                });
        }
    }
    QStringList seen;

private:
    // The observers are registered with this object. It is declared after the list and therefore
    // destroyed before it, so the list outlives the context of the functions that write to it.
    QObject m_context;
};

// The start line names its target moment; tables compare the rest.
QStringList withoutTargets(QStringList lines)
{
    // Cuts from "target: " to the end of the line and leaves other lines as they are. A line
    // ending in "3 seconds, target: 2024-…" becomes "3 seconds, target: …";
    // startLineNamesTheTarget() checks the full text.
    static const QRegularExpression target(QStringLiteral("target: .*$"));
    for (QString &line : lines)
        line.replace(target, QStringLiteral("target: …"));
    return lines;
}

} // namespace

// Qt Test runs the private slots as tests. One ending in _data fills the table for the slot of the
// same name, which then runs once for each row. Every run builds its own engine, so no state
// passes from one row or test to the next.
class TestAuthoritativeTimerServer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void constructionTargetsTenOClock_data();
    void constructionTargetsTenOClock();
    void tickerStartsWhenAsked();
    void countdownShowsEachWholeSecondOnce();
    void idleTicksPublishNothing();
    void clockPublishesOncePerSecond();
    void countdownOperations_data();
    void countdownOperations();
    void startLineNamesTheTarget();
    void targetDate_data();
    void targetDate();
    void countdownToTimeAcrossClockChange();
    void setCountdownToTimeRetargets();
    void setCountdownToTimeSameTextWhileStopped();
    void setCountdownToTimeInvalidText();
    void setCountdownToTimeWhileRunning();
    void startCountdownToTime_data();
    void startCountdownToTime();
    void pauseFreezesCountdownToTime();
    void resetCountdownToTimeReturnsToDefault();
    void playlistStepsAtEachZero_data();
    void playlistStepsAtEachZero();
    void unreadableEntryAtZero_data();
    void unreadableEntryAtZero();
    void nextPlaylistEntry_data();
    void nextPlaylistEntry();
    void setPlaylistState_data();
    void setPlaylistState();
};

void TestAuthoritativeTimerServer::constructionTargetsTenOClock_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("target");
    QTest::addColumn<qint64>("shown");

    QTest::newRow("before ten") << at(9, 0, 0) << at(10, 0, 0) << qint64(3600);
    // Ten has passed at eleven, so the target is tomorrow's: 23 hours, or 82800 seconds.
    QTest::newRow("after ten") << at(11, 0, 0) << london(2024, 6, 13, 10, 0, 0) << qint64(82800);
    // 1.5 seconds remain and 2 are shown. Remaining time is rounded up to whole seconds, so zero
    // appears at the target moment and not up to a second before it. The expected values in the
    // later tests rest on this.
    QTest::newRow("part of a second") << at(9, 59, 58, 500) << at(10, 0, 0) << qint64(2);
}

void TestAuthoritativeTimerServer::constructionTargetsTenOClock()
{
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, target);
    QFETCH(qint64, shown);

    // This test does without Rig, which would swallow the ready line. The capture has to be open
    // before the engine is constructed.
    StdoutCapture out;
    AuthoritativeTimerServer engine(false, [&] { return now; });
    QCOMPARE(
        out.lines(),
        QStringList {QStringLiteral("🚀 Timer server ready (countdown-to-time target: 10:00:00)")});
    QCOMPARE(engine.countUpTarget(), std::optional<QDateTime>(target));
    QCOMPARE(engine.countUpTime(), shown);
    QCOMPARE(engine.countdownTime(), qint64(0));
    QVERIFY(!engine.countdownRunning());
    QVERIFY(!engine.countUpRunning());
    QCOMPARE(engine.currentTime(), now);
    QCOMPARE(engine.targetTimeString(), QStringLiteral("10:00:00"));
    // A new engine already holds a playlist of one entry, and its text agrees with the target.
    // Other tests lean on this: they start the countdown to a time, or read entry 0, without
    // setting a playlist first.
    const CountdownPlaylist &p = engine.playlistState();
    QCOMPARE(p.entries.size(), 1);
    QCOMPARE(p.entries[0].timeString, QStringLiteral("10:00:00"));
    QCOMPARE(p.entries[0].label, std::optional<QString>(QStringLiteral("Keynote Start")));
    QCOMPARE(p.currentIndex, std::optional<qint64>(0));
    QVERIFY(p.isActive);
    QVERIFY(!p.loopPlaylist);
    QVERIFY(!engine.isTickerActive());
}

void TestAuthoritativeTimerServer::tickerStartsWhenAsked()
{
    StdoutCapture out;
    // No clock is passed here, so the test waits in real time for about a second. The waiting
    // macro keeps the event loop running, which gives the ticker the chance to fire; five seconds
    // is the limit for a slow machine.
    auto engine = std::make_unique<AuthoritativeTimerServer>(true);
    QVERIFY(engine->isTickerActive());
    engine->setCountdownTime(1);
    engine->startCountdown();
    // Only the ticker can bring the countdown to zero here.
    QTRY_VERIFY_WITH_TIMEOUT(!engine->countdownRunning(), 5000);
    QCOMPARE(engine->countdownTime(), qint64(0));
    engine.reset(); // the ticker goes with the engine
    QVERIFY(out.lines().contains(QStringLiteral("⏰ Countdown reached zero")));
}

void TestAuthoritativeTimerServer::countdownShowsEachWholeSecondOnce()
{
    const QDateTime start = at(9, 0, 0);
    Rig rig(start);
    AuthoritativeTimerServer &engine = *rig.engine;
    rig.quietly([&] { engine.setCountdownTime(3); });
    // The spies come after the value is set, so the step from 0 to 3 is not counted, and before
    // the start, so the change to running is.
    QSignalSpy shown(&engine, &AuthoritativeTimerServer::countdownTimeChanged);
    QSignalSpy running(&engine, &AuthoritativeTimerServer::countdownRunningChanged);

    StdoutCapture out;
    engine.startCountdown();
    QList<qint64> seen;
    // Ticks ten times a second for 3.3 seconds. Entry i of the list is the value shown at (i + 1)
    // * 100 ms, so entry 9 belongs to 1.0 s, and the last four entries cover 3.0 to 3.3 s, when
    // the countdown has to stay at zero.
    for (int ms = 100; ms <= 3300; ms += 100) {
        rig.setNow(start.addMSecs(ms));
        engine.tick();
        seen << engine.countdownTime();
        QVERIFY(engine.countdownTime() >= 0);
        if (ms == 2900) {
            // One millisecond before the end there is still 1 on show. This additional tick is not
            // added to the list, so the positions checked below do not shift.
            rig.setNow(start.addMSecs(2999));
            engine.tick();
            QCOMPARE(engine.countdownTime(), qint64(1));
        }
    }
    // The capture ends before the comparisons begin. The 34 ticks of this test may leave one line,
    // the one at zero.
    const QStringList lines = withoutTargets(out.lines());
    QCOMPARE(lines,
             (QStringList {QStringLiteral("▶️ Countdown timer started: 3 seconds, target: …"),
                           QStringLiteral("⏰ Countdown reached zero")}));
    QCOMPARE(seen.mid(0, 9), QList<qint64>(9, 3)); // 0.1 .. 0.9 s
    QCOMPARE(seen.mid(9, 10), QList<qint64>(10, 2)); // 1.0 .. 1.9 s
    QCOMPARE(seen.mid(19, 10), QList<qint64>(10, 1));
    QCOMPARE(seen.mid(29), QList<qint64>(4, 0)); // zero at 3.0 s
    // Many ticks but three signals: a change is published when the shown second differs, not at
    // each tick.
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown[0][0].toLongLong(), 2);
    QCOMPARE(shown[1][0].toLongLong(), 1);
    QCOMPARE(shown[2][0].toLongLong(), 0);
    QCOMPARE(running.size(), 2); // on at start, off at zero
    QVERIFY(!engine.countdownTarget());
}

void TestAuthoritativeTimerServer::idleTicksPublishNothing()
{
    const QDateTime start = at(9, 0, 0, 50);
    Rig rig(start);
    AuthoritativeTimerServer &engine = *rig.engine;
    // Both countdowns are run and then paused, not merely left unstarted, so leftover pause state
    // is covered as well. The clock is then at 9:00:25.050.
    rig.quietly([&] {
        engine.setCountdownTime(100);
        engine.startCountdown();
        rig.wait(20);
        engine.pauseCountdown();
        engine.startCountdownToTime();
        rig.wait(5);
        engine.pauseCountdownToTime();
    });
    QSignalSpy time(&engine, &AuthoritativeTimerServer::currentTimeChanged);
    QSignalSpy countdown(&engine, &AuthoritativeTimerServer::countdownTimeChanged);
    QSignalSpy countUp(&engine, &AuthoritativeTimerServer::countUpTimeChanged);
    QSignalSpy running(&engine, &AuthoritativeTimerServer::countdownRunningChanged);
    QSignalSpy countUpRunning(&engine, &AuthoritativeTimerServer::countUpRunningChanged);

    StdoutCapture out;
    // Nine steps of 0.1 s lead from 25.050 to 25.950, inside one clock second. A tenth would reach
    // 26.050, and the current time would be published.
    for (int i = 0; i < 9; ++i)
        rig.wait(0.1);
    QCOMPARE(out.lines(), QStringList {});
    QCOMPARE(time.size() + countdown.size() + countUp.size() + running.size()
                 + countUpRunning.size(),
             0);
}

void TestAuthoritativeTimerServer::clockPublishesOncePerSecond()
{
    // Starting 50 ms past the second keeps the steps off the second boundaries. The 10th, 20th and
    // 30th tick land at 1.050, 2.050 and 3.050 s, which gives the three publications expected
    // below.
    const QDateTime start = at(9, 0, 0, 50);
    Rig rig(start);
    AuthoritativeTimerServer &engine = *rig.engine;
    rig.quietly([&] { engine.startCountdownToTime(); });
    QSignalSpy time(&engine, &AuthoritativeTimerServer::currentTimeChanged);
    QSignalSpy countUp(&engine, &AuthoritativeTimerServer::countUpTimeChanged);
    for (int i = 0; i < 30; ++i)
        rig.wait(0.1);
    QCOMPARE(time.size(), 3);
    // The published time keeps its milliseconds; it is the time of the tick, not the start of the
    // second.
    QCOMPARE(time.last()[0].toDateTime(), at(9, 0, 3, 50));
    QCOMPARE(engine.currentTime().timeSpec(), Qt::LocalTime);
    QCOMPARE(countUp.size(), 3);
    // At 9:00:03.050 there are 3596.95 seconds left, shown as 3597.
    QCOMPARE(engine.countUpTime(), qint64(3600 - 3));
}

void TestAuthoritativeTimerServer::countdownOperations_data()
{
    // Each step is an operation, with its argument after a colon where it has one;
    // countdownOperations() carries them out in order. The columns after it describe the end
    // state. The reset value is the engine's lastStartTime(), the number of seconds a reset goes
    // back to.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<qint64>("shown");
    QTest::addColumn<bool>("running");
    QTest::addColumn<qint64>("resetValue");
    QTest::addColumn<QStringList>("lines");

    const QString started100
        = QStringLiteral("▶️ Countdown timer started: 100 seconds, target: …");
    const QString started43
        = QStringLiteral("▶️ Countdown timer started: 43 seconds, target: …");
    const QString paused = QStringLiteral("⏸️ Countdown timer paused");
    const QString zero = QStringLiteral("⏰ Countdown reached zero");
    const QString refused
        = QStringLiteral("⚠️ Cannot start countdown timer: countdownTime is 0");

    // After 57.6 s there are 42.4 left, shown as 43. A second start without a pause takes the
    // shown 43 as a new length, so the fraction is dropped and 43 also becomes the reset value.
    QTest::newRow("start while running re-anchors at the shown seconds")
        << QStringList {"set:100", "start", "wait:57.6", "start", "reset"} << qint64(43) << false
        << qint64(43)
        << QStringList {started100, started43, QStringLiteral("🔄 Countdown timer reset to 43s")};
    // The 30 seconds spent paused do not count. The resumed countdown prints 43 but runs the exact
    // 42.4, so 42.3 s later 0.1 is left and 1 is shown. Resuming leaves the reset value at 100.
    QTest::newRow("pause keeps the exact remaining time")
        << QStringList {"set:100", "start", "wait:57.6", "pause", "wait:30", "start", "wait:42.3"}
        << qint64(1) << true << qint64(100) << QStringList {started100, paused, started43};
    // Shows that the resumed length is 42.4 and not the printed 43: with 43, the wait of 42.4
    // would leave 0.6 s and no zero line yet. The last tick adds no second one.
    QTest::newRow("resumed countdown reaches zero on the exact remaining time")
        << QStringList {"set:100", "start", "wait:57.6", "pause", "start", "wait:42.4", "wait:0.1"}
        << qint64(0) << false << qint64(100) << QStringList {started100, paused, started43, zero};
    QTest::newRow("reset after zero returns to the first start value")
        << QStringList {"set:100", "start", "wait:57.6", "pause", "start", "wait:42.4", "reset"}
        << qint64(100) << false << qint64(100)
        << QStringList {started100, paused, started43, zero,
                        QStringLiteral("🔄 Countdown timer reset to 100s")};
    QTest::newRow("zero is reported once")
        << QStringList {"set:3", "start", "wait:3", "wait:0.1", "wait:0.1"} << qint64(0) << false
        << qint64(3)
        << QStringList {QStringLiteral("▶️ Countdown timer started: 3 seconds, target: …"),
                        zero};
    // 30 - 60 is held at 0 and does not go negative. The reset value stays 30, so adjusting
    // changes the current run and not the value to return to.
    QTest::newRow("adjust below zero while stopped, then start is refused")
        << QStringList {"set:30", "adjust:-60", "start"} << qint64(0) << false << qint64(30)
        << QStringList {QStringLiteral("➕➖ Countdown adjusted by -60 seconds to 0"), refused};
    // 29.5 seconds are left when 60 are taken away. The zero line belongs to a countdown that runs
    // out at a tick, so neither of the two ticks that follow may print it.
    QTest::newRow("adjust to zero while running stops without the zero line")
        << QStringList {"set:30", "start", "wait:0.5", "adjust:-60", "tick", "wait:1"} << qint64(0)
        << false << qint64(30)
        << QStringList {QStringLiteral("▶️ Countdown timer started: 30 seconds, target: …"),
                        QStringLiteral("➕➖ Countdown adjusted by -60 seconds to 0")};
    // 90 seconds left plus 60 gives 150. After another 149.95 s there are 0.05 left, still shown
    // as 1, and the countdown goes on without a new start line.
    QTest::newRow("adjust while running moves the target")
        << QStringList {"set:100", "start", "wait:10", "adjust:60", "wait:149.95"} << qint64(1)
        << true << qint64(100)
        << QStringList {started100, QStringLiteral("➕➖ Countdown adjusted by 60 seconds to 150")};
    // 42.4 + 60 gives 102.4, printed as 103. After 102.3 s there is 0.1 left, so 1 is shown; had
    // the fraction been dropped, the countdown would be over by then.
    QTest::newRow("adjust while paused keeps the fraction")
        << QStringList {"set:100",   "start", "wait:57.6", "pause",
                        "adjust:60", "start", "wait:102.3"}
        << qint64(1) << true << qint64(100)
        << QStringList {started100, paused,
                        QStringLiteral("➕➖ Countdown adjusted by 60 seconds to 103"),
                        QStringLiteral("▶️ Countdown timer started: 103 seconds, target: …")};
    // Unlike a reset, which would go back to 90, clearing sets the reset value to 0 too. The
    // following start has nothing to run and is refused.
    QTest::newRow("clear stops at zero with reset value zero")
        << QStringList {"set:90", "start", "wait:10", "clear", "start"} << qint64(0) << false
        << qint64(0)
        << QStringList {QStringLiteral("▶️ Countdown timer started: 90 seconds, target: …"),
                        QStringLiteral("🔄 Countdown timer reset to 0s"), refused};
    // Setting a value does not hold it at zero, as adjusting does. Negative values are stopped at
    // the start instead, with the same line as for zero.
    QTest::newRow("negative value while stopped is kept, start refused")
        << QStringList {"set:-3600", "start"} << qint64(-3600) << false << qint64(-3600)
        << QStringList {refused};
    // A running countdown given a negative value has its target in the past. The next tick ends it
    // at 0 with the usual zero line, while the reset value keeps the negative number.
    QTest::newRow("negative value while running reaches zero at the next tick")
        << QStringList {"set:100", "start", "wait:1", "set:-3600", "tick"} << qint64(0) << false
        << qint64(-3600) << QStringList {started100, zero};
    // A restart runs even from zero, where a start would be refused, and so it ends at the first
    // tick.
    QTest::newRow("restart with zero reaches zero at the next tick")
        << QStringList {"restart:0", "tick"} << qint64(0) << false << qint64(0)
        << QStringList {QStringLiteral("🔄 Countdown reset: 0s"), zero};
    // The 95 seconds left at the pause are forgotten. 44.5 s into the new 45 there is half a
    // second left, and 45 is the new reset value. A restart prints its own line in place of the
    // start line.
    QTest::newRow("restart from paused runs from the new value")
        << QStringList {"set:100", "start", "wait:5", "pause", "restart:45", "wait:44.5"}
        << qint64(1) << true << qint64(45)
        << QStringList {started100, paused, QStringLiteral("🔄 Countdown reset: 45s")};
    // After the reset the countdown runs the full 100 s and not the 42.4 left at the pause: 99.95
    // s later it is still running, with 0.05 s to go.
    QTest::newRow("reset from paused forgets the pause")
        << QStringList {"set:100", "start", "wait:57.6", "pause", "reset", "start", "wait:99.95"}
        << qint64(1) << true << qint64(100)
        << QStringList {started100, paused, QStringLiteral("🔄 Countdown timer reset to 100s"),
                        started100};
    QTest::newRow("pause with nothing running still reports")
        << QStringList {"pause"} << qint64(0) << false << qint64(0) << QStringList {paused};
    // Setting a value during a run prints nothing and measures the new 50 seconds from that
    // moment, so 49.95 s later 1 is still shown.
    QTest::newRow("set while running keeps running from the new value")
        << QStringList {"set:100", "start", "wait:10", "set:50", "wait:49.95"} << qint64(1) << true
        << qint64(50) << QStringList {started100};
    // The 90 seconds left at the pause are dropped. The next start runs 50 s and prints 50, which
    // shows that it counts as a fresh start and not as a resumption.
    QTest::newRow("set while paused ends the pause")
        << QStringList {"set:100", "start", "wait:10", "pause", "set:50", "start", "wait:49.95"}
        << qint64(1) << true << qint64(50)
        << QStringList {started100, paused,
                        QStringLiteral("▶️ Countdown timer started: 50 seconds, target: …")};
}

void TestAuthoritativeTimerServer::countdownOperations()
{
    QFETCH(QStringList, steps);
    QFETCH(qint64, shown);
    QFETCH(bool, running);
    QFETCH(qint64, resetValue);
    QFETCH(QStringList, lines);

    Rig rig(at(9, 0, 0));
    AuthoritativeTimerServer &engine = *rig.engine;
    // Opened after the Rig is complete, so the lines begin with the first step. Steps that ought
    // to print nothing are checked too, because the whole list is compared.
    StdoutCapture out;
    for (const QString &step : std::as_const(steps)) {
        const QString op = step.section(u':', 0, 0);
        // Takes everything after the first colon, and an empty text for steps such as "pause" that
        // have none. The operations that use it expect a number, with a minus sign where needed.
        const QString arg = step.section(u':', 1);
        if (op == u"set")
            engine.setCountdownTime(arg.toLongLong());
        else if (op == u"start")
            engine.startCountdown();
        else if (op == u"pause")
            engine.pauseCountdown();
        else if (op == u"reset")
            engine.resetCountdown();
        else if (op == u"clear")
            engine.handle(TimerCommand {QStringLiteral("clear")});
        else if (op == u"adjust")
            engine.adjustCountdown(arg.toLongLong());
        else if (op == u"restart")
            engine.restartCountdown(arg.toLongLong());
        else if (op == u"wait")
            rig.wait(arg.toDouble());
        else if (op == u"tick")
            engine.tick();
        else
            QFAIL(qPrintable(step));
    }
    QCOMPARE(withoutTargets(out.lines()), lines);
    QCOMPARE(engine.countdownTime(), shown);
    QCOMPARE(engine.countdownRunning(), running);
    QCOMPARE(engine.lastStartTime(), resetValue);
    // A target exists exactly while the countdown runs.
    QCOMPARE(engine.countdownTarget().has_value(), running);
}

void TestAuthoritativeTimerServer::startLineNamesTheTarget()
{
    // Nine o'clock London summer time plus 3 seconds is 08:00:03 in UTC, the form in which the
    // line names its target.
    Rig rig(at(9, 0, 0));
    rig.quietly([&] { rig.engine->setCountdownTime(3); });
    StdoutCapture out;
    rig.engine->startCountdown();
    QCOMPARE(out.lines(),
             QStringList {QStringLiteral("▶️ Countdown timer started: 3 seconds, "
                                         "target: 2024-06-12 08:00:03 +0000")});
}

void TestAuthoritativeTimerServer::targetDate_data()
{
    // Expected moments are written in UTC, which stays unambiguous on days when a London clock
    // time is skipped or repeated. In the June rows the UTC hour is one less than the hour in the
    // text.
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("utc"); // empty: no date

    QTest::newRow("later today") << at(9, 0, 0) << "10:00:00"
                                 << "2024-06-12T09:00:00Z";
    QTest::newRow("passed: tomorrow") << at(10, 0, 1) << "10:00:00"
                                      << "2024-06-13T09:00:00Z";
    // A time equal to now has not passed yet, so the target is today with nothing left to wait.
    // One second later, as in the row above, it moves to tomorrow.
    QTest::newRow("the moment itself is today") << at(10, 0, 0) << "10:00:00"
                                                << "2024-06-12T09:00:00Z";
    QTest::newRow("two numbers") << at(9, 0, 0) << "10:00"
                                 << "";
    QTest::newRow("four numbers") << at(9, 0, 0) << "10:00:00:00"
                                  << "";
    QTest::newRow("empty") << at(9, 0, 0) << ""
                           << "";
    QTest::newRow("single digits") << at(9, 0, 0) << "9:5:7"
                                   << "2024-06-12T08:05:07Z";
    // Pieces that are not numbers are dropped before the count. "10:xx:00:00" leaves 10, 00 and
    // 00, exactly the three needed; "10:00" leaves two and yields no date.
    QTest::newRow("non-number dropped") << at(9, 0, 0) << "10:xx:00:00"
                                        << "2024-06-12T09:00:00Z";
    QTest::newRow("empty piece dropped") << at(9, 0, 0) << "10::00:00"
                                         << "2024-06-12T09:00:00Z";
    // Hours are not limited to 23. 25 hours from midnight on 12 June is 01:00 on the 13th, which
    // is 00:00 UTC.
    QTest::newRow("hour 25 is one o'clock tomorrow") << at(9, 0, 0) << "25:00:00"
                                                     << "2024-06-13T00:00:00Z";
    // 90 minutes carry into the hour: 11:30 in London, 10:30 UTC.
    QTest::newRow("minutes carry") << at(9, 0, 0) << "10:90:00"
                                   << "2024-06-12T10:30:00Z";
    // -1 hour means 23:00 on 11 June. That has passed, so a day is added, giving 23:00 on the
    // 12th, or 22:00 UTC.
    QTest::newRow("negative hour carries back, then on a day") << at(9, 0, 0) << "-1:00:00"
                                                               << "2024-06-12T22:00:00Z";
    QTest::newRow("plus sign") << at(0, 30, 0) << "+1:02:03"
                               << "2024-06-12T00:02:03Z";
    // The piece " 00" with its leading space is not read as a number, so two numbers remain and
    // there is no date.
    QTest::newRow("space is not a number") << at(9, 0, 0) << "10: 00:00"
                                           << "";
    // This many hours in seconds, about 3.6e19, no longer fits a signed 64-bit number, whose limit
    // is about 9.2e18. The result has to be no date, not a wrapped one.
    QTest::newRow("overflowing hours") << at(9, 0, 0) << "9999999999999999:00:00"
                                       << "";
    // Here the seconds, about 3.6e18, still fit 64 bits, but they lead to no date that can be
    // represented, so a check for overflowing seconds alone would not catch this row.
    QTest::newRow("far beyond the calendar") << at(9, 0, 0) << "999999999999999:00:00"
                                             << "";
    // Days the clocks change: built from the clock time, as the helpers of the playlist editor.
    QTest::newRow("clocks go forward") << london(2024, 3, 31, 0, 30, 0) << "03:00:00"
                                       << "2024-03-31T02:00:00Z";
    // Summer time ends at 02:00 that night, so 03:00 is already winter time and equals 03:00 UTC.
    // The wait from 00:30 is three and a half hours, though the clock faces differ by two and a
    // half.
    QTest::newRow("clocks go back") << london(2024, 10, 27, 0, 30, 0) << "03:00:00"
                                    << "2024-10-27T03:00:00Z";
    // The clock jumps from 01:00 to 02:00, so 01:30 does not exist. It is moved on by the missing
    // hour to 02:30 summer time, which is 01:30 UTC.
    QTest::newRow("skipped hour moves on") << london(2024, 3, 31, 0, 30, 0) << "01:30:00"
                                           << "2024-03-31T01:30:00Z";
    QTest::newRow("repeated hour: the first time the clock shows it")
        << london(2024, 10, 27, 0, 30, 0) << "01:30:00"
        << "2024-10-27T00:30:00Z";
    // Now is given in UTC because 01:45 local time would be ambiguous. 00:45 UTC is 01:45 summer
    // time, after the first 01:30 and before the second, which comes at 01:30 UTC.
    QTest::newRow("repeated hour, first time passed: the second")
        << QDateTime(QDate(2024, 10, 27), QTime(0, 45), Qt::UTC) << "01:30:00"
        << "2024-10-27T01:30:00Z";
    // 01:45 UTC is 01:45 winter time, after both occurrences, so the target moves to 01:30 on the
    // 28th.
    QTest::newRow("repeated hour, both passed: tomorrow")
        << QDateTime(QDate(2024, 10, 27), QTime(1, 45), Qt::UTC) << "01:30:00"
        << "2024-10-28T01:30:00Z";
    // Tomorrow means the same clock time, not 24 hours more. 22:00 on 31 March is summer time,
    // 21:00 UTC, just 23 hours after 22:00 the evening before.
    QTest::newRow("passed the evening before the change: same clock time")
        << london(2024, 3, 30, 23, 0, 0) << "22:00:00"
        << "2024-03-31T21:00:00Z";
}

void TestAuthoritativeTimerServer::targetDate()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, text);
    QFETCH(QString, utc);
    Rig rig(now);
    // The C library resolves a repeated clock time by the offset it met last; meet summer's,
    // which would hide the second occurrence.
    QDateTime(QDate(2024, 6, 1), QTime(12, 0), Qt::LocalTime).toUTC();
    const std::optional<QDateTime> date = rig.engine->targetDate(text);
    if (utc.isEmpty()) {
        QVERIFY2(!date, qPrintable(date ? date->toString(Qt::ISODate) : QString()));
    } else {
        QVERIFY(date);
        // Compared in UTC, since both occurrences of 01:30 would read alike as local time.
        QCOMPARE(date->toUTC().toString(Qt::ISODate), utc);
    }
}

void TestAuthoritativeTimerServer::countdownToTimeAcrossClockChange()
{
    Rig rig(london(2024, 3, 31, 0, 30, 0));
    AuthoritativeTimerServer &engine = *rig.engine;
    StdoutCapture out;
    engine.setCountdownToTime(QStringLiteral("03:00:00"));
    QCOMPARE(engine.countUpTime(), qint64(5400)); // an hour and a half of real time
    QCOMPARE(out.lines(), QStringList {QStringLiteral("🎯 Countdown to time: 03:00:00")});
    QCOMPARE(engine.countUpTarget()->time(), QTime(3, 0));
}

void TestAuthoritativeTimerServer::setCountdownToTimeRetargets()
{
    Rig rig(at(9, 0, 0));
    AuthoritativeTimerServer &engine = *rig.engine;
    StdoutCapture out;
    // While stopped, a new text takes effect at once: two hours are shown without a tick, and the
    // countdown stays off.
    engine.setCountdownToTime(QStringLiteral("11:00:00"));
    QCOMPARE(out.lines(), QStringList {QStringLiteral("🎯 Countdown to time: 11:00:00")});
    QCOMPARE(engine.countUpTime(), qint64(7200));
    QCOMPARE(engine.countUpTarget(), std::optional<QDateTime>(at(11, 0, 0)));
    QCOMPARE(engine.targetTimeString(), QStringLiteral("11:00:00"));
    // The current entry of the engine's own copy takes the text.
    QCOMPARE(engine.playlistState().entries[0].timeString, QStringLiteral("11:00:00"));
    QVERIFY(!engine.countUpRunning());
}

void TestAuthoritativeTimerServer::setCountdownToTimeSameTextWhileStopped()
{
    Rig rig(at(9, 0, 0));
    AuthoritativeTimerServer &engine = *rig.engine;
    rig.setNow(at(9, 30, 0));
    StdoutCapture out;
    // The text equals the stored one, so the call changes nothing: 3600 stays on show although
    // half an hour has gone by.
    engine.setCountdownToTime(QStringLiteral("10:00:00"));
    QCOMPARE(engine.countUpTime(), qint64(3600)); // unchanged
    engine.resetCountdownToTime();
    QCOMPARE(engine.countUpTime(), qint64(0));
    // The same text again, but now 0 is on show after the reset, and that is enough for the time
    // left to be worked out: 9:30 to 10:00 is 1800 seconds. No target line is printed, because the
    // text has not changed.
    engine.setCountdownToTime(QStringLiteral("10:00:00"));
    QCOMPARE(engine.countUpTime(), qint64(1800)); // recomputed from zero
    QCOMPARE(out.lines(),
             QStringList {QStringLiteral("🔄 Countdown to time reset to default: 10:00:00")});
}

void TestAuthoritativeTimerServer::setCountdownToTimeInvalidText()
{
    Rig rig(at(9, 0, 0));
    AuthoritativeTimerServer &engine = *rig.engine;
    StdoutCapture out;
    // Two numbers make no time. The text itself is stored, while the target moment, the seconds
    // shown and the playlist entry keep their last readable values.
    engine.setCountdownToTime(QStringLiteral("10:00"));
    QCOMPARE(engine.targetTimeString(), QStringLiteral("10:00")); // kept although unreadable
    QCOMPARE(engine.countUpTime(), qint64(3600));
    QCOMPARE(engine.countUpTarget(), std::optional<QDateTime>(at(10, 0, 0)));
    QCOMPARE(engine.playlistState().entries[0].timeString, QStringLiteral("10:00:00"));
    engine.setCountdownToTime(QStringLiteral("10:00:00:00"));
    engine.setCountdownToTime(QStringLiteral("10:00:00")); // differs from the stored bad text
    QCOMPARE(out.lines(),
             (QStringList {QStringLiteral("❌ Invalid time string: 10:00"),
                           QStringLiteral("❌ Invalid time string: 10:00:00:00"),
                           QStringLiteral("🎯 Countdown to time: 10:00:00")}));
}

void TestAuthoritativeTimerServer::setCountdownToTimeWhileRunning()
{
    Rig rig(at(9, 0, 0));
    AuthoritativeTimerServer &engine = *rig.engine;
    rig.quietly([&] { engine.startCountdownToTime(); });
    rig.wait(10);
    QCOMPARE(engine.countUpTime(), qint64(3590));
    StdoutCapture out;
    engine.setCountdownToTime(QStringLiteral("11:00:00"));
    // The new target is in place but the shown seconds wait for a tick. At 9:00:10.1 there are
    // 7189.9 seconds to eleven, shown as 7190.
    QCOMPARE(engine.countUpTime(), qint64(3590)); // the next tick shows the new target
    QVERIFY(engine.countUpRunning());
    rig.wait(0.1);
    QCOMPARE(engine.countUpTime(), qint64(7190));
    QCOMPARE(out.lines(), QStringList {QStringLiteral("🎯 Countdown to time: 11:00:00")});
}

void TestAuthoritativeTimerServer::startCountdownToTime_data()
{
    // The currentIndex column is what the playlist holds before the start and finalIndex what it
    // holds afterwards. Indices count from 0, but printed entry numbers count from 1, so index 1
    // appears as entry 2.
    QTest::addColumn<QStringList>("times");
    QTest::addColumn<int>("currentIndex");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("notifications");
    QTest::addColumn<bool>("running");
    QTest::addColumn<int>("finalIndex");
    QTest::addColumn<qint64>("shown");

    const QStringList three {"10:00:00", "11:00:00", "12:00:00"};
    const QString firstStarted = QStringLiteral(
        "▶️ Countdown to time started (playlist entry 1): 10:00:00 - 3600 seconds remaining");

    QTest::newRow("empty playlist")
        << QStringList {} << noIndex
        << QStringList {QStringLiteral("❌ Cannot start countdown-to-time: playlist is empty. Add "
                                       "entries via Playlist button.")}
        << QStringList {} << false << noIndex << qint64(3600);
    QTest::newRow("valid index") << three << 1
                                 << QStringList {QStringLiteral(
                                        "▶️ Countdown to time started (playlist entry 2): "
                                        "11:00:00 - 7200 seconds remaining")}
                                 << QStringList {} << true << 1 << qint64(7200);
    // An index that points at no entry is replaced by 0, and that correction is what the
    // notification reports. The row above has a usable index, so nothing is posted there.
    QTest::newRow("index beyond the entries chooses the first")
        << three << 5 << QStringList {firstStarted} << QStringList {"PlaylistIndexChanged:0"}
        << true << 0 << qint64(3600);
    QTest::newRow("no index chooses the first")
        << three << noIndex << QStringList {firstStarted} << QStringList {"PlaylistIndexChanged:0"}
        << true << 0 << qint64(3600);
    QTest::newRow("negative index chooses the first")
        << three << -1 << QStringList {firstStarted} << QStringList {"PlaylistIndexChanged:0"}
        << true << 0 << qint64(3600);
    // Index 7 is first corrected to 0 and reported, and then entry 1 turns out to be unreadable.
    // The corrected index therefore stays although nothing starts.
    QTest::newRow("unreadable entry")
        << QStringList {"10:00", "11:00:00"} << 7
        << QStringList {QStringLiteral("❌ Invalid time in playlist entry 1: 10:00")}
        << QStringList {"PlaylistIndexChanged:0"} << false << 0 << qint64(3600);
}

void TestAuthoritativeTimerServer::startCountdownToTime()
{
    QFETCH(QStringList, times);
    QFETCH(int, currentIndex);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, notifications);
    QFETCH(bool, running);
    QFETCH(int, finalIndex);
    QFETCH(qint64, shown);

    Rig rig(at(9, 0, 0));
    AuthoritativeTimerServer &engine = *rig.engine;
    rig.quietly([&] { engine.setPlaylistState(playlist(times, currentIndex)); });
    NotificationLog log;
    StdoutCapture out;
    // Goes in as a named command and not as a direct call, so the path from the command name to
    // the start is tested along with it.
    engine.handle(TimerCommand {QStringLiteral("startCountdownToTime")});
    QCOMPARE(out.lines(), lines);
    QCOMPARE(log.seen, notifications);
    QCOMPARE(engine.countUpRunning(), running);
    QCOMPARE(engine.playlistState().currentIndex, toIndex(finalIndex));
    QCOMPARE(engine.countUpTime(), shown);
    // Rows that do not start may have noIndex as their final index, which must not be used to look
    // into the list of times.
    if (running)
        QCOMPARE(engine.targetTimeString(), times[finalIndex]);
}

void TestAuthoritativeTimerServer::pauseFreezesCountdownToTime()
{
    Rig rig(at(9, 0, 0));
    AuthoritativeTimerServer &engine = *rig.engine;
    StdoutCapture out;
    engine.startCountdownToTime();
    rig.wait(10);
    engine.pauseCountdownToTime();
    rig.wait(100);
    QCOMPARE(engine.countUpTime(), qint64(3590)); // frozen
    // A second pause leaves the state alone and prints a line of its own. The start at 9:01:50
    // then shows 3490, as the target stays at ten o'clock and time spent paused is lost, unlike in
    // the plain countdown.
    engine.pauseCountdownToTime();
    engine.startCountdownToTime();
    QCOMPARE(engine.countUpTime(), qint64(3490)); // the true remaining time at once
    QCOMPARE(out.lines(),
             (QStringList {QStringLiteral("▶️ Countdown to time started (playlist entry 1): "
                                          "10:00:00 - 3600 seconds remaining"),
                           QStringLiteral("⏸️ Countdown to time paused at 3590 seconds"),
                           QStringLiteral("⏸️ Countdown to time already paused"),
                           QStringLiteral("▶️ Countdown to time started (playlist entry 1): "
                                          "10:00:00 - 3490 seconds remaining")}));
}

void TestAuthoritativeTimerServer::resetCountdownToTimeReturnsToDefault()
{
    Rig rig(at(9, 0, 0));
    AuthoritativeTimerServer &engine = *rig.engine;
    const CountdownPlaylist p = playlist({"11:00:00", "12:00:00"}, 1);
    rig.quietly([&] {
        engine.setPlaylistState(p);
        engine.startCountdownToTime();
    });
    rig.wait(60);
    StdoutCapture out;
    // Goes back to the default ten o'clock, not to the playlist's current entry at twelve. The
    // playlist and its index are left untouched, as the comparison with p shows.
    engine.resetCountdownToTime();
    QCOMPARE(out.lines(),
             QStringList {QStringLiteral("🔄 Countdown to time reset to default: 10:00:00")});
    QVERIFY(!engine.countUpRunning());
    QCOMPARE(engine.countUpTime(), qint64(0));
    QCOMPARE(engine.countUpTarget(), std::optional<QDateTime>(at(10, 0, 0)));
    QCOMPARE(engine.targetTimeString(), QStringLiteral("10:00:00"));
    QCOMPARE(engine.playlistState(), p);
    rig.wait(60);
    QCOMPARE(engine.countUpTime(), qint64(0)); // stays until the next start or setting
}

void TestAuthoritativeTimerServer::playlistStepsAtEachZero_data()
{
    QTest::addColumn<QStringList>("times");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<QStringList>("notifications");
    QTest::addColumn<QString>("lastLine");
    QTest::addColumn<bool>("running");
    QTest::addColumn<int>("finalIndex");
    QTest::addColumn<qint64>("shown");

    // Starting at the first entry, three entries reach zero three times. The last zero either
    // completes the playlist, which removes the index and the target, or wraps to entry 0.
    const QStringList three {"10:00:00", "11:00:00", "12:00:00"};
    QTest::newRow("three entries complete")
        << three << false
        << QStringList {"PlaylistAdvanced:1", "PlaylistAdvanced:2", "PlaylistCompleted"}
        << "✅ Playlist completed" << false << noIndex << qint64(0);
    // The last step happens just after noon. Ten o'clock has passed by then, so the first entry
    // now means tomorrow's, 22 hours away.
    QTest::newRow("three entries loop")
        << three << true
        << QStringList {"PlaylistAdvanced:1", "PlaylistAdvanced:2", "PlaylistAdvanced:0"}
        << "🔁 Playlist looped to first entry: 10:00:00" << true << 0 << qint64(22 * 3600);
    QTest::newRow("one looping entry runs again a day later")
        << QStringList {"10:00:00"} << true << QStringList {"PlaylistAdvanced:0"}
        << "🔁 Playlist looped to first entry: 10:00:00" << true << 0 << qint64(24 * 3600);
}

void TestAuthoritativeTimerServer::playlistStepsAtEachZero()
{
    QFETCH(QStringList, times);
    QFETCH(bool, loop);
    QFETCH(QStringList, notifications);
    QFETCH(QString, lastLine);
    QFETCH(bool, running);
    QFETCH(int, finalIndex);
    QFETCH(qint64, shown);

    Rig rig(at(9, 0, 0));
    AuthoritativeTimerServer &engine = *rig.engine;
    rig.quietly([&] {
        engine.setPlaylistState(playlist(times, 0, loop));
        engine.startCountdownToTime();
    });
    NotificationLog log;
    StdoutCapture out;
    for (qsizetype i = 0; i < times.size(); ++i) {
        const QTime zero = QTime::fromString(times[i], Qt::ISODate);
        // Half a second before each entry's time, 1 is still shown and the index has not moved, so
        // the step cannot come early.
        rig.setNow(at(zero.hour() - 1, 59, 59, 500));
        engine.tick();
        QCOMPARE(engine.countUpTime(), qint64(1));
        QCOMPARE(engine.playlistState().currentIndex, std::optional<qint64>(i));
        // The ticker lands a little after the moment itself.
        rig.setNow(at(zero.hour(), 0, 0, 50));
        engine.tick();
        // One more tick after the step shows that a zero is handled once: a repeated step would
        // add a line and a notification to the lists compared below.
        rig.wait(0.1);
    }
    const QStringList lines = out.lines();
    QStringList expectedLines;
    for (qsizetype i = 1; i < times.size(); ++i) {
        // The first entry was started during setup, so the advance lines begin with entry 2. For
        // three times that gives entries 2 and 3, followed by the row's own last line.
        expectedLines
            << QStringLiteral("⏭️ Playlist advanced to entry %1: %2").arg(i + 1).arg(times[i]);
    }
    expectedLines << lastLine;
    QCOMPARE(lines, expectedLines);
    QCOMPARE(log.seen, notifications);
    QCOMPARE(engine.countUpRunning(), running);
    QCOMPARE(engine.playlistState().currentIndex, toIndex(finalIndex));
    QCOMPARE(engine.countUpTarget().has_value(), running);
    QCOMPARE(engine.countUpTime(), shown);
}

void TestAuthoritativeTimerServer::unreadableEntryAtZero_data()
{
    QTest::addColumn<QStringList>("times");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("finalIndex");

    // An unreadable entry is not skipped in favour of a later one. The index moves onto it, the
    // countdown stops with no target, and no notification is sent.
    QTest::newRow("next entry") << QStringList {"10:00:00", "bad"} << false
                                << "❌ Invalid time in playlist entry 2: bad" << 1;
    QTest::newRow("first entry on looping") << QStringList {"bad", "10:00:00"} << true
                                            << "❌ Invalid time in first playlist entry: bad" << 0;
}

void TestAuthoritativeTimerServer::unreadableEntryAtZero()
{
    QFETCH(QStringList, times);
    QFETCH(bool, loop);
    QFETCH(QString, line);
    QFETCH(int, finalIndex);

    Rig rig(at(9, 0, 0));
    AuthoritativeTimerServer &engine = *rig.engine;
    rig.quietly([&] {
        // Begins at whichever entry reads ten o'clock, so both rows reach zero at the same moment.
        // In the second row that is the last entry, and looping leads to the unreadable first one.
        engine.setPlaylistState(playlist(times, times.indexOf(QStringLiteral("10:00:00")), loop));
        engine.startCountdownToTime();
    });
    QVERIFY(engine.countUpRunning());
    NotificationLog log;
    StdoutCapture out;
    rig.setNow(at(10, 0, 0));
    engine.tick();
    QCOMPARE(out.lines(), QStringList {line});
    QCOMPARE(log.seen, QStringList {});
    QVERIFY(!engine.countUpRunning());
    QVERIFY(!engine.countUpTarget());
    QCOMPARE(engine.countUpTime(), qint64(0));
    QCOMPARE(engine.playlistState().currentIndex, toIndex(finalIndex));
}

void TestAuthoritativeTimerServer::nextPlaylistEntry_data()
{
    // The started column is both the expected return value and the expected running state
    // afterwards, as each row begins with the countdown stopped.
    QTest::addColumn<QStringList>("times");
    QTest::addColumn<int>("currentIndex");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<bool>("started");
    QTest::addColumn<int>("finalIndex");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("notifications");

    const QStringList three {"10:00:00", "11:00:00", "12:00:00"};
    QTest::newRow("no entries") << QStringList {} << noIndex << false << false << noIndex
                                << QStringList {} << QStringList {};
    QTest::newRow("no index") << three << noIndex << false << true << 0
                              << QStringList {"⏭️ Manually advanced to first entry: 10:00:00"}
                              << QStringList {"PlaylistAdvanced:0"};
    QTest::newRow("negative index counts as none")
        << three << -3 << false << true << 0
        << QStringList {"⏭️ Manually advanced to first entry: 10:00:00"}
        << QStringList {"PlaylistAdvanced:0"};
    QTest::newRow("first to second")
        << three << 0 << false << true << 1
        << QStringList {"⏭️ Manually advanced to entry 2: 11:00:00"}
        << QStringList {"PlaylistAdvanced:1"};
    QTest::newRow("last without loop does nothing")
        << three << 2 << false << false << 2 << QStringList {} << QStringList {};
    QTest::newRow("beyond the last without loop does nothing")
        << three << 7 << false << false << 7 << QStringList {} << QStringList {};
    // Wrapping by hand has a line of its own but sends the same notification as any other advance,
    // with index 0.
    QTest::newRow("last with loop") << three << 2 << true << true << 0
                                    << QStringList {"🔁 Manually looped to first entry: 10:00:00"}
                                    << QStringList {"PlaylistAdvanced:0"};
    // The index ends on the unreadable entry, as it does when a countdown reaches zero, but here
    // no line is printed; the false result is the sign that nothing started.
    QTest::newRow("unreadable next entry moves the index only")
        << QStringList {"10:00:00", "10:00"} << 0 << false << false << 1 << QStringList {}
        << QStringList {};
}

void TestAuthoritativeTimerServer::nextPlaylistEntry()
{
    QFETCH(QStringList, times);
    QFETCH(int, currentIndex);
    QFETCH(bool, loop);
    QFETCH(bool, started);
    QFETCH(int, finalIndex);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, notifications);

    Rig rig(at(9, 0, 0));
    AuthoritativeTimerServer &engine = *rig.engine;
    rig.quietly([&] { engine.setPlaylistState(playlist(times, currentIndex, loop)); });
    // Read after the playlist is in place, because setting it may already change the target: with
    // index 2 it is twelve o'clock by now.
    const QString targetBefore = engine.targetTimeString();
    NotificationLog log;
    StdoutCapture out;
    QCOMPARE(engine.nextPlaylistEntry(), started);
    QCOMPARE(out.lines(), lines);
    QCOMPARE(log.seen, notifications);
    QCOMPARE(engine.playlistState().currentIndex, toIndex(finalIndex));
    // Next starts the countdown to the new entry even though it was stopped.
    QCOMPARE(engine.countUpRunning(), started);
    if (started) {
        QCOMPARE(engine.targetTimeString(), times[finalIndex]);
        const int hour = QTime::fromString(times[finalIndex], Qt::ISODate).hour();
        // The clock stands at nine, so the entry at 11:00:00 shows 2 * 3600 = 7200 seconds.
        QCOMPARE(engine.countUpTime(), qint64(hour - 9) * 3600);
    } else {
        QCOMPARE(engine.targetTimeString(), targetBefore);
    }
}

void TestAuthoritativeTimerServer::setPlaylistState_data()
{
    QTest::addColumn<CountdownPlaylist>("playlist");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("target");
    QTest::addColumn<qint64>("shown");

    const QStringList three {"10:00:00", "11:00:00", "12:00:00"};
    // The entry's text equals the one the engine already holds, so no target line comes first. The
    // index in this line counts from 0, unlike the entry numbers in the start and advance lines.
    QTest::newRow("default playlist")
        << CountdownPlaylist::defaultPlaylist()
        << QStringList {"🔄 Playlist: 1 entries, current: 0 — Keynote Start"} << "10:00:00"
        << qint64(3600);
    QTest::newRow("no current entry")
        << playlist(three, noIndex) << QStringList {"🔄 Playlist: 3 entries, current: none"}
        << "10:00:00" << qint64(3600);
    QTest::newRow("index outside is printed, not used")
        << playlist(three, 5, false, {"A", "B", "C"})
        << QStringList {"🔄 Playlist: 3 entries, current: 5"} << "10:00:00" << qint64(3600);
    // The target line is printed before the playlist line, so the entry is applied before the
    // summary. With no label set, the summary ends after the index.
    QTest::newRow("current entry without label retargets")
        << playlist(three, 1, false, {"A", "-", "C"})
        << QStringList {"🎯 Countdown to time: 11:00:00", "🔄 Playlist: 3 entries, current: 1"}
        << "11:00:00" << qint64(7200);
    QTest::newRow("current entry with label")
        << playlist(three, 2, false, {"A", "B", "Closing"})
        << QStringList {"🎯 Countdown to time: 12:00:00",
                        "🔄 Playlist: 3 entries, current: 2 — Closing"}
        << "12:00:00" << qint64(10800);
    // The bad text becomes the target text while the 3600 seconds from ten o'clock stay, just as
    // when it is set directly. The playlist is stored all the same.
    QTest::newRow("unreadable current entry")
        << playlist({"10:00"}, 0, false, {"Doors"})
        << QStringList {"❌ Invalid time string: 10:00", "🔄 Playlist: 1 entries, current: 0 — Doors"}
        << "10:00" << qint64(3600);
}

void TestAuthoritativeTimerServer::setPlaylistState()
{
    QFETCH(CountdownPlaylist, playlist);
    QFETCH(QStringList, lines);
    QFETCH(QString, target);
    QFETCH(qint64, shown);

    Rig rig(at(9, 0, 0));
    AuthoritativeTimerServer &engine = *rig.engine;
    NotificationLog log;
    StdoutCapture out;
    engine.setPlaylistState(playlist);
    QCOMPARE(out.lines(), lines);
    // The playlist is kept exactly as given, an index of 5 among three entries included;
    // correcting the index is left to the next start.
    QCOMPARE(engine.playlistState(), playlist);
    QCOMPARE(engine.targetTimeString(), target);
    QCOMPARE(engine.countUpTime(), shown);
    // Setting a playlist sends no notification, even when its current entry changes the target.
    QCOMPARE(log.seen, QStringList {});
}

// Sets the zone before the application object and the tests exist. The UTC texts expected above
// hold for London time and would differ elsewhere.
BREVANT_LONDON_TEST_MAIN(TestAuthoritativeTimerServer)
#include "tst_AuthoritativeTimerServer.moc"
