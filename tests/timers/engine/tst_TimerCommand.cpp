/*
 * Checks how a TimerCommand travels from JSON to the timer engine. One group of tests encodes and
 * decodes commands and names the error for bad input. Another passes commands to the handle method
 * of an AuthoritativeTimerServer, and compares the lines it prints and the state it ends in. The
 * engine gets its time from a lambda, so expected times are exact. The expected texts assume the
 * London time zone.
 */
#include "timers/engine/AuthoritativeTimerServer.h"
#include "timers/engine/TimerCommand.h"

#include "LondonTestMain.h"
#include "StdoutCapture.h"

#include <QJsonDocument>
#include <memory>

// The test tables store their cells by meta type, so a TimerCommand column needs this declaration.
Q_DECLARE_METATYPE(TimerCommand)

namespace {

// QJsonObject keeps its keys sorted and the compact format adds no spaces, so one object gives one
// text. Expected texts must therefore list their keys alphabetically, whatever order the fields
// were set in.
QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Text that is not valid JSON comes out as an empty object here, so a typing slip in a row shows
// up as a missing action and not as a parse error.
QJsonObject parse(const QString &json)
{
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

// Sets just the action and leaves the optional fields unset. Rows that need more fill in the
// fields afterwards.
TimerCommand command(const QString &action)
{
    return TimerCommand {action};
}

} // namespace

class TestTimerCommand : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs a slot with its rows by name: the _data slot runs first and fills the table.
    // Rename both together, or the test loses its rows.
    void encodes_data();
    void encodes();
    void decodes_data();
    void decodes();
    void decodingFails_data();
    void decodingFails();
    void handleRunsTheNamedAction_data();
    void handleRunsTheNamedAction();
    void newDocumentSequenceStopsEverything();
};

void TestTimerCommand::encodes_data()
{
    QTest::addColumn<TimerCommand>("command");
    QTest::addColumn<QString>("json");

    QTest::newRow("start has only its action") << command("start") << R"({"action":"start"})";
    TimerCommand adjust = command("adjust");
    adjust.adjustment = -60;
    QTest::newRow("adjust") << adjust << R"({"action":"adjust","adjustment":-60})";
    // A zero is a value and must be written: countUpTime 0 appears in the text, while an unset
    // field leaves no key at all, as in the row for start.
    TimerCommand all = command("setCountdownToTime");
    all.countdownTime = 90;
    all.countUpTime = 0;
    all.adjustment = 60;
    all.targetTimeString = QStringLiteral("10:00:00");
    QTest::newRow("every field")
        << all
        << R"({"action":"setCountdownToTime","adjustment":60,"countUpTime":0,"countdownTime":90,"targetTimeString":"10:00:00"})";
    // A double holds 53 bits of precision, so this number would be rounded if it passed through
    // one on its way to the text.
    TimerCommand big = command("setCountdownTime");
    big.countdownTime = std::numeric_limits<qint64>::min() + 1;
    QTest::newRow("64-bit seconds")
        << big << R"({"action":"setCountdownTime","countdownTime":-9223372036854775807})";
}

void TestTimerCommand::encodes()
{
    QFETCH(TimerCommand, command);
    QFETCH(QString, json);
    QCOMPARE(compact(command.toJson()), json);
    // The way back has to give an equal command, so a field that is written but not read, or the
    // reverse, fails here.
    const auto back = TimerCommand::fromJson(command.toJson());
    QVERIFY(back.ok());
    QVERIFY(back.value() == command);
}

void TestTimerCommand::decodes_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<TimerCommand>("command");

    QTest::newRow("action only") << R"({"action":"pause"})" << command("pause");
    TimerCommand adjust = command("adjust");
    adjust.adjustment = 60;
    QTest::newRow("unknown keys ignored")
        << R"({"action":"adjust","adjustment":60,"extra":[1]})" << adjust;
    // Null counts as unset for an optional field. The action is required, so null there is a wrong
    // type instead, as decodingFails_data lists.
    QTest::newRow("null optional is none")
        << R"({"action":"adjust","adjustment":null})" << command("adjust");
    // The number's value decides and not its spelling: 120.0 is whole and becomes 120, while 1.5
    // is refused in the failing rows.
    TimerCommand whole = command("setCountdownTime");
    whole.countdownTime = 120;
    QTest::newRow("whole number written with a fraction part")
        << R"({"action":"setCountdownTime","countdownTime":120.0})" << whole;
    TimerCommand target = command("setCountdownToTime");
    target.targetTimeString = QStringLiteral("");
    QTest::newRow("empty time text is a value")
        << R"({"action":"setCountdownToTime","targetTimeString":""})" << target;
    // Decoding doesn't check the action against the known names. An unknown name is reported
    // later, when the engine handles the command.
    QTest::newRow("unknown action still decodes") << R"({"action":"Start"})" << command("Start");
}

void TestTimerCommand::decodes()
{
    QFETCH(QString, json);
    QFETCH(TimerCommand, command);
    const auto result = TimerCommand::fromJson(parse(json));
    // The error is asked for only when there is one. A failed check also leaves the function, so
    // value() below is reached only with a decoded command.
    QVERIFY2(result.ok(), result.ok() ? "" : qPrintable(result.error().description()));
    QVERIFY(result.value() == command);
}

void TestTimerCommand::decodingFails_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("key");

    // The kinds go into the table as plain int, which needs no meta type declaration of its own.
    const int missing = int(TimerCommandDecodingError::Kind::MissingKey);
    const int wrong = int(TimerCommandDecodingError::Kind::WrongType);
    QTest::newRow("no action") << R"({"adjustment":60})" << missing << "action";
    QTest::newRow("empty object") << R"({})" << missing << "action";
    QTest::newRow("action not text") << R"({"action":1})" << wrong << "action";
    QTest::newRow("action null") << R"({"action":null})" << wrong << "action";
    QTest::newRow("adjustment as text")
        << R"({"action":"adjust","adjustment":"60"})" << wrong << "adjustment";
    QTest::newRow("fractional seconds")
        << R"({"action":"adjust","adjustment":1.5})" << wrong << "adjustment";
    // The largest 64-bit value is about 9.2e18, so 1e30 has to be refused and not clamped or
    // wrapped.
    QTest::newRow("beyond 64 bits")
        << R"({"action":"setCountdownTime","countdownTime":1e30})" << wrong << "countdownTime";
    // A flag is not a number: true must not turn into 1.
    QTest::newRow("count-up as flag")
        << R"({"action":"start","countUpTime":true})" << wrong << "countUpTime";
    QTest::newRow("time as number") << R"({"action":"setCountdownToTime","targetTimeString":10})"
                                    << wrong << "targetTimeString";
}

void TestTimerCommand::decodingFails()
{
    QFETCH(QString, json);
    QFETCH(int, kind);
    QFETCH(QString, key);
    const auto result = TimerCommand::fromJson(parse(json));
    QVERIFY(!result.ok());
    QCOMPARE(int(result.error().kind), kind);
    QCOMPARE(result.error().key, key);
    // The readable text has to name the key as well, so that whoever reads the message can find
    // the bad field.
    QVERIFY(result.error().description().contains(key));
}

// Each row gives a command, the exact lines printed, and the state afterwards: seconds left, the
// value a reset returns to, whether the countdown runs, and the target time.
void TestTimerCommand::handleRunsTheNamedAction_data()
{
    QTest::addColumn<TimerCommand>("command");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<qint64>("countdown");
    QTest::addColumn<qint64>("resetValue");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("target");

    // Every row starts with the countdown stopped at 120 and the default target 10:00:00.
    QTest::newRow("capital letter is unknown")
        << command("Start") << QStringList {"❌ Unknown timer command: Start"} << qint64(120)
        << qint64(120) << false << "10:00:00";
    QTest::newRow("empty action is unknown")
        << command("") << QStringList {"❌ Unknown timer command: "} << qint64(120) << qint64(120)
        << false << "10:00:00";
    // The clock stands at 09:00 London summer time, which is 08:00 UTC. Adding 120 seconds gives
    // the printed target of 08:02:00 +0000.
    QTest::newRow("start") << command("start")
                           << QStringList {"▶️ Countdown timer started: 120 seconds, target: "
                                           "2024-06-12 08:02:00 +0000"}
                           << qint64(120) << qint64(120) << true << "10:00:00";
    QTest::newRow("pause") << command("pause") << QStringList {"⏸️ Countdown timer paused"}
                           << qint64(120) << qint64(120) << false << "10:00:00";
    QTest::newRow("reset") << command("reset") << QStringList {"🔄 Countdown timer reset to 120s"}
                           << qint64(120) << qint64(120) << false << "10:00:00";
    // Unlike reset, which goes back to 120, clear also sets the reset value to 0.
    QTest::newRow("clear") << command("clear") << QStringList {"🔄 Countdown timer reset to 0s"}
                           << qint64(0) << qint64(0) << false << "10:00:00";
    QTest::newRow("adjust without a value does nothing")
        << command("adjust") << QStringList {} << qint64(120) << qint64(120) << false << "10:00:00";
    // The other two fields are decoys. The countdown goes from 120 to 60 by the adjustment alone,
    // the reset value stays at 120, and the target does not move.
    TimerCommand adjust = command("adjust");
    adjust.adjustment = -60;
    adjust.countdownTime = 5;
    adjust.targetTimeString = QStringLiteral("11:00:00");
    QTest::newRow("adjust uses only its value")
        << adjust << QStringList {"➕➖ Countdown adjusted by -60 seconds to 60"} << qint64(60)
        << qint64(120) << false << "10:00:00";
    QTest::newRow("set countdown without a value does nothing")
        << command("setCountdownTime") << QStringList {} << qint64(120) << qint64(120) << false
        << "10:00:00";
    // Zero is a real value and sets both numbers to 0, while the row above, with no value, changes
    // nothing. Neither prints a line.
    TimerCommand setZero = command("setCountdownTime");
    setZero.countdownTime = 0;
    QTest::newRow("set countdown to zero")
        << setZero << QStringList {} << qint64(0) << qint64(0) << false << "10:00:00";
    TimerCommand setTime = command("setCountdownToTime");
    setTime.targetTimeString = QStringLiteral("11:30:00");
    setTime.adjustment = 60;
    QTest::newRow("set countdown to time")
        << setTime << QStringList {"🎯 Countdown to time: 11:30:00"} << qint64(120) << qint64(120)
        << false << "11:30:00";
    QTest::newRow("set countdown to time without a text does nothing")
        << command("setCountdownToTime") << QStringList {} << qint64(120) << qint64(120) << false
        << "10:00:00";
    // From 09:00 to the target at 10:00 is 3600 seconds. The running column stays false because it
    // follows the plain countdown, which this action doesn't start.
    QTest::newRow("start countdown to time")
        << command("startCountdownToTime")
        << QStringList {"▶️ Countdown to time started (playlist entry 1): 10:00:00 - 3600 "
                        "seconds "
                        "remaining"}
        << qint64(120) << qint64(120) << false << "10:00:00";
    // Nothing is running in this row, and the engine still answers with a line.
    QTest::newRow("pause countdown to time")
        << command("pauseCountdownToTime")
        << QStringList {"⏸️ Countdown to time already paused"} << qint64(120) << qint64(120)
        << false << "10:00:00";
    QTest::newRow("reset countdown to time is accepted")
        << command("resetCountdownToTime")
        << QStringList {"🔄 Countdown to time reset to default: 10:00:00"} << qint64(120)
        << qint64(120) << false << "10:00:00";
    QTest::newRow("next entry on a one-entry playlist")
        << command("nextPlaylistEntry") << QStringList {} << qint64(120) << qint64(120) << false
        << "10:00:00";
}

void TestTimerCommand::handleRunsTheNamedAction()
{
    QFETCH(TimerCommand, command);
    QFETCH(QStringList, lines);
    QFETCH(qint64, countdown);
    QFETCH(qint64, resetValue);
    QFETCH(bool, running);
    QFETCH(QString, target);

    // Declared before the engine because the engine's clock refers to it, so it has to live
    // longer.
    const QDateTime now(QDate(2024, 6, 12), QTime(9, 0, 0), Qt::LocalTime);
    std::unique_ptr<AuthoritativeTimerServer> engine;
    {
        // Swallows what the engine prints while it is set up. The inner block ends this capture
        // before the next one begins, so the lines compared below come from handle alone.
        StdoutCapture quiet;
        engine = std::make_unique<AuthoritativeTimerServer>(false, [&] { return now; });
        engine->setCountdownTime(120);
    }
    StdoutCapture out;
    engine->handle(command);
    QCOMPARE(out.lines(), lines);
    QCOMPARE(engine->countdownTime(), countdown);
    QCOMPARE(engine->lastStartTime(), resetValue);
    QCOMPARE(engine->countdownRunning(), running);
    QCOMPARE(engine->targetTimeString(), target);
}

// Starts both timers, then sends the three actions that have to bring everything to rest. One
// capture covers the whole run.
void TestTimerCommand::newDocumentSequenceStopsEverything()
{
    QDateTime now(QDate(2024, 6, 12), QTime(9, 0, 0), Qt::LocalTime);
    StdoutCapture out;
    AuthoritativeTimerServer engine(false, [&] { return now; });
    engine.setCountdownTime(300);
    engine.startCountdown();
    engine.startCountdownToTime();
    // The clock lambda holds a reference to now, so the engine sees the ten seconds on its next
    // tick.
    now = now.addSecs(10);
    engine.tick();
    for (const char *action : {"pause", "clear", "pauseCountdownToTime"})
        engine.handle(command(QString::fromLatin1(action)));
    QVERIFY(!engine.countdownRunning());
    QVERIFY(!engine.countUpRunning());
    QCOMPARE(engine.countdownTime(), qint64(0));
    QCOMPARE(engine.lastStartTime(), qint64(0));
    // The time left to the target is read from countUpTime: 3600 seconds at the start less the ten
    // that passed. Pausing keeps that value, while clear has emptied the plain countdown.
    QCOMPARE(engine.countUpTime(), qint64(3590));
    // The capture also holds the lines from the setup and the starts, so just the last three are
    // compared, in the order the actions were sent.
    const QStringList lines = out.lines();
    QCOMPARE(lines.mid(lines.size() - 3),
             (QStringList {"⏸️ Countdown timer paused", "🔄 Countdown timer reset to 0s",
                           "⏸️ Countdown to time paused at 3590 seconds"}));
}

BREVANT_LONDON_TEST_MAIN(TestTimerCommand)
#include "tst_TimerCommand.moc"
