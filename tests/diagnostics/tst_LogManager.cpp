/*
 * Checks which lines a log store keeps, refuses, trims, clears and exports. Each test that logs
 * builds a ManualClock and a LogManager reading it, moves the clock by hand, then calls settle()
 * so that queued work runs before the stored entries are read. Time therefore moves only when a
 * test says so, and limits such as 990 against 1000 ms can be tested exactly. The table-driven
 * tests take their rows from the function of the same name ending in _data.
 */
#include "diagnostics/LogManager.h"

#include <QtTest>

namespace {

// A clock the test moves by hand.
struct ManualClock
{
    // The export test expects this time of day literally, as 14:03:07.250, so changing it breaks
    // that test.
    QDateTime now = QDateTime(QDate(2024, 5, 6), QTime(14, 3, 7, 250));
    // The returned function holds a pointer to this object, so the ManualClock must stay in place
    // and outlive the manager. The tests declare the clock before the manager, which destroys them
    // in the right order.
    LogManager::Clock clock()
    {
        return [this] {
            return now;
        };
    }
    void advance(qint64 ms) { now = now.addMSecs(ms); }
};

// A null receiver means the queued calls of every object in this thread are delivered, and the
// MetaCall filter leaves other kinds of event alone. Without this step the tests would look at the
// store before the queued lines had arrived.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

QStringList messages(const LogManager &manager)
{
    QStringList result;
    for (const LogEntry &entry : manager.logs())
        result << entry.message;
    return result;
}

} // namespace

class TestLogManager : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void filtersSingleLines_data();
    void filtersSingleLines();
    void duplicateWindow_data();
    void duplicateWindow();
    void repeatingPattern_data();
    void repeatingPattern();
    void patternLapsesAfterQuietSpell();
    void seenSequenceIsSuppressedForThirtySeconds();
    void keepsAtMostTheLimit();
    void pausedLinesLeaveNoTrace();
    void clearRemovesOnlyWhatCameBefore();
    void exportTextJoinsFormattedLines();
    void timestampsUseLatinDigits();
    void countsFollowTrimsAndClears();
};

void TestLogManager::filtersSingleLines_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<LogLevel>("level");
    QTest::addColumn<QString>("stored"); // empty: refused

    QTest::newRow("plain") << "✅ Saved show" << LogLevel::info << "✅ Saved show";
    QTest::newRow("trimmed") << "  \t x \n" << LogLevel::info << "x";
    QTest::newRow("blank") << " \n\t " << LogLevel::info << "";
    QTest::newRow("noise in capitals") << "NSViewBridgeError 12" << LogLevel::info << "";
    // The row text has other capitals than a log source might use, and it starts with a sign, so
    // the noise match must ignore case and may not be tied to the start of the line.
    QTest::newRow("timer noise any case")
        << "🕐 Timer Server Synchronized at 10:00" << LogLevel::debug << "";
    // "async" contains "sync", so ignored words match as plain substrings and not as whole words.
    QTest::newRow("ignored word inside longer one")
        << "async worker started" << LogLevel::info << "";
    QTest::newRow("ignored Sync") << "Sync done" << LogLevel::info << "";
    QTest::newRow("ignored LOADED") << "📂 LOADED show" << LogLevel::info << "";
    QTest::newRow("ignored warning") << "⚠️ cue stack has gaps" << LogLevel::warning << "";
    // The word "cue stack" refuses the warning row above but not this line: ignored words do not
    // apply at error level. The connection reset row below shows that the noise list still does.
    QTest::newRow("error with cue stacks kept")
        << "❌ Failed to load cue stacks" << LogLevel::error << "❌ Failed to load cue stacks";
    QTest::newRow("error with loaded kept") << "❌ Could not be loaded: bad JSON" << LogLevel::error
                                            << "❌ Could not be loaded: bad JSON";
    QTest::newRow("noise even for errors")
        << "error: connection reset by peer" << LogLevel::error << "";
}

void TestLogManager::filtersSingleLines()
{
    QFETCH(QString, message);
    QFETCH(LogLevel, level);
    QFETCH(QString, stored);
    ManualClock clock;
    LogManager manager(clock.clock());
    manager.log(message, level);
    settle();
    // An empty expected text means the line must be refused, so there is no first entry to look
    // at.
    if (stored.isEmpty()) {
        QVERIFY(manager.logs().isEmpty());
        return;
    }
    QCOMPARE(manager.logs().size(), 1);
    QCOMPARE(manager.logs().first().message, stored);
    QCOMPARE(manager.logs().first().level, level);
}

void TestLogManager::duplicateWindow_data()
{
    QTest::addColumn<QList<qint64>>("offsets"); // ms after the first line, same text each time
    QTest::addColumn<int>("entries");
    QTest::newRow("0.99 s apart") << QList<qint64> {0, 990} << 1;
    QTest::newRow("exactly 1 s apart") << QList<qint64> {0, 1000} << 2;
    // The second is counted from the last accepted line, not from the last refused one. Lines at
    // 0, 1000, 2000 and 3000 ms are stored and those at 500, 1500 and 2500 are refused, which
    // gives 4; if refusals restarted the window, only the first would remain.
    QTest::newRow("every 0.5 s for 3 s")
        << QList<qint64> {0, 500, 1000, 1500, 2000, 2500, 3000} << 4;
}

void TestLogManager::duplicateWindow()
{
    QFETCH(QList<qint64>, offsets);
    QFETCH(int, entries);
    ManualClock clock;
    const QDateTime start = clock.now;
    LogManager manager(clock.clock());
    for (qint64 offset : offsets) {
        // Offsets are absolute, so each is added to the saved start and not to the moved clock.
        clock.now = start.addMSecs(offset);
        manager.log(QStringLiteral("🎯 Target reached"), LogLevel::info);
    }
    settle();
    QCOMPARE(manager.logs().size(), entries);
}

void TestLogManager::repeatingPattern_data()
{
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<bool>("nextRefused");
    const QStringList five {"a1", "b1", "c1", "d1", "e1"};
    // The last five lines equal the five before them, so whatever comes next is refused, even a
    // text not seen before.
    QTest::newRow("five repeat") << (five + five) << true;
    QTest::newRow("last differs") << (five + QStringList {"a1", "b1", "c1", "d1", "f1"}) << false;
    // Six lines hold a pair three times over, but the check needs at least ten lines of history.
    QTest::newRow("under ten lines") << QStringList {"a1", "b1", "a1", "b1", "a1", "b1"} << false;
    QStringList ten;
    for (int i = 0; i < 10; ++i)
        ten << QStringLiteral("t%1").arg(i);
    QTest::newRow("ten repeat") << (ten + ten) << true;
}

void TestLogManager::repeatingPattern()
{
    QFETCH(QStringList, history);
    QFETCH(bool, nextRefused);
    ManualClock clock;
    LogManager manager(clock.clock());
    for (const QString &line : history) {
        clock.advance(10);
        manager.log(line, LogLevel::info);
    }
    clock.advance(10);
    manager.log(QStringLiteral("something new"), LogLevel::info);
    settle();
    QCOMPARE(messages(manager).contains(QStringLiteral("something new")), !nextRefused);
}

void TestLogManager::patternLapsesAfterQuietSpell()
{
    ManualClock clock;
    LogManager manager(clock.clock());
    const QStringList five {"a1", "b1", "c1", "d1", "e1"};
    for (const QString &line : five + five) {
        clock.advance(10);
        manager.log(line, LogLevel::info);
    }
    // The quiet spell is measured from the tenth line, the last one accepted. The refused line at
    // 4990 ms must not extend it, or the line at 5000 ms would be refused as well.
    const QDateTime lastAccepted = clock.now;
    clock.now = lastAccepted.addMSecs(4990);
    manager.log(QStringLiteral("still within the pattern window"), LogLevel::info);
    clock.now = lastAccepted.addMSecs(5000);
    manager.log(QStringLiteral("after the pattern lapsed"), LogLevel::info);
    clock.advance(10);
    // The last five lines are now b1, c1, d1, e1 and the new text, against b1, c1, d1, e1 and a1
    // before them, so the history no longer ends in a repeat.
    manager.log(QStringLiteral("and the next one"), LogLevel::info);
    settle();
    const QStringList kept = messages(manager);
    // Ten pattern lines plus the two accepted after the lapse; mid(10) below skips the first ten.
    QCOMPARE(kept.size(), 12);
    QVERIFY(!kept.contains(QStringLiteral("still within the pattern window")));
    QCOMPARE(kept.mid(10), (QStringList {"after the pattern lapsed", "and the next one"}));
}

void TestLogManager::seenSequenceIsSuppressedForThirtySeconds()
{
    ManualClock clock;
    LogManager manager(clock.clock());
    QStringList ten;
    for (int i = 0; i < 10; ++i)
        ten << QStringLiteral("step %1").arg(i);
    const auto logAll = [&](const QStringList &lines) {
        for (const QString &line : lines) {
            clock.advance(10);
            manager.log(line, LogLevel::info);
        }
    };
    logAll(ten);
    // logAll moves the clock by 10 ms before it logs, so this is the moment at which "between"
    // will be logged.
    const QDateTime windowFirstSeen = clock.now.addMSecs(10);
    logAll({QStringLiteral("between")}); // records the window of the ten steps
    logAll(ten); // the history ends with the same ten again
    settle();
    // All 10 + 1 + 10 lines are stored: "between" keeps the last ten from directly following the
    // same ten, so the repeat rule does not fire here.
    QCOMPARE(manager.logs().size(), 21);

    // The last line is by now 29890 ms old, far beyond the 5 s of the repeat rule, so only the 30
    // s memory of the window can refuse this text.
    clock.now = windowFirstSeen.addMSecs(29990);
    manager.log(QStringLiteral("refused while the window is fresh"), LogLevel::info);
    clock.now = windowFirstSeen.addMSecs(30000);
    manager.log(QStringLiteral("accepted once it is 30 s old"), LogLevel::info);
    settle();
    const QStringList kept = messages(manager);
    QVERIFY(!kept.contains(QStringLiteral("refused while the window is fresh")));
    QCOMPARE(kept.last(), QStringLiteral("accepted once it is 30 s old"));
}

void TestLogManager::keepsAtMostTheLimit()
{
    ManualClock clock;
    LogManager manager(clock.clock());
    // The spy must exist before the first line is logged, since it counts only signals sent after
    // its creation.
    QSignalSpy removed(&manager, &LogManager::entriesRemoved);
    for (int i = 0; i <= LogManager::defaultLogLimit; ++i) {
        clock.advance(1);
        manager.log(QStringLiteral("line %1").arg(i), LogLevel::info);
        // Queued lines are delivered at i = 0, 500, 1000, 1500 and 2000, so the store fills in
        // stages and passes its limit only in the last one.
        if (i % 500 == 0)
            settle();
    }
    settle();
    QCOMPARE(manager.logs().size(), LogManager::defaultLogLimit);
    QCOMPARE(manager.logs().first().message, QStringLiteral("line 1"));
    QCOMPARE(manager.logs().last().message, QStringLiteral("line 2000"));
    QCOMPARE(manager.firstIndex(), 1);
    QCOMPARE(removed.size(), 1);
}

void TestLogManager::pausedLinesLeaveNoTrace()
{
    ManualClock clock;
    LogManager manager(clock.clock());
    QSignalSpy paused(&manager, &LogManager::isPausedChanged);
    manager.log(QStringLiteral("💾 Saved"), LogLevel::info);
    manager.setPaused(true);
    // Setting the same value again must not send a second signal.
    manager.setPaused(true);
    QCOMPARE(paused.size(), 1);
    clock.advance(200);
    manager.log(QStringLiteral("lost while paused"), LogLevel::info);
    manager.setPaused(false);
    clock.advance(300);
    // Still compared with the last line accepted before the pause.
    manager.log(QStringLiteral("💾 Saved"), LogLevel::info);
    // The clock is now 1100 ms past the first line. The repeat at 500 ms was refused and did not
    // restart the window, so this one is stored as the second entry.
    clock.advance(600);
    manager.log(QStringLiteral("💾 Saved"), LogLevel::info);
    settle();
    QCOMPARE(messages(manager), (QStringList {"💾 Saved", "💾 Saved"}));
}

void TestLogManager::clearRemovesOnlyWhatCameBefore()
{
    ManualClock clock;
    LogManager manager(clock.clock());
    manager.log(QStringLiteral("kept one"), LogLevel::info);
    settle();
    manager.log(QStringLiteral("queued before clear"), LogLevel::info);
    // The clear waits its turn behind the lines already queued. It therefore removes the stored
    // line and the one still waiting, but not the one logged after it.
    manager.clearLogs();
    clock.advance(10);
    manager.log(QStringLiteral("queued after clear"), LogLevel::warning);
    QCOMPARE(manager.logs().size(), 1); // the clear takes effect on a later turn
    settle();
    QCOMPARE(messages(manager), QStringList {"queued after clear"});
    // The duplicate state survives the clear.
    clock.advance(10);
    manager.log(QStringLiteral("queued after clear"), LogLevel::warning);
    settle();
    QCOMPARE(manager.logs().size(), 1);
}

void TestLogManager::exportTextJoinsFormattedLines()
{
    ManualClock clock;
    LogManager manager(clock.clock());
    QCOMPARE(manager.exportText(), QString());
    manager.log(QStringLiteral("first"), LogLevel::info);
    clock.advance(1);
    manager.log(QStringLiteral("second"), LogLevel::warning);
    clock.advance(1);
    manager.log(QStringLiteral("third"), LogLevel::error);
    settle();
    const QString text = manager.exportText();
    // Three lines give two line feeds: they separate the lines, and none follows the last.
    QCOMPARE(text.count(QLatin1Char('\n')), 2);
    QCOMPARE(
        text,
        QStringLiteral("[14:03:07.250] \u2139\uFE0F first\n[14:03:07.251] \u26A0\uFE0F second\n"
                       "[14:03:07.252] \u274C third"));
}

void TestLogManager::timestampsUseLatinDigits()
{
    // A default-constructed QLocale is a copy of the current default, kept here so that it can be
    // put back.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    const QDateTime at(QDate(2024, 1, 2), QTime(14, 3, 7, 250));
    const LogEntry entry = LogEntry::make(QStringLiteral("m"), LogLevel::debug, at);
    // The default is restored before the checks because a failing QCOMPARE leaves the function at
    // once, and the Arabic locale would then carry over into later tests. The entry was made while
    // that locale, which writes its own digits, was in force.
    QLocale::setDefault(saved);
    QCOMPARE(entry.formattedTimestamp, QStringLiteral("14:03:07.250"));
    QCOMPARE(entry.formattedLine(), QStringLiteral("[14:03:07.250] \U0001F50D m"));
    QVERIFY(!entry.id.isNull());
}

void TestLogManager::countsFollowTrimsAndClears()
{
    ManualClock clock;
    LogManager manager(clock.clock());
    // Of 2010 lines the first ten are errors, and those are exactly the ones trimmed, so the error
    // count must fall back to 0.
    for (int i = 0; i < LogManager::defaultLogLimit + 10; ++i) {
        clock.advance(1);
        manager.log(QStringLiteral("n%1").arg(i), i < 10 ? LogLevel::error : LogLevel::info);
    }
    // Canonically equivalent texts are one line for the duplicate test.
    clock.advance(1);
    manager.log(QStringLiteral("caf\u00E9"), LogLevel::warning);
    // The accent is one code point in the first text and a letter plus a combining mark in this
    // one. The clock has not moved, so the second is refused as a duplicate and the warning count
    // stays at 1.
    manager.log(QStringLiteral("cafe\u0301"), LogLevel::warning);
    settle();
    QCOMPARE(manager.logs().size(), LogManager::defaultLogLimit);
    QCOMPARE(manager.count(LogLevel::error), 0);
    QCOMPARE(manager.count(LogLevel::warning), 1);
    // The one stored warning pushed out one more info line, which leaves 1999.
    QCOMPARE(manager.count(LogLevel::info), LogManager::defaultLogLimit - 1);
    manager.clearLogs();
    settle();
    QCOMPARE(manager.count(LogLevel::info), 0);
    QVERIFY(manager.logs().isEmpty());
}

QTEST_GUILESS_MAIN(TestLogManager)
#include "tst_LogManager.moc"
