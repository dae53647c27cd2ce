/*
 * Checks what happens to the cue selection when the stacks change, comparing what the hub and the
 * editor each hold afterwards. The data-driven test builds a fresh hub and editor for each row,
 * selects cues 1 and 3, then applies the row's change straight to the hub, so the editor has to
 * learn of it from there. The other test brings the change about through the editor's undo
 * instead.
 */
#include "CueFixtures.h"
#include "editing/CueEditorController.h"
#include "model/DataSyncManager.h"

#include <QtTest>
#include <functional>

using namespace CueFixtures;

// Cue positions belong to one stack: whenever another stack becomes the selected one, however
// that happens, the cue selection of the hub and of the editor is cleared; changes that keep
// the same stack selected keep it.
class TestSelectedStackIdentity : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls the slot with the _data suffix first, then runs the slot of the same name once
    // per row.
    void selectionFollowsStackIdentity_data();
    void selectionFollowsStackIdentity();
    void undoBringingBackADeletedStackClearsTheSelection();
};

namespace {

using Change = std::function<void(DataSyncManager &)>;

QList<CueStack> threeStacks()
{
    // The first number is the cue count. Cue 3 exists in all three stacks, so a selection carried
    // over to the wrong stack would still be in range.
    return {stack(4, {}, 2, QStringLiteral("A")), stack(5, {}, 2, QStringLiteral("B")),
            stack(6, {}, 2, QStringLiteral("C"))};
}

} // namespace

void TestSelectedStackIdentity::selectionFollowsStackIdentity_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("cleared");

    // Stack B (position 1) is selected with cue 3 and a multi-selection.
    QTest::newRow("the selected stack removed: the next one takes its position")
        << Change([](DataSyncManager &hub) {
               // The selected index stays 1 but now names C, so comparing indexes alone would miss
               // the change.
               QList<CueStack> stacks = hub.cueStacks();
               stacks.removeAt(1);
               hub.setCueStacks(stacks);
           })
        << true;
    QTest::newRow("another stack selected by index")
        << Change([](DataSyncManager &hub) { hub.setSelectedCueStackIndex(2); }) << true;
    QTest::newRow("the selected stack replaced by a new one in place")
        << Change([](DataSyncManager &hub) {
               QList<CueStack> stacks = hub.cueStacks();
               // Position and cue count match the old B; only the stack itself is another one.
               stacks[1] = stack(5, {}, 2, QStringLiteral("B2"));
               hub.setCueStacks(stacks);
           })
        << true;
    QTest::newRow("the selected index leaves the stacks")
        << Change([](DataSyncManager &hub) { hub.setSelectedCueStackIndex(7); }) << true;
    QTest::newRow("a stack above removed, selection moved with it in one write")
        << Change([](DataSyncManager &hub) {
               QList<CueStack> stacks = hub.cueStacks();
               stacks.removeAt(0);
               // [A, B, C] becomes [B, C], so B is now at 0. With two separate writes, index 1
               // would name C in between and the selection would be lost.
               hub.setCueStacks(stacks, 0);
           })
        << false;
    QTest::newRow("a stack inserted above, selection moved with it in one write")
        << Change([](DataSyncManager &hub) {
               QList<CueStack> stacks = hub.cueStacks();
               stacks.prepend(stack(1));
               // B moves from 1 to 2 behind the new stack; index 1 would name A.
               hub.setCueStacks(stacks, 2);
           })
        << false;
    QTest::newRow("the selected stack edited (same id)") << Change([](DataSyncManager &hub) {
        QList<CueStack> stacks = hub.cueStacks();
        // Editing a copy of B leaves its id alone, and the id is what must count here, not the
        // name or the values.
        stacks[1].name = QStringLiteral("Renamed");
        stacks[1].cues[0].values[0] = QStringLiteral("edited");
        hub.setCueStacks(stacks);
    }) << false;
    QTest::newRow("another stack removed below") << Change([](DataSyncManager &hub) {
        QList<CueStack> stacks = hub.cueStacks();
        stacks.removeAt(2);
        hub.setCueStacks(stacks);
    }) << false;
}

void TestSelectedStackIdentity::selectionFollowsStackIdentity()
{
    QFETCH(Change, change);
    QFETCH(bool, cleared);

    DataSyncManager hub;
    hub.setCueStacks(threeStacks());
    hub.setSelectedCueStackIndex(1);
    CueEditorController editor(hub);
    editor.handleCueClick(1, false, false);
    // The last argument adds cue 3 to the selection without filling in cue 2, and the hub's single
    // index follows the latest click.
    editor.handleCueClick(3, false, true);
    QCOMPARE(hub.selectedCueIndex(), 3);
    QCOMPARE(editor.selectedCueIndices(), (QSet<int> {1, 3}));

    change(hub);

    if (cleared) {
        QCOMPARE(hub.selectedCueIndex(), -1);
        QVERIFY(editor.selectedCueIndices().isEmpty());
        QVERIFY(!editor.isMultiSelectMode());
        QVERIFY(!editor.hasSelection());
    } else {
        QCOMPARE(hub.selectedCueIndex(), 3);
        QCOMPARE(editor.selectedCueIndices(), (QSet<int> {1, 3}));
    }
}

void TestSelectedStackIdentity::undoBringingBackADeletedStackClearsTheSelection()
{
    DataSyncManager hub;
    hub.setCueStacks(threeStacks());
    hub.setSelectedCueStackIndex(1);
    CueEditorController editor(hub);
    // This entry holds B and the one pushed after the removal does not, so a single undo steps
    // back to here.
    editor.pushHistory();

    // B goes; C takes position 1 and a cue of C is selected.
    QList<CueStack> stacks = hub.cueStacks();
    stacks.removeAt(1);
    hub.setCueStacks(stacks);
    editor.pushHistory();
    // Index 4 is valid in C, with six cues, and also in B, with five, so an index kept across the
    // undo would name B's last cue.
    editor.handleCueClick(4, false, false);
    QCOMPARE(hub.selectedCueIndex(), 4);

    editor.undo();
    QCOMPARE(hub.cueStacks().at(1).name, QStringLiteral("B"));
    QCOMPARE(hub.selectedCueIndex(), -1);
    QVERIFY(editor.selectedCueIndices().isEmpty());

    // Deleting cues afterwards touches nothing of B.
    editor.deleteSelectedCues();
    // A leftover index 4 would have brought this count down to 4.
    QCOMPARE(hub.cueStacks().at(1).cues.size(), 5);
}

QTEST_GUILESS_MAIN(TestSelectedStackIdentity)
#include "tst_SelectedStackIdentity.moc"
