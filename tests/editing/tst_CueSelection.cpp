/*
 * Checks how the cue editor turns clicks, next and previous steps and timer requests into a
 * selection. Most tests build a fresh Editor fixture, put its hub and editor into a starting
 * state, make one or more calls, then compare the selected set, the hub's cue, the anchor and the
 * multi-select flag. The fixture also records timer callback runs, change notifications and beeps,
 * so a call that must do nothing can be told from one that changes nothing visible. Since no
 * Editor is shared, the recorded counts start afresh in each case.
 */
#include "CueFixtures.h"
#include "Editor.h"
#include "editing/CueEditorController.h"
#include "model/DataSyncManager.h"
#include "platform/NotificationCenter.h"

#include <QSignalSpy>
#include <QtTest>

using namespace CueFixtures;

using IntSet = QSet<int>;
using OptionalInt = std::optional<int>;
using OptionalSeconds = std::optional<qint64>;

namespace {

// The timers cover each kind of input: "1:30" is expected to give 90 seconds, "0:45" 45, "2:00:00"
// 7200 and "10" plain seconds, while the empty ones and "soon" give no time. Tests refer to these
// cues by position, so changing the order changes their expected values.
CueStack timedStack()
{
    CueStack s = stack(8);
    const QStringList timers {
        QStringLiteral("1:30"),    QString(), QStringLiteral("0:45"), QStringLiteral("soon"),
        QStringLiteral("2:00:00"), QString(), QStringLiteral("10"),   QString()};
    // The list is read by cue position without a fallback, so it needs at least one entry for each
    // cue in the stack.
    for (int i = 0; i < s.cues.size(); ++i)
        s.cues[i].timerValue = timers.at(i);
    return s;
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to get its rows.
class TestCueSelection : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void click_data();
    void click();
    void shiftRangesMoveTheAnchor();
    void clickWithoutValidStackDoesNothing();
    void effectiveSelection_data();
    void effectiveSelection();
    void clearSelectionKeepsTheHubCue();
    void selectCue();
    void step_data();
    void step();
    void timerOfSelectedCue();
    void defaultTimerCallbackPostsResetCountdown();
    void hubChangesAreReannounced();
};

void TestCueSelection::click_data()
{
    // Stack of 8 cues (timers: 0 "1:30", 2 "0:45", 4 "2:00:00", 6 "10"); the editor starts
    // with the given state, then one click.
    QTest::addColumn<IntSet>("set");
    QTest::addColumn<int>("hubCue");
    // Anchor is where a shift range starts; it is optional because an editor may have none yet.
    QTest::addColumn<OptionalInt>("anchor");
    QTest::addColumn<bool>("multi");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("command");
    QTest::addColumn<IntSet>("expectedSet");
    QTest::addColumn<int>("expectedHubCue");
    QTest::addColumn<OptionalInt>("expectedAnchor");
    QTest::addColumn<bool>("expectedMulti");
    QTest::addColumn<QList<qint64>>("timers"); // callback runs
    QTest::addColumn<int>("notified");

    // A typed empty optional is needed here, because Qt Test checks the streamed type against the
    // column and std::nullopt has a type of its own.
    const OptionalInt none;
    // The old set {1, 3} is replaced, multi-select ends, and the 45 seconds of cue 2 reach the
    // callback once.
    QTest::newRow("plain click") << IntSet {1, 3} << 3 << OptionalInt(3) << true << 2 << false
                                 << false << IntSet {2} << 2 << OptionalInt(2) << false
                                 << QList<qint64> {45} << 1;
    // Cue 1 has an empty timer: the selection still changes and is announced, but the callback
    // does not run.
    QTest::newRow("plain click on a cue without a time")
        << IntSet {} << -1 << none << false << 1 << false << false << IntSet {1} << 1
        << OptionalInt(1) << false << QList<qint64> {} << 1;
    // Removing the last member empties the set, puts the hub at -1 and ends multi-select, yet the
    // anchor remains on the clicked position.
    QTest::newRow("command on the only member")
        << IntSet {4} << 4 << OptionalInt(4) << true << 4 << false << true << IntSet {} << -1
        << OptionalInt(4) << false << QList<qint64> {} << 1;
    // The anchor moves to cue 2 although that cue has just left the set, and multi-select stays on
    // with one member remaining.
    QTest::newRow("command on a member of several keeps the hub cue")
        << IntSet {2, 4} << 4 << OptionalInt(4) << true << 2 << false << true << IntSet {4} << 4
        << OptionalInt(2) << true << QList<qint64> {} << 1;
    QTest::newRow("command adds a cue")
        << IntSet {1, 3} << 3 << OptionalInt(3) << true << 6 << false << true << IntSet {1, 3, 6}
        << 6 << OptionalInt(6) << true << QList<qint64> {} << 1;
    // The single selection is kept as the first member: {1} plus 5 gives {1, 5} and turns
    // multi-select on.
    QTest::newRow("command from a single selection")
        << IntSet {1} << 1 << OptionalInt(1) << false << 5 << false << true << IntSet {1, 5} << 5
        << OptionalInt(5) << true << QList<qint64> {} << 1;
    // A shift range from anchor 3 to 3 would have left {1, 3}; the command toggle removes 3
    // instead. The hub stays on 3 even though the set no longer holds it.
    QTest::newRow("command wins over shift")
        << IntSet {1, 3} << 3 << OptionalInt(3) << true << 3 << true << true << IntSet {1} << 3
        << OptionalInt(3) << true << QList<qint64> {} << 1;
    // The range runs from the anchor 5 back to 2, and the earlier member 7 survives, so ranges add
    // to the set and do not replace it.
    QTest::newRow("shift adds the range to the set")
        << IntSet {7} << 5 << OptionalInt(5) << true << 2 << true << false << IntSet {2, 3, 4, 5, 7}
        << 2 << OptionalInt(2) << true << QList<qint64> {} << 1;
    QTest::newRow("shift downwards")
        << IntSet {1} << 1 << OptionalInt(1) << false << 3 << true << false << IntSet {1, 2, 3} << 3
        << OptionalInt(3) << true << QList<qint64> {} << 1;
    // With 8 cues the range from 6 to 20 is cut at the last position, 7.
    QTest::newRow("shift with an anchor beyond the stack")
        << IntSet {} << -1 << OptionalInt(20) << false << 6 << true << false << IntSet {6, 7} << 6
        << OptionalInt(6) << true << QList<qint64> {} << 1;
    QTest::newRow("shift without an anchor is a plain click")
        << IntSet {1, 3} << 3 << none << true << 4 << true << false << IntSet {4} << 4
        << OptionalInt(4) << false << QList<qint64> {7200} << 1;
    // Rejected positions leave the whole state alone and announce nothing, hence the final 0.
    QTest::newRow("position -1 does nothing")
        << IntSet {1, 3} << 3 << OptionalInt(3) << true << -1 << false << false << IntSet {1, 3}
        << 3 << OptionalInt(3) << true << QList<qint64> {} << 0;
    QTest::newRow("position at the count does nothing")
        << IntSet {1, 3} << 3 << OptionalInt(3) << true << 8 << false << true << IntSet {1, 3} << 3
        << OptionalInt(3) << true << QList<qint64> {} << 0;
}

void TestCueSelection::click()
{
    QFETCH(IntSet, set);
    QFETCH(int, hubCue);
    QFETCH(OptionalInt, anchor);
    QFETCH(bool, multi);
    QFETCH(int, position);
    QFETCH(bool, shift);
    QFETCH(bool, command);
    Editor e({timedStack()});
    // The state is set piece by piece before the click. The rows that expect no notification also
    // rely on these setters not being counted.
    e.editor.setSelectedCueIndices(set);
    e.hub.setSelectedCueIndex(hubCue);
    e.editor.setLastSelectedIndex(anchor);
    e.editor.setMultiSelectMode(multi);

    e.editor.handleCueClick(position, shift, command);

    QTEST(e.editor.selectedCueIndices(), "expectedSet");
    QTEST(e.hub.selectedCueIndex(), "expectedHubCue");
    QTEST(e.editor.lastSelectedIndex(), "expectedAnchor");
    QTEST(e.editor.isMultiSelectMode(), "expectedMulti");
    QTEST(e.timers, "timers");
    QTEST(e.notified, "notified");
    QCOMPARE(e.beeps, 0);
}

void TestCueSelection::shiftRangesMoveTheAnchor()
{
    Editor e({timedStack()});
    e.editor.handleCueClick(5, false, false);
    e.editor.handleCueClick(2, true, false);
    // The extra parentheses keep the commas inside the braces from being taken as separate macro
    // arguments.
    QCOMPARE(e.editor.selectedCueIndices(), (IntSet {2, 3, 4, 5}));
    // The next set cannot show where its range began: 5 to 7 joined with 2 to 5 gives the same
    // positions as 2 to 7. This check is the one that proves the anchor moved.
    QCOMPARE(e.editor.lastSelectedIndex(), OptionalInt(2));
    e.editor.handleCueClick(7, true, false);
    QCOMPARE(e.editor.selectedCueIndices(), (IntSet {2, 3, 4, 5, 6, 7}));
    QCOMPARE(e.hub.selectedCueIndex(), 7);
    QCOMPARE(e.editor.effectiveSelection(), std::optional<QList<int>>({2, 3, 4, 5, 6, 7}));
}

void TestCueSelection::clickWithoutValidStackDoesNothing()
{
    // There is one stack, at index 0, so -1 means none chosen and 1 is just past the end.
    for (int stackIndex : {-1, 1}) {
        Editor e({timedStack()});
        e.hub.setSelectedCueStackIndex(stackIndex);
        e.editor.handleCueClick(0, false, false);
        e.editor.selectCueTimer(0);
        // Gives the step a starting cue; with a valid stack and plain cues it would move from 0 to
        // 1, so staying at 0 shows that it was refused.
        e.hub.setSelectedCueIndex(0);
        e.editor.selectNextCue();
        QCOMPARE(e.hub.selectedCueIndex(), 0);
        QVERIFY(e.editor.selectedCueIndices().isEmpty());
        QCOMPARE(e.notified, 0);
        QVERIFY(e.timers.isEmpty());
        QVERIFY(!e.editor.hasValidStack());
        QVERIFY(!e.editor.selectedStack());
        // The hub still names cue 0, but a position does not count as a selection without a stack
        // to hold it.
        QVERIFY(!e.editor.hasSelection());
    }
}

void TestCueSelection::effectiveSelection_data()
{
    QTest::addColumn<bool>("multi");
    QTest::addColumn<IntSet>("set");
    QTest::addColumn<int>("hubCue");
    QTest::addColumn<std::optional<QList<int>>>("expected");
    QTest::addColumn<bool>("hasSelection"); // over a stack of 8 cues
    using Positions = std::optional<QList<int>>;
    // A QSet has no order, so the result has to be sorted before it can be compared with a list.
    QTest::newRow("multi-selection ascending")
        << true << IntSet {7, 2, 5} << 5 << Positions({2, 5, 7}) << true;
    QTest::newRow("empty set falls back to the hub")
        << true << IntSet {} << 3 << Positions(QList<int> {3}) << true;
    QTest::newRow("set ignored outside multi-select")
        << false << IntSet {1, 2} << 6 << Positions(QList<int> {6}) << true;
    // Outside multi-select the member 1 is ignored, and with the hub at -1 there is no position
    // left to return.
    QTest::newRow("nothing") << false << IntSet {1} << -1 << Positions() << false;
    // Positions outside 0 to 7 are returned unfiltered, while hasSelection needs at least one
    // inside. The non-empty set also keeps hub cue 1 from being used.
    QTest::newRow("members outside the stack")
        << true << IntSet {8, 12, -3} << 1 << Positions({-3, 8, 12}) << false;
    QTest::newRow("one member inside") << true << IntSet {8, 7} << 1 << Positions({7, 8}) << true;
    QTest::newRow("hub cue outside the stack")
        << false << IntSet {} << 9 << Positions(QList<int> {9}) << false;
}

void TestCueSelection::effectiveSelection()
{
    QFETCH(bool, multi);
    QFETCH(IntSet, set);
    QFETCH(int, hubCue);
    Editor e({timedStack()});
    e.editor.setMultiSelectMode(multi);
    e.editor.setSelectedCueIndices(set);
    e.hub.setSelectedCueIndex(hubCue);
    QTEST(e.editor.effectiveSelection(), "expected");
    QTEST(e.editor.hasSelection(), "hasSelection");
}

void TestCueSelection::clearSelectionKeepsTheHubCue()
{
    Editor e({timedStack()});
    e.editor.selectAll();
    e.editor.clearSelection();
    QVERIFY(e.editor.selectedCueIndices().isEmpty());
    QVERIFY(!e.editor.isMultiSelectMode());
    QVERIFY(!e.editor.lastSelectedIndex());
    // Only the editor's own state is reset. With multi-select off the effective selection falls
    // back to the hub, so it would still be cue 0.
    QCOMPARE(e.hub.selectedCueIndex(), 0);
}

void TestCueSelection::selectCue()
{
    Editor e({timedStack()});
    // Two command clicks build a multi-selection without running a timer, so the single 7200 below
    // can only come from selectCue.
    e.editor.handleCueClick(1, false, true);
    e.editor.handleCueClick(5, false, true);
    e.editor.selectCue(4);
    QCOMPARE(e.hub.selectedCueIndex(), 4);
    QCOMPARE(e.editor.selectedCueIndices(), IntSet {4});
    QVERIFY(!e.editor.isMultiSelectMode());
    QCOMPARE(e.editor.lastSelectedIndex(), OptionalInt(4));
    QCOMPARE(e.editor.selectedCueTime(), OptionalSeconds(7200));
    QCOMPARE(e.timers, QList<qint64> {7200});
    // One notification for each of the two clicks and one for selectCue, though the latter changes
    // several values at once.
    QCOMPARE(e.notified, 3);
}

void TestCueSelection::step_data()
{
    QTest::addColumn<QString>("mask"); // "x" struck through, "." plain
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("next"); // the hub's cue afterwards
    QTest::addColumn<int>("previous");
    QTest::newRow("neighbours") << QStringLiteral("....") << 1 << 2 << 0;
    // From 3, next passes the struck cues 4 and 5 to reach 6, and previous passes 2 and 1 to reach
    // 0.
    QTest::newRow("skips struck cues both ways") << QStringLiteral(".xx.xx.") << 3 << 6 << 0;
    QTest::newRow("last plain cue stays") << QStringLiteral("..xx") << 1 << 1 << 0;
    QTest::newRow("at the last cue") << QStringLiteral("...") << 2 << 2 << 1;
    QTest::newRow("first cue stays for previous") << QStringLiteral("...") << 0 << 1 << 0;
    QTest::newRow("every earlier cue struck") << QStringLiteral("xx..") << 2 << 3 << 2;
    // Without a hub cue neither direction picks a starting cue; both leave -1.
    QTest::newRow("nothing selected") << QStringLiteral("...") << -1 << -1 << -1;
    // Position 4 is one past the last of 4 cues. Previous can still step back from there, passing
    // the struck cue 3 to reach 2.
    QTest::newRow("hub cue at the count") << QStringLiteral(".x.x") << 4 << 4 << 2;
}

void TestCueSelection::step()
{
    QFETCH(QString, mask);
    QFETCH(int, from);
    QFETCH(int, next);
    QFETCH(int, previous);
    {
        Editor e({stack(int(mask.size()), mask)});
        e.hub.setSelectedCueIndex(from);
        e.editor.selectNextCue();
        QCOMPARE(e.hub.selectedCueIndex(), next);
        // A step that finds no plain cue must not announce a change.
        QCOMPARE(e.notified, next == from ? 0 : 1);
        if (next != from) {
            QCOMPARE(e.editor.selectedCueIndices(), IntSet {next});
            QCOMPARE(e.editor.lastSelectedIndex(), OptionalInt(next));
        }
    }
    {
        // A second Editor lets previous start from the same cue and not from where next ended.
        Editor e({stack(int(mask.size()), mask)});
        e.hub.setSelectedCueIndex(from);
        e.editor.selectPreviousCue();
        QCOMPARE(e.hub.selectedCueIndex(), previous);
        QCOMPARE(e.notified, previous == from ? 0 : 1);
        QCOMPARE(e.beeps, 0);
    }
}

void TestCueSelection::timerOfSelectedCue()
{
    Editor e({timedStack()});
    QSignalSpy spy(&e.editor, &CueEditorController::selectedCueTimeChanged);
    e.editor.selectCueTimer(0);
    QCOMPARE(e.editor.selectedCueTime(), OptionalSeconds(90));
    e.editor.selectCueTimer(1); // empty: keeps the earlier value, runs nothing
    e.editor.selectCueTimer(3); // "soon"
    e.editor.selectCueTimer(8); // outside
    e.editor.selectCueTimer(-1);
    QCOMPARE(e.editor.selectedCueTime(), OptionalSeconds(90));
    QCOMPARE(e.timers, QList<qint64> {90});
    e.editor.selectCueTimer(6);
    QCOMPARE(e.editor.selectedCueTime(), OptionalSeconds(10));
    QCOMPARE(e.timers, (QList<qint64> {90, 10}));
    // The same time again still resets the countdown.
    e.editor.selectCueTimer(6);
    QCOMPARE(e.timers, (QList<qint64> {90, 10, 10}));
    // The signal follows the value, the callback follows each request: 90 and 10 were changes,
    // while the repeated 10 ran the callback without a signal.
    QCOMPARE(spy.count(), 2);
}

void TestCueSelection::defaultTimerCallbackPostsResetCountdown()
{
    DataSyncManager hub;
    hub.setCueStacks({timedStack()});
    // Built without the fixture and given no callback, so the controller's default one is what
    // runs.
    CueEditorController editor(hub);
    QList<QVariant> objects;
    QObject context;
    NotificationCenter::defaultCenter().observe(QStringLiteral("ResetCountdown"), &context,
                                                [&](const Notification &n) {
                                                    objects << n.object;
                                                    // A failing QVERIFY returns only from this lambda,
                                                    // not from the test. The object is stored first, so
                                                    // the count checks below still see the notification.
                                                    QVERIFY(n.userInfo.isEmpty());
                                                });
    editor.handleCueClick(2, false, false);
    QCOMPARE(objects.size(), 1); // synchronously
    QCOMPARE(objects.at(0).toLongLong(), 45);
    editor.handleCueClick(1, false, false); // no time: nothing posted
    // Cue 4 does have a time, so the unchanged count shows that the command key suppressed it.
    editor.handleCueClick(4, false, true); // command-click: timer not taken
    QCOMPARE(objects.size(), 1);
}

void TestCueSelection::hubChangesAreReannounced()
{
    Editor e({timedStack()});
    // The spy is attached after the fixture is built, so only the two hub calls below are counted,
    // one signal each.
    QSignalSpy spy(&e.editor, &CueEditorController::changed);
    e.hub.setActiveCueIndex(3);
    QCOMPARE(spy.count(), 1);
    e.hub.setCueStacks({});
    QCOMPARE(spy.count(), 2);
}

// Needs no GUI application. The moc file is included after it because the Q_OBJECT class is
// declared in this source file.
QTEST_GUILESS_MAIN(TestCueSelection)
#include "tst_CueSelection.moc"
