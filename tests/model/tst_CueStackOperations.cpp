/*
 * Checks the operations on a cue stack that other actions build on: recording and restoring
 * versions, carrying cue positions over a change of the cue list, naming jump targets, and finding
 * the next or previous cue that is not struck through. Small helpers build the stacks, and most
 * tests compare whole values so that unwanted side effects show. Cue ids tie the parts together:
 * position remapping and jump names follow the id, not the text or the place in the list. The
 * version tests pass in their times, while the labels also need the locale and time zone set
 * before the first test.
 */
#include "model/CueStack.h"
#include "model/StackRestoreRequest.h"

#include <QtTest>
#include <ctime>

namespace {

const QDateTime monday(QDate(2025, 6, 2), QTime(9, 0), QTimeZone::utc());

// The tests rely on each cue built here having an id of its own, even when the texts are equal.
Cue cue(const QString &text, bool struck = false)
{
    Cue c;
    c.values = {text};
    c.isStruckThrough = struck;
    return c;
}

QList<Cue> cuesFromPattern(const QString &pattern)
{
    // "p" a plain cue, "s" a struck-through one.
    QList<Cue> cues;
    for (const QChar c : pattern)
        cues.append(cue(QString(c), c == QLatin1Char('s')));
    return cues;
}

// The cue texts are the numbers from 0 up, so two stacks of the same size look alike but differ in
// their cue ids.
CueStack stackWithCues(int count)
{
    CueStack stack;
    stack.name = QStringLiteral("Main");
    Column column;
    column.name = QStringLiteral("Description");
    stack.columns = {column};
    for (int i = 0; i < count; ++i)
        stack.cues.append(cue(QString::number(i)));
    return stack;
}

// A missing history and an empty one both give an empty list here. Tests that must tell them apart
// look at updateHistory itself.
QStringList labels(const CueStack &stack)
{
    QStringList result;
    for (const StackSnapshot &version : stack.updateHistory.value_or(QList<StackSnapshot>()))
        result.append(version.label);
    return result;
}

} // namespace

// Qt Test runs initTestCase first, and calls a slot ending in _data before the test of the same
// name to fill its table.
class TestCueStackOperations : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Version labels name dates in the user's locale and zone; fix both.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The C library may keep the zone it has already read, so tzset must follow the change of
        // TZ.
        qputenv("TZ", "UTC");
        tzset();
    }
    void recordingKeepsTheNewestFive_data();
    void recordingKeepsTheNewestFive();
    void recordingCopiesTheStack();
    void restoringPutsTheVersionInPlace();
    void restoringAnUnknownVersionChangesNothing();
    void remappingPositions_data();
    void remappingPositions();
    void settingJumpNames();
    void readingJumpNames();
    void nextCue_data();
    void nextCue();
    void previousCue_data();
    void previousCue();
};

void TestCueStackOperations::recordingKeepsTheNewestFive_data()
{
    QTest::addColumn<int>("before"); // -1: no history at all
    QTest::addColumn<QStringList>("after");

    QTest::newRow("no history") << -1 << QStringList {"new"};
    QTest::newRow("empty history") << 0 << QStringList {"new"};
    QTest::newRow("four kept") << 4 << QStringList {"v0", "v1", "v2", "v3", "new"};
    QTest::newRow("sixth drops the oldest") << 5 << QStringList {"v1", "v2", "v3", "v4", "new"};
    // Nine versions must shrink to five in one call, so v0 to v3 all go. Dropping just one version
    // per recording would leave eight.
    QTest::newRow("file with eight") << 8 << QStringList {"v4", "v5", "v6", "v7", "new"};
}

void TestCueStackOperations::recordingKeepsTheNewestFive()
{
    QFETCH(int, before);
    QFETCH(QStringList, after);

    CueStack stack = stackWithCues(2);
    if (before >= 0) {
        stack.updateHistory = QList<StackSnapshot>();
        // The versions are appended directly, which bypasses the limit in recordSnapshot and
        // allows a history longer than five.
        for (int i = 0; i < before; ++i) {
            StackSnapshot version;
            version.label = QStringLiteral("v%1").arg(i);
            stack.updateHistory->append(version);
        }
    }
    stack.recordSnapshot(QStringLiteral("new"), monday);
    QCOMPARE(labels(stack), after);
}

void TestCueStackOperations::recordingCopiesTheStack()
{
    CueStack stack = stackWithCues(3);
    stack.sourcePlan = SourcePlan();
    stack.sourcePlan->documents = {QStringLiteral("Run of show")};
    stack.recordSnapshot(QStringLiteral("first"), monday);
    // The stack changes after the first recording. A version that shared its data with the stack
    // would now show two cues and no source plan.
    stack.cues.removeFirst();
    stack.sourcePlan.reset();
    stack.recordSnapshot(QStringLiteral("second"), monday.addSecs(60));

    const StackSnapshot &first = stack.updateHistory->at(0);
    const StackSnapshot &second = stack.updateHistory->at(1);
    QCOMPARE(first.cues.size(), 3);
    QCOMPARE(first.columns, stack.columns);
    QCOMPARE(first.sourcePlan->documents, QStringList {"Run of show"});
    QCOMPARE(first.date, monday);
    QCOMPARE(second.cues, stack.cues);
    QVERIFY(!second.sourcePlan);
    QVERIFY(first.id != second.id);
}

void TestCueStackOperations::restoringPutsTheVersionInPlace()
{
    CueStack stack = stackWithCues(4);
    stack.jumpNames = QMap<QString, QString> {{uuidText(stack.cues.at(3).id), "Finale"}};
    // The loop fills the history to its limit. v0 holds four cues, v1 three, v2 two and v3 one; v4
    // holds the lone "x" that replaced the last one. The cue named "Finale" is therefore in v0
    // only.
    for (int i = 0; i < 5; ++i) {
        stack.recordSnapshot(QStringLiteral("v%1").arg(i), monday.addDays(i));
        stack.cues.removeLast(); // each version holds one cue more than the next
        if (stack.cues.isEmpty())
            stack.cues.append(cue("x"));
    }
    const CueStack before = stack;
    // This must be a copy: restoring changes the history list, and a reference into it could be
    // left dangling.
    const StackSnapshot chosen = stack.updateHistory->at(1);
    const QDateTime now = monday.addDays(10);

    // The history is full here, yet v0 must survive. The chosen v1 therefore has to leave the list
    // before the replaced state is recorded; otherwise that entry would be the sixth and push v0
    // out.
    QVERIFY(stack.restoreVersion(chosen.id, now));
    QCOMPARE(stack.cues, chosen.cues);
    QCOMPARE(stack.columns, chosen.columns);
    QCOMPARE(stack.sourcePlan, chosen.sourcePlan);
    QCOMPARE(stack.id, before.id);
    QCOMPARE(stack.name, before.name);
    // The jump name of a cue that the restored version lacks stays in the map.
    QCOMPARE(stack.jumpNames, before.jumpNames);

    // The chosen version is from Tuesday 3 June 2025, 09:00 UTC (locale and zone fixed above).
    QCOMPARE(labels(stack),
             (QStringList {"v0", "v2", "v3", "v4",
                           "Before restoring the version from Jun 3, 2025 9:00 AM"}));
    // The replaced state becomes the newest version, dated with the time passed in, so a restore
    // can itself be undone.
    const StackSnapshot &newest = stack.updateHistory->last();
    QCOMPARE(newest.cues, before.cues);
    QCOMPARE(newest.date, now);
}

void TestCueStackOperations::restoringAnUnknownVersionChangesNothing()
{
    CueStack noHistory = stackWithCues(2);
    QVERIFY(!noHistory.restoreVersion(QUuid::createUuid(), monday));
    QVERIFY(!noHistory.updateHistory); // no empty history made

    // The history is optional, and a failed restore must keep the difference between a missing
    // list and an empty one.
    CueStack emptyHistory = stackWithCues(2);
    emptyHistory.updateHistory = QList<StackSnapshot>();
    QVERIFY(!emptyHistory.restoreVersion(QUuid::createUuid(), monday));
    QCOMPARE(emptyHistory.updateHistory, std::optional(QList<StackSnapshot>()));

    CueStack stack = stackWithCues(2);
    stack.recordSnapshot(QStringLiteral("v"), monday);
    const CueStack before = stack;
    QVERIFY(!stack.restoreVersion(QUuid::createUuid(), monday));
    QCOMPARE(stack, before);
}

void TestCueStackOperations::remappingPositions_data()
{
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("none") << QList<int> {} << "same" << QList<int> {};
    QTest::newRow("unchanged") << QList<int> {0, 4} << "same" << QList<int> {0, 4};
    // Moving cue 3 to the top gives the order 3, 0, 1, 2, 4, so position 3 becomes 0 and position
    // 0 becomes 1. The -1 stands for no cue and stays.
    QTest::newRow("no cue and a moved cue")
        << QList<int> {-1, 3} << "move 3 to top" << QList<int> {-1, 0};
    QTest::newRow("a cue that moved down") << QList<int> {0} << "move 3 to top" << QList<int> {1};
    // Five cues have the positions 0 to 4, so 5 is already past the end and becomes -1.
    QTest::newRow("past the end") << QList<int> {7, 5} << "same" << QList<int> {-1, -1};
    // The deleted cue has no new position, and the one after it moves up from 3 to 2.
    QTest::newRow("deleted cue") << QList<int> {2, 3} << "delete 2" << QList<int> {-1, 2};
    QTest::newRow("below minus one stays") << QList<int> {-5} << "delete 2" << QList<int> {-5};
    // The new cues carry the same texts but other ids, so a match by text would wrongly find them.
    QTest::newRow("all cues replaced") << QList<int> {0, 1} << "replace" << QList<int> {-1, -1};
}

void TestCueStackOperations::remappingPositions()
{
    QFETCH(QList<int>, positions);
    QFETCH(QString, change);
    QFETCH(QList<int>, expected);

    const CueStack before = stackWithCues(5);
    // The copy keeps the cue ids, which is what lets the moved and remaining cues be found again.
    CueStack after = before;
    if (change == "move 3 to top")
        after.cues.move(3, 0);
    else if (change == "delete 2")
        after.cues.removeAt(2);
    else if (change == "replace")
        after = stackWithCues(5);
    QCOMPARE(remapCueIndices(positions, before, after), expected);
}

void TestCueStackOperations::settingJumpNames()
{
    CueStack stack = stackWithCues(3);
    const QString second = uuidText(stack.cues.at(1).id);

    // The name is stored without the spaces around it, under the upper-case text of the cue's id.
    stack.setJumpName(QStringLiteral("  Demo block\n"), 1);
    QCOMPARE(stack.jumpNames, std::optional(QMap<QString, QString> {{second, "Demo block"}}));
    QCOMPARE(second, second.toUpper());

    stack.setJumpName(QStringLiteral("Renamed"), 1);
    QCOMPARE(stack.jumpNames->value(second), QStringLiteral("Renamed"));

    const CueStack named = stack;
    // With three cues, 3 is the first position past the end. It and -1 must leave the stack
    // unchanged.
    stack.setJumpName(QStringLiteral("Out"), 3);
    stack.setJumpName(QStringLiteral("Out"), -1);
    QCOMPARE(stack, named);

    stack.setJumpName(QStringLiteral("Opening"), 0);
    QCOMPARE(stack.jumpNames->size(), 2);
    // A name of blanks only removes the entry, just as nullopt does below.
    stack.setJumpName(QStringLiteral(" \t "), 1);
    QCOMPARE(stack.jumpNames->size(), 1);
    stack.setJumpName(std::nullopt, 0);
    QVERIFY(!stack.jumpNames); // the last removal leaves no map at all

    // An empty map read from a file stays until a name is set or removed.
    CueStack fromFile = stackWithCues(2);
    fromFile.jumpNames = QMap<QString, QString>();
    // Position 5 does not exist, so the call ends before it touches the empty map. Position 0
    // exists, so the removal goes ahead and drops the map although it held no name.
    fromFile.setJumpName(QString(), 5);
    QCOMPARE(fromFile.jumpNames, std::optional(QMap<QString, QString>()));
    fromFile.setJumpName(QString(), 0);
    QVERIFY(!fromFile.jumpNames);
}

void TestCueStackOperations::readingJumpNames()
{
    CueStack stack = stackWithCues(3);
    CueJumpGroup group;
    group.cueIndices = {1, 2};
    group.title = QStringLiteral("Video 1");
    QCOMPARE(stack.jumpName(group), QStringLiteral("Video 1"));

    stack.setJumpName(QStringLiteral("Walk-in"), 1);
    QCOMPARE(stack.jumpName(group), QStringLiteral("Walk-in"));
    // Cue 2 has no name of its own, so the group's title is used although cue 1, now second, is
    // named.
    group.cueIndices = {2, 1}; // only the first position counts
    QCOMPARE(stack.jumpName(group), QStringLiteral("Video 1"));
    // A position outside the stack, like the empty list after it, must fall back to the title and
    // not be used as an index.
    group.cueIndices = {9};
    QCOMPARE(stack.jumpName(group), QStringLiteral("Video 1"));
    group.cueIndices = {};
    QCOMPARE(stack.jumpName(group), QStringLiteral("Video 1"));
}

void TestCueStackOperations::nextCue_data()
{
    QTest::addColumn<QString>("cues");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("expected"); // -100: none

    // -1 means that no cue is current, so the search starts at 0; that cue is struck through, and
    // 1 is the answer.
    QTest::newRow("from none skips struck") << "sp" << -1 << 1;
    QTest::newRow("from none, first plain") << "pp" << -1 << 0;
    // Unlike -1, lower values give no cue, even though both cues here are plain.
    QTest::newRow("below minus one") << "pp" << -2 << -100;
    QTest::newRow("from the last") << "ppp" << 2 << -100;
    QTest::newRow("past the end") << "ppp" << 7 << -100;
    QTest::newRow("skips a run of struck") << "pssp" << 0 << 3;
    QTest::newRow("only struck after") << "pss" << 0 << -100;
    QTest::newRow("empty") << "" << -1 << -100;
}

void TestCueStackOperations::nextCue()
{
    QFETCH(QString, cues);
    QFETCH(int, from);
    QFETCH(int, expected);
    // The wrapped value gives both branches a common type; nullopt and a bare int have none.
    QCOMPARE(upNextCueIndex(from, cuesFromPattern(cues)),
             expected == -100 ? std::nullopt : std::optional<int>(expected));
}

void TestCueStackOperations::previousCue_data()
{
    QTest::addColumn<QString>("cues");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("expected"); // -100: none

    QTest::newRow("from the first") << "pp" << 0 << -100;
    QTest::newRow("from none") << "pp" << -1 << -100;
    QTest::newRow("skips struck") << "pssp" << 3 << 0;
    QTest::newRow("only struck before") << "ssp" << 2 << -100;
    // The position equal to the count is a valid start: the search looks at 3 and 2, both struck
    // through, and finds 1.
    QTest::newRow("from the count") << "ppss" << 4 << 1;
    // A start far past the end still searches back from the last cue, whereas the forward search
    // gives none there.
    QTest::newRow("past the count") << "pps" << 9 << 1;
    QTest::newRow("neighbour") << "pp" << 1 << 0;
}

void TestCueStackOperations::previousCue()
{
    QFETCH(QString, cues);
    QFETCH(int, from);
    QFETCH(int, expected);
    QCOMPARE(previousCueIndex(from, cuesFromPattern(cues)),
             expected == -100 ? std::nullopt : std::optional<int>(expected));
}

// This main function creates no GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(TestCueStackOperations)
#include "tst_CueStackOperations.moc"
