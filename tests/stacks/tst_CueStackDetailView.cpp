/*
 * Drives the whole cue table with mouse, key and menu events and checks what reaches its
 * surroundings. A TableOwner holds the table and stands in for its owner: it keeps the hub's copy
 * of the stack and records saves, publishes, commits, clicks and button calls. A typical slot
 * builds one, waits until the window is exposed, acts, then compares the table's state, the hub's
 * stack and the records. For a change to the stack, the save has to come before the publish. Rows
 * are counted from 0, while the fixture's texts count from 1, so row 1 reads "Cue 2".
 */
#include "TableOwner.h"
#include "stacks/CellTextField.h"
#include "stacks/CellTextFieldWrapper.h"
#include "stacks/CueHeaderRow.h"
#include "stacks/CueRowList.h"
#include "stacks/CueRowView.h"
#include "stacks/HeaderButtons.h"
#include "stacks/ResizableColumnHeader.h"
#include "stacks/ResizeHandle.h"
#include "stacks/ShowControlButton.h"
#include "stacks/SymbolButton.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {
// Delivers one mouse event at once, with no event loop in between, so a test decides when rows are
// redrawn during a drag. A move names no button of its own but keeps the left one held; a release
// leaves none held.
void sendMouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons = Qt::LeftButton,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : buttons, mods);
    QApplication::sendEvent(w, &event);
}

// A plain click comes first, as it does for a user, so the row is selected before the double-click
// opens the cell. The point is computed once, which works because a click does not scroll the
// list.
void doubleClick(TableOwner &o, int row, int column)
{
    const QPoint p = o.cellPoint(row, column);
    QTest::mouseClick(o.viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(o.viewport(), Qt::LeftButton, {}, p);
}

CellTextField *field(TableOwner &o)
{
    return o.table.cellEditor()->field();
}

// Runs the item of the row's context menu.
void runContextMenuItem(TableOwner &o, int row, const QString &item)
{
    // Aims at column 1, so the stack under test needs at least two columns.
    const QPoint p = o.cellPoint(row, 1);
    QContextMenuEvent event(QContextMenuEvent::Mouse, p, o.viewport()->mapToGlobal(p));
    QApplication::sendEvent(o.viewport(), &event);
    // The popup is looked up right after sendEvent returns, so the row's menu has to open without
    // blocking; one that ran its own event loop would hang here.
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    // In a helper, QVERIFY leaves only the helper. The failure is recorded, but the calling test
    // goes on to its next line.
    QVERIFY(menu);
    bool found = false;
    for (QAction *action : menu->actions()) {
        if (action->text() == item) {
            action->trigger();
            found = true;
        }
    }
    // trigger() runs the action without closing the popup, and an open popup would catch the mouse
    // input that follows.
    menu->close();
    QVERIFY2(found, qPrintable(item));
}

// Drags row `from` by its grip to the upper or lower half of row `to`.
void dragRow(TableOwner &o, int from, int to, bool lowerHalf)
{
    QWidget *v = o.viewport();
    const QPoint start = o.gripPoint(from);
    sendMouse(v, QEvent::MouseButtonPress, start);
    // Six points are enough to start the drag. The rows are then redrawn before the target is
    // computed, because a drop target is found only from frames reported during the drag.
    sendMouse(v, QEvent::MouseMove, start + QPoint(0, 6));
    QCoreApplication::processEvents(); // rows report their frames when drawn
    o.viewport()->repaint();
    const QRectF target = o.table.rowRect(to);
    // Three points inside the row's edge pick the half clearly: the upper half drops before the
    // row, the lower half after it.
    const QPoint end(start.x(), int(lowerHalf ? target.bottom() - 3 : target.top() + 3));
    sendMouse(v, QEvent::MouseMove, end);
    sendMouse(v, QEvent::MouseButtonRelease, end);
}

// Reads the order of the cues from their first column. A cue without values, like a newly added
// empty one, shows up as an empty string instead of failing on the index.
QStringList firstValues(const CueStack &stack)
{
    QStringList out;
    for (const Cue &c : stack.cues)
        out << c.values.value(0);
    return out;
}
} // namespace

// Holds no state of its own: each slot builds its own TableOwner, so the slots can run alone or in
// a different order. A slot with a _data partner runs once for each row given there.
class TestCueStackDetailView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void editingKeepsTextOnEveryEnd_data();
    void editingKeepsTextOnEveryEnd();
    void fieldMenuPastesIntoTheEdit();
    void unchangedCommitWritesNothing_data();
    void unchangedCommitWritesNothing();
    void tabMovesThroughCells_data();
    void tabMovesThroughCells();
    void openEditFollowsItsCue_data();
    void openEditFollowsItsCue();
    void rowClicksSelect_data();
    void rowClicksSelect();
    void clickClearsMarksOfThatCue();
    void contextMenuItemsAct_data();
    void contextMenuItemsAct();
    void deletingCueFixesSelection_data();
    void deletingCueFixesSelection();
    void insertingCueShiftsSelection_data();
    void insertingCueShiftsSelection();
    void addsAndDeletesColumns();
    void headerMovesRenamesAndResizes_data();
    void headerMovesRenamesAndResizes();
    void contentWidthAndStretch();
    void selectionScrollsUnlessClicked();
    void revealScrollsToProposedChange();
    void dragDropsWhereTheMarkerShows_data();
    void dragDropsWhereTheMarkerShows();
    void dragNeedsRowFramesFirst();
    void moveUpAndDown_data();
    void moveUpAndDown();
    void autoscrollsNearTheBottomEdge();
    void showControls();
    void scrollBarsMatchThePanel();
};

void TestCueStackDetailView::editingKeepsTextOnEveryEnd_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("Return") << "Return";
    QTest::newRow("Escape keeps the text too") << "Escape";
    QTest::newRow("click on another row") << "click";
}

// Opens "Cue 2" in row 1, types at its end and finishes the edit in one of three ways. In all of
// them the typed text is kept, the editor closes, and exactly one save and one commit are
// recorded.
void TestCueStackDetailView::editingKeepsTextOnEveryEnd()
{
    QFETCH(QString, ending);
    TableOwner o(numberedStack(4));
    QVERIFY(QTest::qWaitForWindowExposed(&o.table));
    doubleClick(o, 1, 1);
    QCOMPARE(o.table.editingCueIndex(), 1);
    QTRY_VERIFY(field(o)->hasFocus());
    QCOMPARE(field(o)->text(), QStringLiteral("Cue 2"));
    // The caret stands behind the five characters with nothing selected, so typing adds to the
    // text instead of replacing it.
    QCOMPARE(field(o)->cursorPosition(), 5);
    QVERIFY(!field(o)->hasSelectedText());
    QTest::keyClicks(field(o), QStringLiteral(" intro"));
    QCOMPARE(o.table.edit()->draft, QStringLiteral("Cue 2 intro"));
    // Reset here, so the count further down covers only the end of the edit.
    o.saves = 0;

    if (ending == QLatin1String("Return"))
        QTest::keyClick(field(o), Qt::Key_Return);
    else if (ending == QLatin1String("Escape"))
        QTest::keyClick(field(o), Qt::Key_Escape);
    else
        QTest::mouseClick(o.viewport(), Qt::LeftButton, {}, o.cellPoint(3, 1));

    QCOMPARE(o.hubCue(1).values.at(1), QStringLiteral("Cue 2 intro"));
    QVERIFY(!o.table.cellEditor()->isOpen());
    QCOMPARE(o.table.editingCueIndex(), -1);
    // One save and one commit also rule out a second commit when the closing field loses the
    // focus.
    QCOMPARE(o.saves, 1);
    QCOMPARE(o.commits.size(), 1);
    QCOMPARE(o.commits.first(), std::make_tuple(o.hubCue(1).id, 1, QStringLiteral("Cue 2 intro")));
}

// The field's own menu takes the keyboard while it is up; the edit goes on and takes the paste.
void TestCueStackDetailView::fieldMenuPastesIntoTheEdit()
{
    TableOwner o(numberedStack(3));
    QVERIFY(QTest::qWaitForWindowExposed(&o.table));
    QApplication::setActiveWindow(&o.table);
    QVERIFY(QTest::qWaitForWindowActive(&o.table));
    doubleClick(o, 1, 1);
    QTRY_VERIFY(field(o)->hasFocus());
    QApplication::clipboard()->setText(QStringLiteral(" intro"));
    QMenu *shown = nullptr;
    // Clicked once the menu's window is up, as a user's click comes.
    QTimer::singleShot(50, [&shown] {
        shown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // With no popup the pointer stays null, and the check after sendEvent reports it.
        if (!shown)
            return;
        for (QAction *action : shown->actions()) {
            if (action->text() == QLatin1String("Paste"))
                QTest::mouseClick(shown, Qt::LeftButton, {},
                                  shown->actionGeometry(action).center());
        }
    });
    const QPoint p = field(o)->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, p, field(o)->mapToGlobal(p));
    QApplication::sendEvent(field(o), &event);
    QVERIFY(shown);
    // The menu took the focus from the field, which must not count as the end of the edit: the
    // editor is still open, it gets the focus back, and nothing has been committed until Return.
    QVERIFY(o.table.cellEditor()->isOpen());
    QTRY_VERIFY(field(o)->hasFocus());
    QCOMPARE(field(o)->text(), QStringLiteral("Cue 2 intro"));
    QCOMPARE(o.commits.size(), 0);
    QTest::keyClick(field(o), Qt::Key_Return);
    QCOMPARE(o.hubCue(1).values.at(1), QStringLiteral("Cue 2 intro"));
}

void TestCueStackDetailView::unchangedCommitWritesNothing_data()
{
    QTest::addColumn<int>("column");
    QTest::newRow("value cell reports the unchanged text") << 1;
    // Column -1 is the timer cell. Leaving it unchanged sends no commit report, whereas a value
    // cell reports its text even when it is the same.
    QTest::newRow("timer cell reports nothing") << -1;
}

void TestCueStackDetailView::unchangedCommitWritesNothing()
{
    QFETCH(int, column);
    TableOwner o(numberedStack(3));
    QVERIFY(QTest::qWaitForWindowExposed(&o.table));
    doubleClick(o, 0, column);
    QTRY_VERIFY(field(o)->hasFocus());
    QTest::keyClick(field(o), Qt::Key_Return);
    // The stack is not written back when the text is the same, yet ending the edit still asks for
    // one save.
    QCOMPARE(o.stackWrites, 0);
    QCOMPARE(o.saves, 1);
    if (column >= 0)
        QCOMPARE(o.commits,
                 (QList<std::tuple<QUuid, int, QString>> {
                     {o.hubCue(0).id, column, QStringLiteral("Cue 1")}}));
    else
        QVERIFY(o.commits.isEmpty());
}

void TestCueStackDetailView::tabMovesThroughCells_data()
{
    QTest::addColumn<int>("startColumn");
    QTest::addColumn<QList<int>>("moves");
    QTest::addColumn<int>("expectedColumn"); // -2: editing closed
    // The fixture has the value columns 0 and 1, and the tab order is 0, 1, -1. From column 1 one
    // Tab therefore reaches the timer, and stepping past either end closes the edit.
    QTest::newRow("Tab from the last value cell reaches the timer") << 1 << QList<int> {1} << -1;
    QTest::newRow("Tab on the timer closes") << -1 << QList<int> {1} << -2;
    QTest::newRow("Shift-Tab on the first value cell closes") << 0 << QList<int> {-1} << -2;
    // Two steps back from the timer: -1 to 1, then 1 to 0.
    QTest::newRow("Shift-Tab from the timer") << -1 << QList<int> {-1, -1} << 0;
}

void TestCueStackDetailView::tabMovesThroughCells()
{
    QFETCH(int, startColumn);
    QFETCH(QList<int>, moves);
    QFETCH(int, expectedColumn);
    TableOwner o(numberedStack(3));
    QVERIFY(QTest::qWaitForWindowExposed(&o.table));
    doubleClick(o, 2, startColumn);
    QTRY_VERIFY(field(o)->hasFocus());
    int typed = 0;
    for (int move : moves) {
        // One letter is typed in each cell before it is left, so each has a changed draft to
        // commit, and the number of moves equals the number of saves expected below.
        QTest::keyClicks(field(o), QStringLiteral("x"));
        ++typed;
        QTest::keyClick(field(o), move > 0 ? Qt::Key_Tab : Qt::Key_Backtab,
                        move > 0 ? Qt::NoModifier : Qt::ShiftModifier);
    }
    if (expectedColumn == -2) {
        QVERIFY(!o.table.edit());
        QVERIFY(!o.table.cellEditor()->isOpen());
    } else {
        QVERIFY(o.table.edit());
        QCOMPARE(o.table.edit()->column, expectedColumn);
        // The editor that opened next shows the stored text of its own cell, not the draft of the
        // cell just left.
        QCOMPARE(field(o)->text(), CueRowView::cellText(o.hubCue(2), expectedColumn));
    }
    QCOMPARE(o.saves, typed); // every cell left by Tab was committed once
    // The row is the third cue, holding "3", "Cue 3" and an empty timer. One typed letter makes
    // "3x", "Cue 3x" or "x", depending on the starting column.
    const QString startText = startColumn == -1
        ? QStringLiteral("x")
        : (startColumn == 0 ? QStringLiteral("3x") : QStringLiteral("Cue 3x"));
    QCOMPARE(CueRowView::cellText(o.hubCue(2), startColumn), startText);
}

void TestCueStackDetailView::openEditFollowsItsCue_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("draftKept"); // written into the edited cue, wherever it now is
    QTest::newRow("row above deleted from its menu") << "delete above" << true;
    QTest::newRow("cue added above from the menu") << "insert above" << true;
    QTest::newRow("cue added above elsewhere") << "outside insert above" << true;
    QTest::newRow("cues moved elsewhere") << "outside move" << true;
    QTest::newRow("edited cue deleted elsewhere") << "outside delete edited" << false;
    QTest::newRow("another stack shown") << "outside stack switch" << false;
    QTest::newRow("drag started") << "drag" << true;
}

// Types a draft into the third cue, changes the stack under the open edit, then ends the edit. The
// draft has to land in the cue with the same id wherever it now stands, and in no other cue. If
// that cue is gone, the draft is dropped.
void TestCueStackDetailView::openEditFollowsItsCue()
{
    QFETCH(QString, change);
    QFETCH(bool, draftKept);
    TableOwner o(numberedStack(5));
    QVERIFY(QTest::qWaitForWindowExposed(&o.table));
    // A copy from before the edit. Its ids and texts are what the final stack is compared with, so
    // it must not follow later changes.
    const CueStack before = o.hubStack;
    const QUuid edited = before.cues.at(2).id;
    doubleClick(o, 2, 1);
    QTRY_VERIFY(field(o)->hasFocus());
    QTest::keyClicks(field(o), QStringLiteral(" draft"));

    CueStack outside = o.hubStack;
    if (change == QLatin1String("delete above")) {
        // The edited cue moves from row 2 to row 1 here, while the two insertions push it to row 3
        // and the outside move takes it to row 4. An edit that remembered only its row would write
        // into a neighbour.
        runContextMenuItem(o, 0, QStringLiteral("Delete Cue"));
    } else if (change == QLatin1String("insert above")) {
        runContextMenuItem(o, 1, QStringLiteral("Add Cue Above"));
    } else if (change == QLatin1String("outside insert above")) {
        outside.cues.insert(0, Cue {});
        o.table.setCueStack(outside);
    } else if (change == QLatin1String("outside move")) {
        outside.cues.move(2, 4);
        o.table.setCueStack(outside);
    } else if (change == QLatin1String("outside delete edited")) {
        outside.cues.removeAt(2);
        o.table.setCueStack(outside);
    } else if (change == QLatin1String("outside stack switch")) {
        // The new stack has the same texts but other cue ids, so a match by text or by row would
        // wrongly accept the draft.
        outside = numberedStack(5);
        o.table.setCueStack(outside);
    } else if (change == QLatin1String("drag")) {
        // Row 0 is moved by eight points and released at once. The drag starts, which is what the
        // open edit has to survive, but the pointer never gets as far as another place in the
        // list.
        const QPoint p = o.gripPoint(0);
        sendMouse(o.viewport(), QEvent::MouseButtonPress, p);
        sendMouse(o.viewport(), QEvent::MouseMove, p + QPoint(0, 8));
        sendMouse(o.viewport(), QEvent::MouseButtonRelease, p + QPoint(0, 8));
    }
    o.table.endEditing();
    QVERIFY(!o.table.edit());

    const CueStack &shown = o.table.cueStack();
    int found = 0;
    for (const Cue &cue : shown.cues) {
        // Cues are paired by id, because after an insertion, a deletion or a move the same index
        // names a different cue.
        const auto original = std::find_if(before.cues.cbegin(), before.cues.cend(),
                                           [&](const Cue &c) { return c.id == cue.id; });
        if (cue.id == edited) {
            ++found;
            QCOMPARE(cue.values.at(1),
                     draftKept ? QStringLiteral("Cue 3 draft") : QStringLiteral("Cue 3"));
        } else if (original != before.cues.cend()) {
            QCOMPARE(cue.values, original->values); // no other cue took the draft
        } else {
            // A cue with an unknown id was just added and has to be empty, or it has taken the
            // draft. A switched stack is exempt, since its cues are all unknown and have texts of
            // their own.
            QVERIFY(cue.values.join(QString()).isEmpty()
                    || change == QLatin1String("outside stack switch"));
        }
    }
    QCOMPARE(found, draftKept ? 1 : 0);
}

void TestCueStackDetailView::rowClicksSelect_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("reordering");
    QTest::addColumn<bool>("onGrip");
    QTest::addColumn<bool>("selects");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("command");
    QTest::newRow("plain") << Qt::KeyboardModifiers() << false << false << true << false << false;
    QTest::newRow("shift") << Qt::KeyboardModifiers(Qt::ShiftModifier) << false << false << true
                           << true << false;
    // ControlModifier is the Command key on macOS and Ctrl elsewhere.
    QTest::newRow("command") << Qt::KeyboardModifiers(Qt::ControlModifier) << false << false << true
                             << false << true;
    QTest::newRow("ignored while reordering")
        << Qt::KeyboardModifiers() << true << false << false << false << false;
    // While reordering, a click on a cell is ignored, but a click on the grip that never becomes a
    // drag still selects the row.
    QTest::newRow("grip still selects while reordering")
        << Qt::KeyboardModifiers() << true << true << true << false << false;
}

void TestCueStackDetailView::rowClicksSelect()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, reordering);
    QFETCH(bool, onGrip);
    QFETCH(bool, selects);
    QFETCH(bool, shift);
    QFETCH(bool, command);
    TableOwner o(numberedStack(40));
    QVERIFY(QTest::qWaitForWindowExposed(&o.table));
    o.table.setIsReorderingCues(reordering);
    const int before = o.scroll();
    const QPoint p = onGrip ? o.gripPoint(9) : o.cellPoint(9, 1);
    // Grip clicks are sent without modifiers, so a grip row in the data has to expect false for
    // both shift and command.
    QTest::mouseClick(o.viewport(), Qt::LeftButton, onGrip ? Qt::KeyboardModifiers() : modifiers,
                      p);
    if (!selects) {
        QVERIFY(o.clicks.isEmpty());
        return;
    }
    QCOMPARE(o.clicks.size(), 1);
    QCOMPARE(o.clicks.first(), std::make_tuple(9, shift, command));
    QCOMPARE(o.table.selectedCueIndex(), 9);
    QCOMPARE(o.scroll(), before); // a click never scrolls the list
}

// A click on a row clears all marks of that cue, whichever cell was hit, and leaves other cues
// alone. The second cue is marked in column 0 and on the timer, the click lands in column 1, and
// both marks go with a single signal.
void TestCueStackDetailView::clickClearsMarksOfThatCue()
{
    TableOwner o(numberedStack(3));
    QVERIFY(QTest::qWaitForWindowExposed(&o.table));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    o.marks.setMarks(
        {{o.hubCue(1).id, {{0, {QStringLiteral("Ana"), now}}, {-1, {QStringLiteral("Ana"), now}}}},
         {o.hubCue(2).id, {{1, {QStringLiteral("Ben"), now}}}}});
    QSignalSpy spy(&o.marks, &UserEditMarks::marksChanged);
    QTest::mouseClick(o.viewport(), Qt::LeftButton, {}, o.cellPoint(0, 1));
    // A cue without marks has nothing to clear, so no signal is sent.
    QCOMPARE(spy.count(), 0);
    QTest::mouseClick(o.viewport(), Qt::LeftButton, {}, o.cellPoint(1, 1));
    QCOMPARE(spy.count(), 1);
    QVERIFY(!o.marks.markUser(o.hubCue(1).id, -1));
    QCOMPARE(o.marks.markUser(o.hubCue(2).id, 1), std::optional<QString>(QStringLiteral("Ben")));
}

void TestCueStackDetailView::contextMenuItemsAct_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("expectedOrder"); // first values after the action
    QTest::addColumn<QStringList>("expectedCalls");
    QTest::addColumn<int>("expectedSaves");
    const QStringList same {"1", "2", "3", "4"};
    // The menu is opened on row 1, the cue "2". Adding above puts the empty cue at index 1, adding
    // below puts it at index 2.
    QTest::newRow("add above") << "Add Cue Above" << QStringList {"1", "", "2", "3", "4"}
                               << QStringList {} << 1;
    QTest::newRow("add below") << "Add Cue Below" << QStringList {"1", "2", "", "3", "4"}
                               << QStringList {} << 1;
    QTest::newRow("move up") << "Move Up" << QStringList {"2", "1", "3", "4"} << QStringList {}
                             << 1;
    QTest::newRow("move down") << "Move Down" << QStringList {"1", "3", "2", "4"} << QStringList {}
                               << 1;
    QTest::newRow("delete") << "Delete Cue" << QStringList {"1", "3", "4"} << QStringList {} << 1;
    // Copy and paste are handed to the owner with the row number. The table itself changes
    // nothing, so there is no save.
    QTest::newRow("copy") << "Copy Cue" << same << QStringList {"copy 1"} << 0;
    QTest::newRow("paste") << "Paste Cue" << same << QStringList {"paste 1"} << 0;
    QTest::newRow("strike through") << "Strike Through" << same << QStringList {} << 1;
}

void TestCueStackDetailView::contextMenuItemsAct()
{
    QFETCH(QString, item);
    QFETCH(QStringList, expectedOrder);
    QFETCH(QStringList, expectedCalls);
    QFETCH(int, expectedSaves);
    TableOwner o(numberedStack(4));
    QVERIFY(QTest::qWaitForWindowExposed(&o.table));
    runContextMenuItem(o, 1, item);
    QCOMPARE(firstValues(o.table.cueStack()), expectedOrder);
    QCOMPARE(o.calls, expectedCalls);
    QCOMPARE(o.saves, expectedSaves);
    // Saves and publishes have to match in number: an action that changes the stack gives one of
    // each, one that does not gives none.
    QCOMPARE(o.publishes, expectedSaves);
    if (expectedSaves)
        QCOMPARE(o.order.first(), QStringLiteral("save"));
    if (item == QLatin1String("Strike Through"))
        QVERIFY(o.hubCue(1).isStruckThrough);
}

void TestCueStackDetailView::deletingCueFixesSelection_data()
{
    QTest::addColumn<int>("deleted");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QList<int>>("multi");
    QTest::addColumn<int>("expectedSelected");
    QTest::addColumn<QList<int>>("expectedMulti");
    QTest::addColumn<bool>("timeCleared");
    // Rows behind the deleted one move up: with row 1 gone, the selection 3 becomes 2 and the set
    // {0, 3, 4} becomes {0, 2, 3}.
    QTest::newRow("above the selection")
        << 1 << 3 << QList<int> {0, 3, 4} << 2 << QList<int> {0, 2, 3} << false;
    // Deleting the live cue leaves no selection (-1) and clears its time. The set {1, 3, 5} loses
    // 3, and 5 becomes 4.
    QTest::newRow("the selected cue")
        << 3 << 3 << QList<int> {1, 3, 5} << -1 << QList<int> {1, 4} << true;
    QTest::newRow("below the selection")
        << 5 << 3 << QList<int> {3, 5} << 3 << QList<int> {3} << false;
}

void TestCueStackDetailView::deletingCueFixesSelection()
{
    QFETCH(int, deleted);
    QFETCH(int, selected);
    QFETCH(QList<int>, multi);
    QFETCH(int, expectedSelected);
    QFETCH(QList<int>, expectedMulti);
    QFETCH(bool, timeCleared);
    TableOwner o(numberedStack(6));
    QVERIFY(QTest::qWaitForWindowExposed(&o.table));
    o.table.setSelectedCueIndex(selected);
    o.table.setSelectedCueIndices(QSet<int>(multi.cbegin(), multi.cend()));
    o.table.setSelectedCueTime(90);
    // Takes the id of a cue that outlives the deletion, before the rows shift. Looking it up
    // afterwards through the new indices proves that the set still names the same cue and does not
    // merely hold plausible numbers.
    const QUuid multiSurvivor = o.hubCue(multi.first() == deleted ? multi.at(1) : multi.first()).id;
    o.table.deleteCue(deleted);
    QCOMPARE(o.table.selectedCueIndex(), expectedSelected);
    QCOMPARE(o.table.selectedCueIndices(), QSet<int>(expectedMulti.cbegin(), expectedMulti.cend()));
    QCOMPARE(o.table.selectedCueTime(),
             timeCleared ? std::optional<qint64>() : std::optional<qint64>(90));
    // The multi-selection still names the same cues.
    bool named = false;
    for (int i : o.table.selectedCueIndices())
        named |= o.hubCue(i).id == multiSurvivor;
    QVERIFY(named);
    QCOMPARE(o.order, (QStringList {"save", "publish"}));
}

void TestCueStackDetailView::insertingCueShiftsSelection_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("expectedSelected");
    QTest::addColumn<QList<int>>("expectedMulti");
    QTest::addColumn<int>("expectedNewRow");
    // Indices at or behind the new row go up by one: inserting at 2 turns the selection 3 into 4
    // and the set {1, 3} into {1, 4}.
    QTest::newRow("above the selection") << 2 << 4 << QList<int> {1, 4} << 2;
    QTest::newRow("below the selection") << 4 << 3 << QList<int> {1, 3} << 4;
    // A position past the end is cut to the count, so 99 in a stack of 20 gives the new row index
    // 20.
    QTest::newRow("beyond the end appends") << 99 << 3 << QList<int> {1, 3} << 20;
}

void TestCueStackDetailView::insertingCueShiftsSelection()
{
    QFETCH(int, position);
    QFETCH(int, expectedSelected);
    QFETCH(QList<int>, expectedMulti);
    QFETCH(int, expectedNewRow);
    TableOwner o(numberedStack(20));
    QVERIFY(QTest::qWaitForWindowExposed(&o.table));
    o.table.setSelectedCueIndex(3);
    o.table.setSelectedCueIndices({1, 3});
    // Selecting row 3 may already have scrolled the list, so it is put back to 0. Any offset found
    // at the end then comes from the insertion.
    o.table.rowList()->verticalScrollBar()->setValue(0);
    o.table.insertCue(position);
    QCOMPARE(o.table.selectedCueIndex(), expectedSelected);
    QCOMPARE(o.table.selectedCueIndices(), QSet<int>(expectedMulti.cbegin(), expectedMulti.cend()));
    QCOMPARE(o.hubStack.cues.size(), 21);
    // The new cue has one empty value for each of the two columns.
    QCOMPARE(o.hubCue(expectedNewRow).values, (QList<QString> {QString(), QString()}));
    QCOMPARE(o.scroll(), 0); // the table's own shift does not scroll
}

void TestCueStackDetailView::addsAndDeletesColumns()
{
    // The second cue has one value for three columns. Adding a column appends one empty value to
    // it and does not fill the gap, so {"2"} becomes {"2", ""}.
    CueStack stack = makeStack({"#", "Description", "Column 4"}, {{"1", "a", "x"}, {"2"}});
    TableOwner o(stack);
    QVERIFY(QTest::qWaitForWindowExposed(&o.table));
    HeaderButtons *buttons = o.table.headerRow()->headerButtons();
    QTest::mouseClick(buttons->addColumnButton(), Qt::LeftButton);
    QCOMPARE(o.hubStack.columns.size(), 4);
    // The name is built from the new column count, 3 + 1, and may repeat a name that is already
    // there. Columns are told apart by id.
    QCOMPARE(o.hubStack.columns.last().name, QStringLiteral("Column 4"));
    QCOMPARE(o.hubStack.columns.last().width, 100.0);
    QCOMPARE(o.hubCue(0).values, (QList<QString> {"1", "a", "x", ""}));
    QCOMPARE(o.hubCue(1).values, (QList<QString> {"2", ""}));
    QCOMPARE(o.table.headerRow()->headers().size(), 4);

    // Removes the value at index 1 from each cue. The short cue loses the empty value it had just
    // been given and is back to {"2"}.
    o.table.deleteColumn(1);
    QCOMPARE(o.hubStack.columns.size(), 3);
    QCOMPARE(o.hubCue(0).values, (QList<QString> {"1", "x", ""}));
    QCOMPARE(o.hubCue(1).values, (QList<QString> {"2"}));
    QCOMPARE(o.order, (QStringList {"save", "publish", "save", "publish"}));
}

void TestCueStackDetailView::headerMovesRenamesAndResizes_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("expectedNames");
    QTest::addColumn<QStringList>("expectedValues"); // of the first cue
    QTest::addColumn<double>("expectedWidth"); // of the acted-on column
    const QStringList names {"#", "Description", "Preset", "Video"};
    const QStringList values {"1", "Intro", "P1", "V1"};
    QTest::newRow("move second column right")
        << "right" << QStringList {"#", "Preset", "Description", "Video"}
        << QStringList {"1", "P1", "Intro", "V1"} << 100.0;
    QTest::newRow("move second column left")
        << "left" << QStringList {"Description", "#", "Preset", "Video"}
        << QStringList {"Intro", "1", "P1", "V1"} << 100.0;
    QTest::newRow("rename") << "rename" << QStringList {"#", "Notes", "Preset", "Video"} << values
                            << 100.0;
    QTest::newRow("rename to empty")
        << "rename empty" << QStringList {"#", "", "Preset", "Video"} << values << 100.0;
    // Starting from a width of 100, 130.4 is rounded to 130.
    QTest::newRow("resize rounds 30.4 to 30") << "resize 30.4" << names << values << 130.0;
    // 100 - 80 = 20 lies below the smallest width, so it stops at 50.
    QTest::newRow("resize stops at 50") << "resize -80" << names << values << 50.0;
}

void TestCueStackDetailView::headerMovesRenamesAndResizes()
{
    QFETCH(QString, action);
    QFETCH(QStringList, expectedNames);
    QFETCH(QStringList, expectedValues);
    QFETCH(double, expectedWidth);
    CueStack stack
        = makeStack({"#", "Description", "Preset", "Video"}, {{"1", "Intro", "P1", "V1"}});
    // Wide enough content that the description column gets no extra width.
    TableOwner o(stack, QSize(400, 300));
    QVERIFY(QTest::qWaitForWindowExposed(&o.table));
    const QUuid columnID = stack.columns.at(1).id;
    ResizableColumnHeader *header = o.table.headerRow()->headers().at(1);
    QVERIFY(!header->isMoveBlocked(true) && !header->isMoveBlocked(false));
    // The outer columns cannot move outwards: the first is blocked to the left, the last to the
    // right.
    QVERIFY(o.table.headerRow()->headers().first()->isMoveBlocked(false));
    QVERIFY(o.table.headerRow()->headers().last()->isMoveBlocked(true));

    if (action == QLatin1String("right") || action == QLatin1String("left")) {
        // The move buttons are checked as visible after the pointer has entered the header, so the
        // enter event comes before the click.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), header->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(header, &enter);
        SymbolButton *button = action == QLatin1String("right") ? header->moveRightButton()
                                                                : header->moveLeftButton();
        QVERIFY(button->isVisible() && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    } else if (action.startsWith(QLatin1String("rename"))) {
        QTest::mouseClick(header, Qt::LeftButton, {}, header->titleRect().center());
        QVERIFY(header->isEditing());
        QLineEdit *rename = header->renameField();
        QCOMPARE(rename->placeholderText(), QStringLiteral("Column Title"));
        rename->selectAll();
        QTest::keyClick(rename, Qt::Key_Backspace);
        if (action == QLatin1String("rename"))
            QTest::keyClicks(rename, QStringLiteral("Notes"));
        QCOMPARE(o.saves, 0); // each keystroke renames; the step is recorded on commit
        QTest::keyClick(rename, Qt::Key_Return);
        QVERIFY(!header->isEditing());
    } else {
        // Cuts off the seven characters of "resize " and leaves the distance, such as 30.4.
        const double dx = action.mid(7).toDouble();
        ResizeHandle *handle = header->resizeHandle();
        const QPoint start = handle->rect().center();
        const QPointF globalStart = handle->mapToGlobal(QPointF(start)); // the handle moves along
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(start),
                          QPointF(handle->mapToGlobal(start)), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(handle, &press);
        // Two moves, to half the distance and then to all of it. The width has to follow from the
        // distance since the press; adding up the moves would give 15.2 + 30.4 = 45.6 instead of
        // 30.4.
        for (double step : {dx / 2, dx}) {
            const QPointF to = QPointF(start) + QPointF(step, 0);
            QMouseEvent move(QEvent::MouseMove, to, globalStart + QPointF(step, 0), Qt::NoButton,
                             Qt::LeftButton, {});
            QApplication::sendEvent(handle, &move);
        }
        // The width may follow the pointer while dragging, but no undo step is recorded before the
        // release.
        QCOMPARE(o.saves, 0);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(start),
                            QPointF(handle->mapToGlobal(start)), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(handle, &release);
    }

    QStringList names;
    double width = 0;
    for (const Column &c : o.hubStack.columns) {
        names << c.name;
        // Looked up by id, because the column stands at another index after a move.
        if (c.id == columnID)
            width = c.width;
    }
    QCOMPARE(names, expectedNames);
    QCOMPARE(QStringList(o.hubCue(0).values), expectedValues);
    QCOMPARE(width, expectedWidth);
    // One undo step after the change, then the publish.
    QCOMPARE(o.order, (QStringList {"save", "publish"}));
}

void TestCueStackDetailView::contentWidthAndStretch()
{
    // A stack with no columns and one cue without values leaves only the fixed parts and the timer
    // column in the content width.
    TableOwner empty(makeStack({}, {{}}), QSize(300, 300));
    QCOMPARE(empty.table.contentWidth(), 98 + empty.table.timerWidth() + 24);

    CueStack stack = makeStack({"#", "Notes", "Long Description"}, {{"1", "n", "d"}});
    TableOwner o(stack, QSize(1200, 300));
    QVERIFY(QTest::qWaitForWindowExposed(&o.table));
    // Each column counts its width of 100 plus 8, so three make 324. With the fixed parts, that is
    // 446 plus the timer width.
    const double content = 3 * (100 + 8) + 98 + o.table.timerWidth() + 24;
    QCOMPARE(o.table.contentWidth(), content);
    const double panel = o.viewport()->width();
    const auto &headers = o.table.headerRow()->headers();
    // Space left over in the panel goes to the third column alone. With a panel of 1200 and
    // content of 520 it would get 100 + 680 = 780, and its header 788, while the second header
    // stays at 108.
    QCOMPARE(headers.at(2)->displayWidth(), qRound(100 + (panel - content)) + 8);
    QCOMPARE(headers.at(1)->displayWidth(), 108);
    const QRectF cell = o.table.cellRect(0, 2);
    QCOMPARE(cell.width(), 100 + (panel - content));

    // 400 is narrower than the content, so there is nothing to hand out. The column returns to its
    // own width, and the horizontal bar gets a range to scroll.
    o.table.resize(400, 300);
    QCOMPARE(o.table.headerRow()->headers().at(2)->displayWidth(), 108);
    QVERIFY(o.table.rowList()->horizontalScrollBar()->maximum() > 0);
}

void TestCueStackDetailView::selectionScrollsUnlessClicked()
{
    TableOwner o(numberedStack(300));
    QVERIFY(QTest::qWaitForWindowExposed(&o.table));
    // Measured from top to top, so it includes any gap between rows, which the height of one row
    // would miss.
    const int slot = int(o.table.rowRect(1).top() - o.table.rowRect(0).top());
    const int height = o.viewport()->height();
    // Stepping from outside (keyboard, the bar's buttons) puts the row at the 20 % line.
    o.table.setSelectedCueIndex(150);
    // The point 20 % down the row meets the point 20 % down the viewport. With a slot of 40 and a
    // height of 600 that is 6000 + 8 - 120 = 5888.
    QCOMPARE(o.scroll(), qRound(150 * slot + 0.2 * slot - 0.2 * height));
    const QRectF row = o.table.rowRect(150);
    // The same rule seen from the row's place in the viewport. One point of slack covers the
    // rounding of the scroll value.
    QVERIFY(std::abs(row.top() - 2 + 0.2 * slot - 0.2 * height) <= 1);

    // A click on a visible row selects it without moving the list.
    const int before = o.scroll();
    // Row 152 is two rows below the one just placed near the top, so it is in view. A scroll like
    // the one above would move the list, which is what the check rules out.
    QTest::mouseClick(o.viewport(), Qt::LeftButton, {}, o.cellPoint(152, 1));
    QCOMPARE(o.table.selectedCueIndex(), 152);
    QCOMPARE(o.scroll(), before);
}

void TestCueStackDetailView::revealScrollsToProposedChange()
{
    TableOwner o(numberedStack(300));
    QVERIFY(QTest::qWaitForWindowExposed(&o.table));
    const int slot = int(o.table.rowRect(1).top() - o.table.rowRect(0).top());
    const int height = o.viewport()->height();
    // The stack id is a new one that matches no shown stack, so the request has to be ignored
    // although its cue id does exist here.
    o.reveal.setRequest(ProposedChangeReveal::Request {QUuid::createUuid(), o.hubCue(200).id,
                                                       ProposedChangeReveal::Kind::change,
                                                       QUuid::createUuid()});
    QCOMPARE(o.scroll(), 0); // another stack's request
    o.reveal.setRequest(ProposedChangeReveal::Request {
        o.hubStack.id, o.hubCue(200).id, ProposedChangeReveal::Kind::change, QUuid::createUuid()});
    // The same formula as for the live cue, but with the line at 35 %: a slot of 40 and a height
    // of 600 give 8000 + 14 - 210 = 7804.
    QCOMPARE(o.scroll(), qRound(200 * slot + 0.35 * slot - 0.35 * height));
}

void TestCueStackDetailView::dragDropsWhereTheMarkerShows_data()
{
    QTest::addColumn<QList<int>>("multi");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("lowerHalf");
    QTest::addColumn<QStringList>("expectedOrder");
    QTest::addColumn<QList<int>>("expectedMulti");
    QTest::addColumn<int>("expectedSelected");
    // The drop point is before row 3. Taking the dragged row out first moves that point up by one,
    // so cue "2" ends at index 2 and the selection goes with it.
    QTest::newRow("one row down before row 3")
        << QList<int> {} << 1 << 1 << 3 << false << QStringList {"1", "3", "2", "4", "5"}
        << QList<int> {} << 2;
    // Row 0 is not in the set {3, 4}, so it moves alone. It passes only rows 1 and 2, and the set
    // and the selection keep their numbers.
    QTest::newRow("row outside the multi-selection moves alone")
        << QList<int> {3, 4} << 3 << 0 << 2 << true << QStringList {"2", "3", "1", "4", "5"}
        << QList<int> {3, 4} << 3;
    // Row 2 belongs to the set, so all three rows travel and close up in their old order before
    // cue "2". The set becomes {0, 1, 2}, and the selected cue "3" goes from index 2 to 1.
    QTest::newRow("non-adjacent block moves as one")
        << QList<int> {0, 2, 4} << 2 << 2 << 1 << false << QStringList {"1", "3", "5", "2", "4"}
        << QList<int> {0, 1, 2} << 1;
    QTest::newRow("after the last row")
        << QList<int> {} << -1 << 0 << 4 << true << QStringList {"2", "3", "4", "5", "1"}
        << QList<int> {} << -1;
}

void TestCueStackDetailView::dragDropsWhereTheMarkerShows()
{
    QFETCH(QList<int>, multi);
    QFETCH(int, selected);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, lowerHalf);
    QFETCH(QStringList, expectedOrder);
    QFETCH(QList<int>, expectedMulti);
    QFETCH(int, expectedSelected);
    TableOwner o(numberedStack(5));
    QVERIFY(QTest::qWaitForWindowExposed(&o.table));
    o.table.setSelectedCueIndex(selected);
    o.table.setSelectedCueIndices(QSet<int>(multi.cbegin(), multi.cend()));
    // Read after the selection is set, since that may scroll; the drag itself must leave the
    // offset alone.
    const int scroll = o.scroll();
    dragRow(o, from, to, lowerHalf);
    QVERIFY(o.table.dragRows().isEmpty());
    QCOMPARE(firstValues(o.hubStack), expectedOrder);
    QCOMPARE(o.table.selectedCueIndices(), QSet<int>(expectedMulti.cbegin(), expectedMulti.cend()));
    QCOMPARE(o.table.selectedCueIndex(), expectedSelected);
    QCOMPARE(o.scroll(), scroll);
    QCOMPARE(o.order, (QStringList {"save", "publish"}));
}

void TestCueStackDetailView::dragNeedsRowFramesFirst()
{
    TableOwner o(numberedStack(5));
    QVERIFY(QTest::qWaitForWindowExposed(&o.table));
    o.table.setSelectedCueIndices({0, 1});
    // Dropping a block at its own place changes nothing and records nothing.
    dragRow(o, 0, 2, false);
    // Rows 0 and 1 were dropped before row 2, which is where they already end.
    QCOMPARE(firstValues(o.hubStack), (QStringList {"1", "2", "3", "4", "5"}));
    QCOMPARE(o.saves, 0);

    // Released before any row reported its frame: no target, nothing moves.
    const QPoint p = o.gripPoint(0);
    sendMouse(o.viewport(), QEvent::MouseButtonPress, p);
    // Nothing is drawn between the press and the release, so this drag has no frames, although the
    // one before it had. Frames of an earlier drag must not be used again, as rows may have moved
    // since.
    sendMouse(o.viewport(), QEvent::MouseMove, p + QPoint(0, 200));
    // The grip of row 0 picks up the whole selected block, even while there is no target yet.
    QCOMPARE(o.table.dragRows(), (QList<int> {0, 1}));
    QVERIFY(!o.table.dropTarget());
    sendMouse(o.viewport(), QEvent::MouseButtonRelease, p + QPoint(0, 200));
    QCOMPARE(firstValues(o.hubStack), (QStringList {"1", "2", "3", "4", "5"}));
    QCOMPARE(o.stackWrites, 0);
}

void TestCueStackDetailView::moveUpAndDown_data()
{
    QTest::addColumn<QList<int>>("multi");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("step");
    QTest::addColumn<QStringList>("expectedOrder");
    QTest::newRow("down swaps with the next")
        << QList<int> {} << 1 << 1 << QStringList {"1", "3", "2", "4", "5"};
    QTest::newRow("up swaps with the previous")
        << QList<int> {} << 1 << -1 << QStringList {"2", "1", "3", "4", "5"};
    // The set {0, 1} already starts at the top. The whole block stays put, so row 1 does not swap
    // places with row 0 inside it.
    QTest::newRow("up from the first row does nothing")
        << QList<int> {0, 1} << 1 << -1 << QStringList {"1", "2", "3", "4", "5"};
    QTest::newRow("down from the second-to-last goes last")
        << QList<int> {} << 3 << 1 << QStringList {"1", "2", "3", "5", "4"};
    QTest::newRow("down at the last row does nothing")
        << QList<int> {3, 4} << 3 << 1 << QStringList {"1", "2", "3", "4", "5"};
    // Rows 1 and 2 step down together, which means that cue "4" jumps over both of them.
    QTest::newRow("block down") << QList<int> {1, 2} << 2 << 1
                                << QStringList {"1", "4", "2", "3", "5"};
}

void TestCueStackDetailView::moveUpAndDown()
{
    QFETCH(QList<int>, multi);
    QFETCH(int, row);
    QFETCH(int, step);
    QFETCH(QStringList, expectedOrder);
    TableOwner o(numberedStack(5));
    o.table.setSelectedCueIndices(QSet<int>(multi.cbegin(), multi.cend()));
    // Called directly, with no pointer or drawn rows involved, so there is no need to wait for the
    // window.
    o.table.moveCues(row, step);
    QCOMPARE(firstValues(o.table.cueStack()), expectedOrder);
    // A move that is blocked at either end must not leave an empty undo step.
    const bool moved = expectedOrder != QStringList {"1", "2", "3", "4", "5"};
    QCOMPARE(o.saves, moved ? 1 : 0);
}

void TestCueStackDetailView::autoscrollsNearTheBottomEdge()
{
    // 200 rows in a window 400 high leave plenty to scroll, so the list cannot reach its end while
    // the test is still watching it move.
    TableOwner o(numberedStack(200), QSize(700, 400));
    QVERIFY(QTest::qWaitForWindowExposed(&o.table));
    QWidget *v = o.viewport();
    const QPoint start = o.gripPoint(1);
    sendMouse(v, QEvent::MouseButtonPress, start);
    sendMouse(v, QEvent::MouseMove, start + QPoint(0, 6));
    const QPoint nearBottom(start.x(), v->height() - 10);
    sendMouse(v, QEvent::MouseMove, nearBottom);
    QTRY_VERIFY_WITH_TIMEOUT(o.scroll() > 0, 2000);
    // No mouse event is sent between the two checks, so the second rise can only come from the
    // table's own timer.
    const int first = o.scroll();
    QTRY_VERIFY_WITH_TIMEOUT(o.scroll() > first, 2000); // one row per tick while held there
    sendMouse(v, QEvent::MouseMove, QPoint(start.x(), v->height() / 2));
    // Gives a tick that was already due time to pass before the offset is sampled. The second wait
    // then shows that it no longer changes.
    QTest::qWait(200);
    const int held = o.scroll();
    QTest::qWait(200);
    QCOMPARE(o.scroll(), held); // away from the edge it stops
    sendMouse(v, QEvent::MouseButtonRelease, QPoint(start.x(), v->height() / 2));
    QVERIFY(o.table.dragRows().isEmpty());
    // The timer has to be gone with the drag, or the list would go on scrolling after the release.
    QVERIFY(!o.table.dragTracker().timer);
}

void TestCueStackDetailView::showControls()
{
    TableOwner o(numberedStack(5));
    QVERIFY(QTest::qWaitForWindowExposed(&o.table));
    QVERIFY(!o.table.deleteSelectedButton()->isVisible());
    // One selected index is not yet a multi-selection: the button for deleting the selected cues
    // appears from two on.
    o.table.setSelectedCueIndices({1});
    QVERIFY(!o.table.deleteSelectedButton()->isVisible());
    o.table.setSelectedCueIndices({1, 2});
    QVERIFY(o.table.deleteSelectedButton()->isVisible());
    QTest::mouseClick(o.table.deleteSelectedButton(), Qt::LeftButton);
    QTest::mouseClick(o.table.addCueButton(), Qt::LeftButton);
    QTest::mouseClick(o.table.previousButton(), Qt::LeftButton);
    QTest::mouseClick(o.table.nextCueButton(), Qt::LeftButton);
    // The buttons hand their work to the owner, which notes the calls in the order of the clicks.
    QCOMPARE(o.calls, (QStringList {"deleteSelected", "addCue", "previousCue", "advanceCue"}));
    QCOMPARE(o.table.nextCueButton()->toolTip(), QStringLiteral("Next Cue (Space)"));
    QCOMPARE(o.table.addCueButton()->toolTip(), QStringLiteral("Add Cue"));
    QCOMPARE(o.table.nextCueButton()->style(), ShowControlButton::Style::go);
}

// The generated main() needs only the class declaration, so the slot defined below it still runs
// with the others.
QTEST_MAIN(TestCueStackDetailView)
// The bars are a faint handle on the table's own dark ground, never the style's light track.
void TestCueStackDetailView::scrollBarsMatchThePanel()
{
    QList<QStringList> rows;
    for (int i = 0; i < 60; ++i)
        rows << QStringList {QString::number(i + 1), "a", "b", "c", "d", "e", "f", "g"};
    // Eight columns of 108 make 864, already wider than 600, and 60 rows do not fit into a height
    // of 300, so both bars are needed.
    TableOwner o(makeStack({"#", "A", "B", "C", "D", "E", "F", "G"}, rows), QSize(600, 300));
    // The dark panel the main window draws behind the table.
    QPalette dark = o.table.palette();
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    o.table.setPalette(dark);
    o.table.setAutoFillBackground(true);
    QVERIFY(QTest::qWaitForWindowExposed(&o.table));
    for (QScrollBar *bar :
         {o.table.rowList()->horizontalScrollBar(), o.table.rowList()->verticalScrollBar()}) {
        // Retried, because a bar may appear only once the layout has settled.
        QTRY_VERIFY(bar->isVisible());
        // The sample points below rely on this: with any other value the handle could lie
        // elsewhere.
        QCOMPARE(bar->value(), 0);
        const QImage shot = o.table.grab().toImage();
        // The picture starts at the table's own corner, so the bar's rectangle is mapped to the
        // table before pixels are picked from it.
        const QRect area(bar->mapTo(&o.table, QPoint(0, 0)), bar->size());
        const bool horizontal = bar->orientation() == Qt::Horizontal;
        // At value 0 the handle sits at the start; the far end is bare track.
        const QPoint handle = horizontal ? QPoint(area.left() + 8, area.center().y())
                                         : QPoint(area.center().x(), area.top() + 8);
        const QPoint track = horizontal ? QPoint(area.right() - 4, area.center().y())
                                        : QPoint(area.center().x(), area.bottom() - 4);
        const QColor trackColour = shot.pixelColor(track);
        QVERIFY2(trackColour.lightness() < 80, qPrintable(trackColour.name()));
        // The handle has to stand out from the track by more than 20 steps of lightness: a track
        // of 30 needs a handle of at least 51.
        QVERIFY(shot.pixelColor(handle).lightness() > trackColour.lightness() + 20);
    }
}

#include "tst_CueStackDetailView.moc"
