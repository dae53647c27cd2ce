/*
 * Checks the edits that CueEditorController makes to the cues of the selected stack, its undo and
 * redo, and the copying of a whole stack. The tests work on an Editor, which joins a hub holding
 * the stacks, a controller with its history, and counts of beeps and notifications. The history
 * starts with one snapshot of the opened stacks, and an edit adds one of the state after it, so
 * undo steps back to the snapshot before. The selection has two parts that must agree after an
 * edit: the hub's current cue, and the controller's set, anchor and multi-select mode.
 */
#include "CueFixtures.h"
#include "Editor.h"
#include "editing/CueEditorController.h"
#include "editing/DuplicateCueStack.h"
#include "model/DataSyncManager.h"

#include <QSignalSpy>
#include <QtTest>

using namespace CueFixtures;

using IntSet = QSet<int>;
using OptionalInt = std::optional<int>;

class TestCueEditing : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void removeCues_data();
    void removeCues();
    void deleteSelectedCues_data();
    void deleteSelectedCues();
    void deleteWithoutSelectionDoesNothing();
    void addCue();
    void addCueWithoutValidStackBeeps();
    void toggleStrikeThrough_data();
    void toggleStrikeThrough();
    void selectAll_data();
    void selectAll();
    void undoRedoRightAfterOpeningBeep();
    void undoRedoOfEdits();
    void unrecordedChangeThenUndo();
    void undoAfterTheLimit();
    void undoClampsTheSelection_data();
    void undoClampsTheSelection();
    void undoIsNotReentered();
    void duplicateCueStack();
    void duplicateKeepsWhatIsAbsent();
};

// Fixture labels are the original positions, so the "left" column shows which cues survived. The
// result column is where the current cue stands afterwards, or -1 for none.
void TestCueEditing::removeCues_data()
{
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("current");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("result");
    const QStringList without24 {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("3"),
                                 QStringLiteral("5")};
    // Cue 4 is gone and the first gap is at 2, so the result is 2, where cue 3 now stands.
    QTest::newRow("current removed: the cue in the first gap")
        << QList<int> {2, 4} << 6 << 4 << without24 << 2;
    // Two cues before position 5 are removed, so the same cue is found at 5 - 2 = 3. The positions
    // are given unsorted on purpose of the order not mattering.
    QTest::newRow("current after both: the same cue")
        << QList<int> {4, 2} << 6 << 5 << without24 << 3;
    QTest::newRow("current before both") << QList<int> {2, 4} << 6 << 1 << without24 << 1;
    // Just cue 2 lies before the current cue 3, so it moves to 2.
    QTest::newRow("current between") << QList<int> {2, 4} << 6 << 3 << without24 << 2;
    // The first gap would be 4, but the stack now ends at 3, so the result is held to the last
    // cue.
    QTest::newRow("tail removed: the last cue left")
        << QList<int> {4, 5} << 6 << 5
        << QStringList {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                        QStringLiteral("3")}
        << 3;
    QTest::newRow("everything") << QList<int> {0, 1, 2} << 3 << 1 << QStringList() << -1;
    QTest::newRow("no current") << QList<int> {1} << 3 << -1
                                << QStringList {QStringLiteral("0"), QStringLiteral("2")} << -1;
    // Position 1 counts once despite the repeat, and 7 and -2 are skipped, so the current cue
    // moves from 2 to 1 and not further.
    QTest::newRow("repeats and outside positions")
        << QList<int> {1, 1, 7, -2} << 3 << 2
        << QStringList {QStringLiteral("0"), QStringLiteral("2")} << 1;
    QTest::newRow("only outside positions")
        << QList<int> {3, -1} << 3 << 2
        << QStringList {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")} << 2;
    // When nothing is removed the current position comes back as it was, even though 9 lies
    // outside the stack.
    QTest::newRow("only outside, current beyond too")
        << QList<int> {9} << 3 << 9
        << QStringList {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")} << 9;
}

void TestCueEditing::removeCues()
{
    QFETCH(QList<int>, positions);
    QFETCH(int, count);
    QFETCH(int, current);
    CueStack s = stack(count);
    // Changes the given stack in place and returns the new current position; it needs neither a
    // hub nor a history.
    const int result = CueEditorController::removeCues(positions, s, current);
    QTEST(labels(s), "left");
    QTEST(result, "result");
}

// In multi-select mode the set decides what is deleted, otherwise the hub's cue does. Afterwards
// one cue is selected and is also the anchor, unless the stack is empty.
void TestCueEditing::deleteSelectedCues_data()
{
    QTest::addColumn<bool>("multi");
    QTest::addColumn<IntSet>("set");
    QTest::addColumn<int>("hubCue");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("expectedHubCue");
    QTest::addColumn<IntSet>("expectedSet");
    QTest::addColumn<OptionalInt>("expectedAnchor");
    QTest::newRow("single") << false << IntSet {} << 1
                            << QStringList {QStringLiteral("0"), QStringLiteral("2"),
                                            QStringLiteral("3")}
                            << 1 << IntSet {1} << OptionalInt(1);
    // The hub's cue 2 is removed too, so the selection goes to the first gap, position 0, where
    // cue 1 now stands.
    QTest::newRow("multi with the hub cue among them")
        << true << IntSet {0, 2} << 2 << QStringList {QStringLiteral("1"), QStringLiteral("3")} << 0
        << IntSet {0} << OptionalInt(0);
    // Two cues before the hub's cue 3 are gone, so it is found again at 3 - 2 = 1.
    QTest::newRow("multi before the hub cue")
        << true << IntSet {0, 1} << 3 << QStringList {QStringLiteral("2"), QStringLiteral("3")} << 1
        << IntSet {1} << OptionalInt(1);
    QTest::newRow("the last cue") << false << IntSet {} << 3
                                  << QStringList {QStringLiteral("0"), QStringLiteral("1"),
                                                  QStringLiteral("2")}
                                  << 2 << IntSet {2} << OptionalInt(2);
    QTest::newRow("every cue") << true << IntSet {0, 1, 2, 3} << 0 << QStringList() << -1
                               << IntSet {} << OptionalInt();
    QTest::newRow("all outside: unchanged, the hub cue becomes the single selection")
        << true << IntSet {4, 9} << 2
        << QStringList {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                        QStringLiteral("3")}
        << 2 << IntSet {2} << OptionalInt(2);
}

void TestCueEditing::deleteSelectedCues()
{
    QFETCH(bool, multi);
    QFETCH(IntSet, set);
    QFETCH(int, hubCue);
    QFETCH(QStringList, left);
    Editor e({stack(4)});
    const QList<CueStack> before = e.hub.cueStacks();
    e.editor.setMultiSelectMode(multi);
    e.editor.setSelectedCueIndices(set);
    e.hub.setSelectedCueIndex(hubCue);

    e.editor.deleteSelectedCues();

    QCOMPARE(labels(e.selected()), left);
    QTEST(e.hub.selectedCueIndex(), "expectedHubCue");
    QTEST(e.editor.selectedCueIndices(), "expectedSet");
    QTEST(e.editor.lastSelectedIndex(), "expectedAnchor");
    QVERIFY(!e.editor.isMultiSelectMode());
    // One notification is due even when the set lay wholly outside the stack, because the
    // selection still collapses to the hub's cue.
    QCOMPARE(e.notified, 1);
    QCOMPARE(e.beeps, 0);
    const bool changed = left.size() != 4;
    // A snapshot is added only when cues were removed, so a deletion without effect leaves no
    // empty undo step.
    QCOMPARE(e.editor.history().snapshots().size(), changed ? 2 : 1);
    if (changed) {
        e.editor.undo();
        QCOMPARE(e.hub.cueStacks(), before);
    }
}

void TestCueEditing::deleteWithoutSelectionDoesNothing()
{
    Editor e({stack(3)});
    e.editor.deleteSelectedCues();
    QCOMPARE(labels(e.selected()).size(), 3);
    QCOMPARE(e.notified, 0);
    QCOMPARE(e.beeps, 0);
    e.hub.setSelectedCueIndex(0);
    e.hub.setSelectedCueStackIndex(1);
    // Cue 0 is set, but stack 1 does not exist, so stack 0 must not lose its first cue instead.
    e.editor.deleteSelectedCues();
    QCOMPARE(e.hub.cueStacks().at(0).cues.size(), 3);
    QCOMPARE(e.notified, 0);
    QCOMPARE(e.beeps, 0);
}

void TestCueEditing::addCue()
{
    // The stacks have three columns and one column, so the values of the new cue show which stack
    // it was fitted to.
    Editor e({stack(2, {}, 3), stack(1, {}, 1)});
    e.hub.setSelectedCueIndex(0);
    e.editor.addCue();
    const CueStack &s = e.selected();
    QCOMPARE(s.cues.size(), 3);
    const Cue &added = s.cues.last();
    QCOMPARE(added.values, (QList<QString> {QString(), QString(), QString()}));
    QVERIFY(added.timerValue.isEmpty());
    QVERIFY(!added.isStruckThrough);
    QVERIFY(added.id != s.cues.at(0).id && added.id != s.cues.at(1).id && !added.id.isNull());
    QCOMPARE(e.hub.selectedCueIndex(), 0); // the new cue is not selected
    QCOMPARE(e.hub.cueStacks().at(1).cues.size(), 1);
    QCOMPARE(e.notified, 1);
    // Index 0 is the opening snapshot and 1 the state with the new cue.
    QCOMPARE(e.editor.history().index(), 1);
    e.editor.addCue();
    QVERIFY(e.selected().cues.at(3).id != added.id);
}

void TestCueEditing::addCueWithoutValidStackBeeps()
{
    // Two ways to lack a valid stack follow: an empty list, and an index just past the last stack.
    // Both beep once and change nothing.
    Editor none({});
    none.editor.addCue();
    QCOMPARE(none.beeps, 1);
    QVERIFY(none.hub.cueStacks().isEmpty());
    QCOMPARE(none.notified, 0);

    Editor beyond({stack(1)});
    beyond.hub.setSelectedCueStackIndex(1);
    beyond.editor.addCue();
    QCOMPARE(beyond.beeps, 1);
    QCOMPARE(beyond.hub.cueStacks().at(0).cues.size(), 1);
    QCOMPARE(beyond.editor.history().snapshots().size(), 1);
}

// In the masks x is a struck cue and a dot a plain one, by position.
void TestCueEditing::toggleStrikeThrough_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("multi");
    QTest::addColumn<IntSet>("set");
    QTest::addColumn<int>("hubCue");
    QTest::addColumn<QString>("expected"); // empty: nothing happens
    QTest::newRow("single plain") << QStringLiteral("....") << false << IntSet {} << 2
                                  << QStringLiteral("..x.");
    QTest::newRow("single struck")
        << QStringLiteral("..x.") << false << IntSet {} << 2 << QStringLiteral("....");
    // One plain cue in the selection is enough for all of it to be struck: x.x. with 0, 1 and 2
    // selected becomes xxx. and cue 3 stays as it is.
    QTest::newRow("mixed selection struck as a whole")
        << QStringLiteral("x.x.") << true << IntSet {0, 1, 2} << 0 << QStringLiteral("xxx.");
    // The selected cues are all struck already, so they are cleared together.
    QTest::newRow("all struck cleared")
        << QStringLiteral("xx.x") << true << IntSet {0, 1, 3} << 0 << QStringLiteral("....");
    // Position 9 does not exist, so cue 0 alone decides; it is struck and is therefore cleared.
    QTest::newRow("outside members ignored")
        << QStringLiteral("x...") << true << IntSet {0, 9} << 0 << QStringLiteral("....");
    QTest::newRow("only outside members")
        << QStringLiteral("....") << true << IntSet {4, 5} << 0 << QString();
    QTest::newRow("no selection") << QStringLiteral("....") << false << IntSet {} << -1
                                  << QString();
}

void TestCueEditing::toggleStrikeThrough()
{
    QFETCH(QString, mask);
    QFETCH(bool, multi);
    QFETCH(IntSet, set);
    QFETCH(int, hubCue);
    QFETCH(QString, expected);
    Editor e({stack(4, mask)});
    e.editor.setMultiSelectMode(multi);
    e.editor.setSelectedCueIndices(set);
    e.hub.setSelectedCueIndex(hubCue);

    e.editor.toggleStrikeThrough();

    QString after;
    for (const Cue &c : e.selected().cues)
        after += c.isStruckThrough ? u'x' : u'.';
    const bool acted = !expected.isEmpty();
    // Rows where nothing happens have no expected mask, so the result is compared with the
    // starting one.
    QCOMPARE(after, acted ? expected : mask);
    // The hub counts one change however many cues were toggled.
    QCOMPARE(e.hub.dataVersion(), quint64(acted ? 1 : 0));
    QCOMPARE(e.notified, acted ? 1 : 0);
    QCOMPARE(e.editor.history().snapshots().size(), acted ? 2 : 1);
    // The selection does not change.
    QCOMPARE(e.editor.selectedCueIndices(), set);
    QCOMPARE(e.hub.selectedCueIndex(), hubCue);
    QCOMPARE(e.editor.isMultiSelectMode(), multi);
    QCOMPARE(e.beeps, 0);
    if (acted) {
        // The selected cues are now uniform, so a second toggle must reverse them. It need not
        // bring back the start: x.x. goes to xxx. and then to all plain, which is why the check
        // only asks for a difference.
        e.editor.toggleStrikeThrough(); // and back
        QString again;
        for (const Cue &c : e.selected().cues)
            again += c.isStruckThrough ? u'x' : u'.';
        QVERIFY(again != expected);
    }
}

void TestCueEditing::selectAll_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("hubCue");
    QTest::addColumn<int>("expectedHubCue");
    QTest::addColumn<IntSet>("expectedSet");
    // The hub always needs a cue within the selection, so cue 0 is taken when there was none.
    QTest::newRow("no cue selected: cue 0 becomes the hub's") << 3 << -1 << 0 << IntSet {0, 1, 2};
    QTest::newRow("keeps the hub's cue") << 3 << 2 << 2 << IntSet {0, 1, 2};
    QTest::newRow("empty stack: nothing") << 0 << -1 << -1 << IntSet {};
}

void TestCueEditing::selectAll()
{
    QFETCH(int, count);
    QFETCH(int, hubCue);
    QFETCH(int, expectedHubCue);
    QFETCH(IntSet, expectedSet);
    Editor e({stack(count)});
    e.hub.setSelectedCueIndex(hubCue);
    e.editor.selectAll();
    QCOMPARE(e.hub.selectedCueIndex(), expectedHubCue);
    QCOMPARE(e.editor.selectedCueIndices(), expectedSet);
    // An empty stack has nothing to select, so multi-select mode must stay off.
    QCOMPARE(e.editor.isMultiSelectMode(), count > 0);
    QCOMPARE(e.editor.lastSelectedIndex(), count > 0 ? OptionalInt(expectedHubCue) : OptionalInt());
    QCOMPARE(e.notified, count > 0 ? 1 : 0);
    QCOMPARE(e.editor.history().snapshots().size(), 1); // nothing recorded
}

void TestCueEditing::undoRedoRightAfterOpeningBeep()
{
    Editor e({stack(3)});
    const QList<CueStack> opened = e.hub.cueStacks();
    // The history holds just the opening snapshot, with nothing before it for undo and nothing
    // after it for redo.
    e.editor.undo();
    e.editor.redo();
    QCOMPARE(e.beeps, 2);
    QCOMPARE(e.hub.cueStacks(), opened);
    QCOMPARE(e.notified, 0);

    Editor fresh({stack(1)});
    // This second controller shares the hub but has its own history, and undo and redo must beep
    // on an empty one just as on one with a single entry.
    CueEditorController unset(fresh.hub); // never reset: empty history
    int beeps = 0;
    unset.setBeep([&] { ++beeps; });
    unset.undo();
    unset.redo();
    QCOMPARE(beeps, 2);
}

void TestCueEditing::undoRedoOfEdits()
{
    Editor e({stack(2)});
    const QList<CueStack> opened = e.hub.cueStacks();
    e.editor.addCue(); // edit A
    const QList<CueStack> afterA = e.hub.cueStacks();
    // The added cue is selected, so that the undo that removes it leaves the hub's index past the
    // end: two cues remain, and 2 is clamped to 1.
    e.hub.setSelectedCueIndex(2);
    e.editor.handleCueClick(2, false, true);
    e.editor.undo();
    QCOMPARE(e.hub.cueStacks(), opened);
    QCOMPARE(e.hub.selectedCueIndex(), 1); // clamped into the restored stack
    QVERIFY(e.editor.selectedCueIndices().isEmpty());
    QVERIFY(!e.editor.isMultiSelectMode());
    e.editor.redo();
    QCOMPARE(e.hub.cueStacks(), afterA);
    QCOMPARE(e.beeps, 0);

    e.editor.undo();
    // The history steps back from A to the opening state, and this edit is recorded right after
    // that state in place of A. The toggle acts on cue 1, where the undo left the selection.
    e.editor.toggleStrikeThrough(); // edit B drops A from the future
    e.editor.redo();
    QCOMPARE(e.beeps, 1);
    QCOMPARE(e.selected().cues.size(), 2);
    QVERIFY(e.selected().cues.at(1).isStruckThrough);
}

void TestCueEditing::unrecordedChangeThenUndo()
{
    Editor e({stack(2)});
    const QList<CueStack> opened = e.hub.cueStacks();
    // An edit made elsewhere without a push.
    QVERIFY(e.hub.updateCueValue(opened.at(0).cues.at(0).id, 1, QStringLiteral("changed")));
    const QList<CueStack> changed = e.hub.cueStacks();
    // The hub differs from the newest snapshot here. Undo has to record that state before it steps
    // back, or the redo below could not bring it back.
    e.editor.undo();
    QCOMPARE(e.hub.cueStacks(), opened);
    e.editor.redo();
    QCOMPARE(e.hub.cueStacks(), changed);

    // Undo, another unrecorded change, redo: nothing to redo.
    e.editor.undo();
    QVERIFY(e.hub.updateCueValue(opened.at(0).cues.at(1).id, 0, QStringLiteral("other")));
    const QList<CueStack> other = e.hub.cueStacks();
    // Redoing would replace the change just made with the older one. The redo beeps instead, and
    // the change stays.
    e.editor.redo();
    QCOMPARE(e.beeps, 1);
    QCOMPARE(e.hub.cueStacks(), other);
}

void TestCueEditing::undoAfterTheLimit()
{
    Editor e({stack(0)});
    const QList<CueStack> opened = e.hub.cueStacks();
    for (int i = 0; i < 201; ++i)
        e.editor.addCue();
    // The opening state and 201 additions make 202 states, with 0 to 201 cues. The limit of 200
    // drops the two oldest, so those with 2 to 201 cues remain.
    QCOMPARE(e.editor.history().snapshots().size(), 200);
    // Between 200 snapshots lie 199 steps, so none of these undos beeps and the next one does.
    for (int i = 0; i < 199; ++i)
        e.editor.undo();
    QCOMPARE(e.beeps, 0);
    QCOMPARE(e.selected().cues.size(), 2); // the oldest kept state
    e.editor.undo();
    QCOMPARE(e.beeps, 1);
    QVERIFY(e.hub.cueStacks() != opened);
    for (int i = 0; i < 199; ++i)
        e.editor.redo();
    // Reaching the end of the history does not harm the later states: the 199 redos lead back to
    // 201 cues.
    QCOMPARE(e.selected().cues.size(), 201);
    e.editor.redo();
    QCOMPARE(e.beeps, 2);
}

void TestCueEditing::undoClampsTheSelection_data()
{
    QTest::addColumn<int>("stacksBefore"); // in the restored state, each with 2 cues
    QTest::addColumn<int>("stackIndex");
    QTest::addColumn<int>("cueIndex");
    QTest::addColumn<int>("expectedStack");
    QTest::addColumn<int>("expectedCue");
    // Another stack ends up selected, so its cue positions start afresh.
    QTest::newRow("fewer stacks: the last one, no cue") << 2 << 4 << 1 << 1 << -1;
    // The restored stack has cues 0 and 1, so 5 is held to 1. The stack index stays the same, so
    // the cue position is kept as far as it fits.
    QTest::newRow("cue beyond: the last cue") << 2 << 0 << 5 << 0 << 1;
    QTest::newRow("inside: unchanged") << 2 << 1 << 0 << 1 << 0;
    // An index below zero is raised to 0 when there is a stack to select.
    QTest::newRow("negative stack: the first") << 2 << -1 << -1 << 0 << -1;
    // Without stacks neither index can be valid, so both become -1.
    QTest::newRow("empty list: none") << 0 << 0 << 1 << -1 << -1;
}

void TestCueEditing::undoClampsTheSelection()
{
    QFETCH(int, stacksBefore);
    QFETCH(int, stackIndex);
    QFETCH(int, cueIndex);
    QList<CueStack> restored;
    for (int i = 0; i < stacksBefore; ++i)
        restored << stack(2);
    Editor e(restored);
    // The later state has more stacks and cues, and the selection points into them.
    QList<CueStack> later = restored;
    // Two restored stacks plus these five make seven, so stack index 4 is valid before the undo
    // and too high after it.
    for (int i = 0; i < 5; ++i)
        later << stack(6);
    e.hub.setCueStacks(later);
    // The snapshot is taken after the hub has the later stacks, so undo goes from them to the
    // restored ones.
    e.editor.pushHistory();
    e.hub.setSelectedCueStackIndex(stackIndex);
    e.hub.setSelectedCueIndex(cueIndex);
    e.editor.setMultiSelectMode(true);
    e.editor.setSelectedCueIndices({0, 1});
    // Created after the setup so that it counts just the signals sent during the undo.
    QSignalSpy stackChanges(&e.hub, &DataSyncManager::selectedCueStackIndexChanged);

    e.editor.undo();

    QCOMPARE(e.hub.cueStacks(), restored);
    QTEST(e.hub.selectedCueStackIndex(), "expectedStack");
    QTEST(e.hub.selectedCueIndex(), "expectedCue");
    // The signal is due once when clamping changes the stack index, as from 4 to 1, and not at all
    // when the index stays.
    QCOMPARE(stackChanges.count(), e.hub.selectedCueStackIndex() == stackIndex ? 0 : 1);
    QVERIFY(e.editor.selectedCueIndices().isEmpty());
    QVERIFY(!e.editor.isMultiSelectMode());
    QVERIFY(!e.editor.lastSelectedIndex());
    QCOMPARE(e.notified, 1);
}

void TestCueEditing::undoIsNotReentered()
{
    Editor e({stack(1)});
    e.editor.addCue();
    e.editor.addCue();
    int inner = 0;
    // Connected after the two additions, so the undo is the first change it sees.
    connect(&e.hub, &DataSyncManager::cueStacksChanged, &e.editor, [&] {
        // A failure here leaves only the lambda; inner then stays 0, and the check after the undo
        // fails as well.
        QVERIFY(e.editor.isPerformingUndoRedo());
        ++inner;
        e.editor.undo(); // from an observer woken by the undo: ignored
    });
    e.editor.undo();
    // The history stood at index 2 with three cues. Had the inner undo run, it would have gone on
    // to 0; it must end at 1 with two cues and without a beep.
    QCOMPARE(inner, 1);
    QCOMPARE(e.selected().cues.size(), 2);
    QCOMPARE(e.editor.history().index(), 1);
    QCOMPARE(e.beeps, 0);
    QVERIFY(!e.editor.isPerformingUndoRedo());
}

void TestCueEditing::duplicateCueStack()
{
    CueStack source = stack(3, QStringLiteral(".x."), 2, QStringLiteral("Main"));
    source.cues[2].timerValue = QStringLiteral("1:00");
    SourcePlan plan;
    plan.documents = {QStringLiteral("Run of show.docx")};
    plan.updated = QDateTime::fromSecsSinceEpoch(1700000000, QTimeZone::utc());
    SourcePlan::PlanCue planCue;
    planCue.cells = {{QStringLiteral("LX"), QStringLiteral("12")}};
    planCue.timer = QStringLiteral("0:30");
    plan.cues.insert(uuidText(source.cues.at(0).id), planCue);
    // An entry without content is still an entry and must appear in the copy under the new id.
    plan.cues.insert(uuidText(source.cues.at(2).id), SourcePlan::PlanCue {});
    plan.cues.insert(QStringLiteral("row-7"), planCue); // names no cue
    // The keys are matched in the exact form that uuidText writes, so this spelling of cue 1's id
    // finds no cue and its entry is left out of the copy.
    plan.cues.insert(source.cues.at(1).id.toString(QUuid::WithoutBraces).toLower(), planCue);
    source.sourcePlan = plan;
    source.jumpNames
        = QMap<QString, QString> {{uuidText(source.cues.at(1).id), QStringLiteral("Demo")},
                                  {uuidText(QUuid::createUuid()), QStringLiteral("Gone")}};
    // The history of updates and the linked documents are filled in so that their absence from the
    // copy below means something.
    source.updateHistory = QList<StackSnapshot> {StackSnapshot {}};
    source.linkedDocuments = QList<LinkedDriveDocument> {LinkedDriveDocument {}};

    // The leading :: is needed because this test has the same name and would hide the free
    // function inside the class.
    const CueStack copy = ::duplicateCueStack(source);
    QCOMPARE(copy.name, QStringLiteral("Main Copy"));
    QVERIFY(copy.id != source.id && !copy.id.isNull());
    QCOMPARE(copy.cues.size(), 3);
    QCOMPARE(copy.columns.size(), 2);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(copy.cues.at(i).id != source.cues.at(i).id);
        QCOMPARE(copy.cues.at(i).values, source.cues.at(i).values);
        QCOMPARE(copy.cues.at(i).timerValue, source.cues.at(i).timerValue);
        QCOMPARE(copy.cues.at(i).isStruckThrough, source.cues.at(i).isStruckThrough);
    }
    for (int i = 0; i < 2; ++i) {
        QVERIFY(copy.columns.at(i).id != source.columns.at(i).id);
        QCOMPARE(copy.columns.at(i).name, source.columns.at(i).name);
        QCOMPARE(copy.columns.at(i).width, source.columns.at(i).width);
    }
    // The new ids must differ from each other too, since the plan and the jump names are keyed by
    // them.
    QVERIFY(copy.cues.at(0).id != copy.cues.at(1).id);
    QVERIFY(copy.sourcePlan);
    QCOMPARE(copy.sourcePlan->documents, plan.documents);
    QCOMPARE(copy.sourcePlan->updated, plan.updated);
    // The keys are rewritten from the source's cue ids to those of the copy, cue by cue. Of the
    // four entries only those for cues 0 and 2 survive.
    QCOMPARE(copy.sourcePlan->cues,
             (QMap<QString, SourcePlan::PlanCue> {
                 {uuidText(copy.cues.at(0).id), planCue},
                 {uuidText(copy.cues.at(2).id), SourcePlan::PlanCue {}}}));
    QCOMPARE(copy.jumpNames,
             (std::optional<QMap<QString, QString>>(
                 {{uuidText(copy.cues.at(1).id), QStringLiteral("Demo")}})));
    QVERIFY(!copy.updateHistory);
    QVERIFY(!copy.linkedDocuments);

    QCOMPARE(::duplicateCueStack(source, QStringLiteral("Spare")).name, QStringLiteral("Spare"));
    // A name that is passed is used even when empty; the "Copy" suffix is added when the argument
    // is left out.
    QCOMPARE(::duplicateCueStack(source, QString()).name, QString());
}

void TestCueEditing::duplicateKeepsWhatIsAbsent()
{
    CueStack source = stack(2);
    // What is absent in the source must stay absent, not turn into an empty plan or map.
    QVERIFY(!::duplicateCueStack(source).sourcePlan);
    QVERIFY(!::duplicateCueStack(source).jumpNames);
    // A jump-name map that matches no cue disappears; an empty plan stays a plan.
    source.jumpNames = QMap<QString, QString> {{QStringLiteral("nobody"), QStringLiteral("X")}};
    source.sourcePlan = SourcePlan {};
    const CueStack copy = ::duplicateCueStack(source);
    QVERIFY(!copy.jumpNames);
    QVERIFY(copy.sourcePlan);
    QVERIFY(copy.sourcePlan->cues.isEmpty());
}

// Nothing here needs a window or the clipboard, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestCueEditing)
#include "tst_CueEditing.moc"
