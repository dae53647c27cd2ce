/*
 * Drives a CueStackListView with mouse, key, menu and direct calls, then checks the result in the
 * hub's stacks and selection, in the row state the view reports and in the owner's count of edits.
 * Most tests build a SidebarOwner from named stacks, which brings hub, editor and view together,
 * and show the window where focus, exposure or geometry matters. Row clicks are sent to the list's
 * viewport at points computed from rowRect, so they follow scrolling and row heights. Hub changes
 * are compared at once, while work the view puts off, such as opening or removing the rename
 * field, is awaited with the QTRY macros.
 */
#include "SidebarOwner.h"
#include "model/StackRestoreRequest.h"
#include "platform/NotificationCenter.h"
#include "stacks/CueStackRow.h"
#include "stacks/CueStackRowList.h"
#include "stacks/ShrinkingLabel.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimeZone>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>
#include <cmath>

namespace {

// Looks only at the menu's own entries, not at submenus, and needs the exact text, including any
// ampersand markers. The null result matters: one test uses it to show that an entry is absent,
// while callers that trigger the result directly rely on the entry being there.
QAction *findAction(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Finds a button by the text the user reads, so a changed caption fails the test. The result is
// null when no caption matches or when the match is not a QPushButton.
QPushButton *dialogButton(QMessageBox *box, const QString &text)
{
    for (QAbstractButton *button : box->buttons()) {
        if (button->text() == text)
            return qobject_cast<QPushButton *>(button);
    }
    return nullptr;
}

// A point near the right end of a row, in the list's viewport.
QPoint rowPoint(CueStackListView &view, int position)
{
    // The rectangle is in viewport coordinates and is asked for afresh on each call, since
    // scrolling or a changed name moves rows. QRect::right() is the last pixel inside, so a row
    // from x = 0 that is 200 wide gives x = 199 - 6 = 193.
    const QRect row = view.rowRect(position);
    return QPoint(row.right() - 6, row.center().y());
}

void clickRow(CueStackListView &view, int position)
{
    // In a helper QVERIFY returns from the helper alone: the failure is recorded, no click is
    // sent, and the calling test carries on. It also needs the helper to return void.
    QVERIFY(view.row(position));
    QTest::mouseClick(view.rowList()->viewport(), Qt::LeftButton, {}, rowPoint(view, position));
}

void doubleClickRow(CueStackListView &view, int position)
{
    QVERIFY(view.row(position));
    // Taken once, before the first click, so that both events land on the same spot even if the
    // click changes the layout. The single click comes first, so the view gets its selecting click
    // before the double click, as it would from a real mouse.
    const QPoint at = rowPoint(view, position);
    QTest::mouseClick(view.rowList()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view.rowList()->viewport(), Qt::LeftButton, {}, at);
}

void sendMouse(QWidget *target, QEvent::Type type, const QPoint &local, Qt::MouseButtons buttons)
{
    // The held buttons are passed in explicitly so that a move can report the left button as still
    // down, which is what makes it part of a drag. sendEvent delivers before it returns, so the
    // event can live on the stack and the caller can check the outcome straight away.
    QMouseEvent event(type, QPointF(local), QPointF(target->mapToGlobal(local)), Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Sets only the label and date. A test that needs the snapshot's id has to read it back from the
// stack it was stored in.
StackSnapshot snapshot(const QString &label, const QDateTime &date)
{
    StackSnapshot version;
    version.label = label;
    version.date = date;
    return version;
}

} // namespace

// QTest runs each private slot as a test. A slot named like another with _data added fills a
// table, and its partner then runs once per row of it, so the two names must keep matching. The
// class has no data members: each test builds its own stacks and view, and none depends on another
// having run first.
class TestCueStackListView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void header();
    void addPutsANumberedStackFirstWithItsNameSelected();
    void renameEndings_data();
    void renameEndings();
    void blankRenameEndsBeforeAddOrDelete_data();
    void blankRenameEndsBeforeAddOrDelete();
    void clicks();
    void reorderModeTurnsClicksAndMenuOff();
    void deleting_data();
    void deleting();
    void cancellingADeletionKeepsTheStack();
    void theLastStackCannotBeDeleted();
    void deletingTheSelectedStackClearsItsCueSelection();
    void duplicateGoesBelowAndKeepsTheSelection();
    void moveCueStacks_data();
    void moveCueStacks();
    void draggingTheSelectedStackKeepsItSelected();
    void restoreMenuListsVersionsNewestFirst();
    void updateFromDocumentsPostsTheStackID();
    void titleShrinksBeforeTruncating_data();
    void titleShrinksBeforeTruncating();
    void titleFitsTheDefaultSidebarWidth();
    void listIsClippedToRoundedCorners();
    void rowsFarDownAnswerWhereTheyAreDrawn();
    void longNamesEndInAnEllipsisOnTheirSecondLine_data();
    void longNamesEndInAnEllipsisOnTheirSecondLine();
    void rightClickOpensTheMenuOfTheRowUnderThePointer();
    void destroyingTheSidebarDuringARenameKeepsTheTypedName();
    void assistiveToolsReadTheRows();
};

void TestCueStackListView::assistiveToolsReadTheRows()
{
    SidebarOwner owner(namedStacks({QStringLiteral("Walk-in"), QStringLiteral("Keynote")}), 1);
    CueStackListView &view = owner.view;
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Qt keeps and owns the interface, so the test must not delete it.
    QAccessibleInterface *rows = QAccessible::queryAccessibleInterface(view.rowList());
    QVERIFY(rows);
    QCOMPARE(rows->role(), QAccessible::List);
    QCOMPARE(rows->childCount(), 2);
    QAccessibleInterface *keynote = rows->child(1);
    QCOMPARE(keynote->role(), QAccessible::ListItem);
    QCOMPARE(keynote->text(QAccessible::Name), QStringLiteral("Keynote"));
    QVERIFY(keynote->state().selected && !rows->child(0)->state().selected);
    QCOMPARE(rows->indexOfChild(keynote), 1);
    // Accessible rectangles are in screen coordinates while rowRect is relative to the viewport,
    // so the corner is mapped before comparing. childAt takes screen coordinates too, which is why
    // the interface's own centre can be passed to it unchanged.
    const QRect drawn = view.rowRect(1);
    QCOMPARE(keynote->rect(),
             QRect(view.rowList()->viewport()->mapToGlobal(drawn.topLeft()), drawn.size()));
    QCOMPARE(rows->childAt(keynote->rect().center().x(), keynote->rect().center().y()), keynote);

    // They follow the stacks.
    clickRow(view, 0);
    QVERIFY(rows->child(0)->state().selected && !keynote->state().selected);
    // Replaces the hub's list with one that lacks Keynote. The pointer to Keynote's interface is
    // still used afterwards, so that object must outlive its row and answer that it is no longer
    // valid.
    QList<CueStack> one = owner.hub.cueStacks();
    one.removeLast();
    owner.hub.setCueStacks(one, 0);
    QCOMPARE(rows->childCount(), 1);
    QVERIFY(!keynote->isValid());
}

void TestCueStackListView::rowsFarDownAnswerWhereTheyAreDrawn()
{
    QStringList names;
    // Every third name, from 0 on, is long, so rows differ in height and a row's place cannot be
    // had by multiplying its index by one height. Rows 1 and 2 are short, and so is the last, 299,
    // since 299 % 3 is 2.
    for (int i = 0; i < 300; ++i)
        names << (i % 3 == 0
                      ? QStringLiteral("Breakout %1 with a name far too long for one line of "
                                       "the sidebar, nor for two lines of it either")
                            .arg(i)
                      : QStringLiteral("Stack %1").arg(i));
    SidebarOwner owner(namedStacks(names));
    CueStackListView &view = owner.view;
    view.show();
    QVERIFY(QTest::qWaitForWindowActive(&view));

    // A long name takes two lines, never more; a short one takes one.
    const int lineSpacing = QFontMetrics(view.rowList()->font()).lineSpacing();
    // Row 1 holds a short name and serves as the one-line height. Row 0 may exceed it by one line
    // spacing, with 2 pixels to spare for rounding; a third line would go past that.
    const int shortHeight = view.rowRect(1).height();
    QVERIFY(view.rowRect(0).height() > shortHeight);
    QVERIFY(view.rowRect(0).height() <= shortHeight + lineSpacing + 2);

    QScrollBar *bar = view.rowList()->verticalScrollBar();
    // At the end of the scroll range the last row must lie wholly inside the viewport. This ties
    // the sum of all the row heights to the scroll bar's maximum, and the click then checks that
    // hit testing uses the same positions as rowRect.
    bar->setValue(bar->maximum());
    const int last = int(names.size()) - 1;
    QVERIFY(view.rowList()->viewport()->rect().contains(view.rowRect(last)));
    clickRow(view, last);
    QCOMPARE(owner.hub.selectedCueStackIndex(), last);
    QVERIFY(view.row(last)->isSelected() && !view.row(0)->isSelected());

    // The rename field sits over its row, and the row is brought on screen first.
    bar->setValue(0);
    doubleClickRow(view, 2);
    QTRY_VERIFY(view.renameField() && view.renameField()->hasFocus());
    // geometry() is relative to the field's parent and is compared with viewport rectangles
    // without mapping, so the check holds only while that parent shares the viewport's origin.
    QVERIFY(view.rowRect(2).contains(view.renameField()->geometry()));
    QVERIFY(view.row(2)->isEditing());
    QTest::keyClick(view.renameField(), Qt::Key_Return);
    // The list is still near its top here, so row 299 is off screen. The field can lie inside the
    // viewport only if startRename scrolls to the row.
    view.startRename(last);
    QTRY_VERIFY(view.renameField() && view.renameField()->isVisible());
    QVERIFY(view.rowList()->viewport()->rect().contains(view.renameField()->geometry()));
    QVERIFY(view.rowRect(last).contains(view.renameField()->geometry()));
}

void TestCueStackListView::longNamesEndInAnEllipsisOnTheirSecondLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("lines");
    // True when text is left over after the second line, so that the line has to end in an
    // ellipsis.
    QTest::addColumn<bool>("cut");
    QTest::newRow("short") << "Walk-in" << 1 << false;
    QTest::newRow("words going on past two lines")
        << "Main Keynote Session, Day Two, Hall A, with the Awards and the Closing Remarks" << 2
        << true;
    QTest::newRow("one word going on past two lines")
        << "Supercalifragilisticexpialidocious-Extravaganza-Megasession-Finale-Encore" << 2 << true;
    QTest::newRow("two typed lines") << "Act One\nScene Two" << 2 << false;
    // The third typed line joins the second, which is cut where it no longer fits.
    QTest::newRow("three typed lines, the last long")
        << "Act One\nScene Two\nwith the Awards, the Closing Remarks and the Walk-out" << 2 << true;
}

// The name breaks into the lines the row is measured for; where it goes on past the second,
// that line ends in an ellipsis rather than losing the rest unseen.
void TestCueStackListView::longNamesEndInAnEllipsisOnTheirSecondLine()
{
    QFETCH(QString, name);
    QFETCH(int, lines);
    QFETCH(bool, cut);
    SidebarOwner owner(namedStacks({QStringLiteral("Walk-in"), name}));
    CueStackListView &view = owner.view;
    // A fixed narrow width keeps the line counts in the table meaningful: at a greater width the
    // long names could fit without being cut.
    view.resize(170, 480);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    // Asks for the lines at the row's actual width and in the list's font, so that they can be
    // compared with the height measured for the row.
    const QStringList shown
        = view.row(1)->shownLines(view.rowList()->font(), view.rowRect(1).width());
    QCOMPARE(shown.size(), lines);
    const QChar ellipsis(0x2026);
    QCOMPARE(shown.last().endsWith(ellipsis), cut);
    // Every line is the name's own text, in order.
    QString rest = QString(name).replace(QLatin1Char('\n'), QLatin1Char(' '));
    for (QString line : shown) {
        // The ellipsis is not part of the name, so it has to go before the line is matched against
        // the remaining text.
        if (line.endsWith(ellipsis))
            line.chop(1);
        QVERIFY2(rest.startsWith(line), qPrintable(line));
        rest = rest.mid(line.size()).trimmed();
    }
    // Text may be left over exactly when the name was cut, so a name that loses words without
    // showing an ellipsis fails here.
    QCOMPARE(rest.isEmpty(), !cut);
    // The row is as tall as its lines.
    const int oneLine = view.rowRect(0).height();
    // Row 0 holds "Walk-in" and is one line tall. With lines = 2, row 1 must be taller by one line
    // height, give or take a pixel of rounding.
    const int lineHeight = QFontMetrics(view.rowList()->font()).height();
    QVERIFY2(std::abs(view.rowRect(1).height() - oneLine - (lines - 1) * lineHeight) <= 1,
             qPrintable(QString::number(view.rowRect(1).height())));
}

void TestCueStackListView::rightClickOpensTheMenuOfTheRowUnderThePointer()
{
    SidebarOwner owner(
        namedStacks({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    CueStackListView &view = owner.view;
    view.show();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    QStringList shown;
    // Queued before the event is sent because the menu has to run its own event loop inside
    // sendEvent, and that loop is what fires the timer. The names are checked directly after
    // sendEvent, so a menu that did not block would leave the list empty.
    QTimer::singleShot(0, &view, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // Without an open menu the callback leaves the list empty, and the check after sendEvent
        // reports the failure.
        if (!menu)
            return;
        for (QAction *action : menu->actions())
            shown << action->text();
        // Duplicating tells which row the menu was for.
        findAction(menu, QStringLiteral("Duplicate Cue Stack"))->trigger();
        // Triggering an action from code does not close the menu. Until it closes, its event loop
        // keeps running and sendEvent does not return.
        menu->close();
    });
    QWidget *viewport = view.rowList()->viewport();
    const QPoint at = rowPoint(view, 1);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    QVERIFY(shown.contains(QStringLiteral("Rename Cue Stack")));
    QCOMPARE(owner.names(),
             (QStringList {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("B Copy"),
                           QStringLiteral("C")}));
}

void TestCueStackListView::destroyingTheSidebarDuringARenameKeepsTheTypedName()
{
    // The hub is a local of its own, apart from the view, so it can still be read once the view
    // has been deleted.
    DataSyncManager hub;
    hub.setCueStacks(namedStacks({QStringLiteral("A"), QStringLiteral("B")}));
    auto *view = new CueStackListView(hub);
    view->resize(260, 480);
    view->show();
    QVERIFY(QTest::qWaitForWindowActive(view));
    view->startRename(1);
    QTRY_VERIFY(view->renameField() && view->renameField()->hasFocus());
    QTest::keyClicks(view->renameField(), QStringLiteral("Finale"));
    // Closing the window ends the rename while the view is being destroyed.
    delete view;
    // The keystrokes had already reached the hub, so this checks that ending the rename during
    // destruction neither puts back "B" nor substitutes a default name.
    QCOMPARE(hub.cueStacks().at(1).name, QStringLiteral("Finale"));
}

void TestCueStackListView::titleShrinksBeforeTruncating_data()
{
    // The label's width as a fraction of the text's natural width. Down to a scale of 0.75 the
    // text shrinks to fit; at 0.5 it stops at 0.75 and loses characters instead.
    QTest::addColumn<qreal>("widthFraction");
    QTest::addColumn<qreal>("expectedScale");
    QTest::addColumn<bool>("whole");
    QTest::newRow("room to spare") << 1.2 << 1.0 << true;
    QTest::newRow("a little short") << 0.9 << 0.9 << true;
    QTest::newRow("at the minimum") << 0.76 << 0.76 << true;
    QTest::newRow("past the minimum") << 0.5 << 0.75 << false;
}

void TestCueStackListView::titleShrinksBeforeTruncating()
{
    QFETCH(qreal, widthFraction);
    QFETCH(qreal, expectedScale);
    QFETCH(bool, whole);
    ShrinkingLabel label(QStringLiteral("CUE STACKS"));
    const qreal natural = QFontMetricsF(label.font()).horizontalAdvance(label.text());
    // Rounding up keeps the label from being narrower than the fraction asks for. With a natural
    // width of 80, 0.76 gives 60.8, so 61 pixels and a true ratio of 0.7625; the tolerance of 0.02
    // absorbs that.
    label.resize(int(std::ceil(natural * widthFraction)), 20);
    QVERIFY(std::abs(label.scale() - expectedScale) < 0.02);
    if (whole) {
        QCOMPARE(label.displayedText(), label.text());
    } else {
        QVERIFY(label.displayedText().endsWith(QChar(0x2026)));
        // The ellipsis counts as a character too. "CUE STACKS" has ten, so the cut title may have
        // nine at most, ellipsis included.
        QVERIFY(label.displayedText().size() < label.text().size());
    }
}

void TestCueStackListView::titleFitsTheDefaultSidebarWidth()
{
    SidebarOwner owner(namedStacks({QStringLiteral("A")}));
    CueStackListView &view = owner.view;
    view.resize(150, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Beside the three header buttons the title is narrower than its text: it is drawn
    // smaller, not cut.
    QVERIFY(view.titleLabel()->scale() < 1.0);
    // Taken with the scale below 1.0, this means the title fits somewhere between its natural size
    // and the smallest scale. Wider header buttons or a longer title could use up that margin and
    // fail here.
    QCOMPARE(view.titleLabel()->displayedText(), QStringLiteral("CUE STACKS"));
}

void TestCueStackListView::listIsClippedToRoundedCorners()
{
    SidebarOwner owner(namedStacks({QStringLiteral("A"), QStringLiteral("B")}));
    CueStackListView &view = owner.view;
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    CueStackRowList *list = view.rowList();
    QVERIFY(list);

    // The clip follows the list's size, rows included.
    for (const QSize size : {QSize(260, 480), QSize(180, 300)}) {
        // The wanted size is that of the list, but only the view can be resized, so the height of
        // everything else in the view is added. If the view is 520 tall and its list 480, a list
        // of 300 needs a view of 300 + 520 - 480 = 340.
        view.resize(size.width(), size.height() + view.height() - list->height());
        // Waits until the mask has been rebuilt for the new size. The checks below would otherwise
        // read the clip of the previous one.
        QTRY_COMPARE(list->mask().boundingRect(), list->rect());
        const QRegion clip = list->mask();
        const QRect area = list->rect();
        QVERIFY(clip.contains(area.center()));
        QVERIFY(clip.contains(QPoint(area.center().x(), area.top())));
        QVERIFY(clip.contains(QPoint(area.left(), area.center().y())));
        for (const QPoint corner :
             {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()})
            QVERIFY(!clip.contains(corner));
        // Puts a limit on the rounding: the corner pixel itself is clipped, but a point 8 pixels
        // in from both edges must show. For a circular corner that holds up to a radius of about
        // 27.
        QVERIFY(clip.contains(area.topLeft() + QPoint(8, 8)));
    }
}

void TestCueStackListView::header()
{
    SidebarOwner owner(namedStacks({QStringLiteral("A")}));
    CueStackListView &view = owner.view;
    QCOMPARE(view.titleLabel()->text(), QStringLiteral("CUE STACKS"));
    QCOMPARE(view.hideButton()->toolTip(), QStringLiteral("Hide Cue Stacks (Ctrl+Alt+S)"));
    // The accessible name leaves out the shortcut that the tooltip shows.
    QCOMPARE(view.hideButton()->accessibleName(), QStringLiteral("Hide Cue Stacks"));
    QCOMPARE(view.addButton()->toolTip(), QStringLiteral("Add Cue Stack"));
    QCOMPARE(view.reorderButton()->toolTip(), QStringLiteral("Reorder Cue Stacks"));

    view.show();
    QTest::mouseClick(view.hideButton(), Qt::LeftButton);
    QCOMPARE(owner.hides, 1);
    QTest::mouseClick(view.reorderButton(), Qt::LeftButton);
    QVERIFY(view.isReordering());
    // The button's tooltip and accessible name must change together with the mode, so that both
    // describe what the next click will do.
    QCOMPARE(view.reorderButton()->toolTip(), QStringLiteral("Finish Reordering Cue Stacks"));
    QCOMPARE(view.reorderButton()->accessibleName(),
             QStringLiteral("Finish Reordering Cue Stacks"));
    QTest::mouseClick(view.reorderButton(), Qt::LeftButton);
    QVERIFY(!view.isReordering());
    // Hiding the sidebar and going in and out of reorder mode leave the stacks alone, so they must
    // not count as edits.
    QCOMPARE(owner.edits, 0);
}

void TestCueStackListView::addPutsANumberedStackFirstWithItsNameSelected()
{
    // Starts with B selected, so the later check for index 0 shows that adding moves the selection
    // to the new stack.
    SidebarOwner owner(namedStacks({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}),
                       1);
    CueStackListView &view = owner.view;
    view.show();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    // Counted before the click so that the test does not depend on how many snapshots the history
    // starts with.
    const int before = owner.editor.history().snapshots().size();

    QTest::mouseClick(view.addButton(), Qt::LeftButton);
    // The number is the count including the new stack: three exist, so it is 4, even though the
    // stack goes in at the top.
    QCOMPARE(owner.names(),
             (QStringList {QStringLiteral("Cue Stack 4"), QStringLiteral("A"), QStringLiteral("B"),
                           QStringLiteral("C")}));
    const CueStack &added = owner.hub.cueStacks().first();
    QVERIFY(added.cues.isEmpty());
    QCOMPARE(added.columns.size(), 1);
    QCOMPARE(added.columns.first().name, QStringLiteral("Column 1"));
    QCOMPARE(added.columns.first().width, 100.0);
    // A new stack starts with none of its optional parts set.
    QVERIFY(!added.sourcePlan && !added.updateHistory && !added.linkedDocuments
            && !added.jumpNames);
    QCOMPARE(owner.hub.selectedCueStackIndex(), 0);
    QCOMPARE(owner.edits, 1);
    // One edit and one more snapshot: adding a stack has to be a single step in the history.
    QCOMPARE(owner.editor.history().snapshots().size(), before + 1);

    // The rename field opens on a later turn with the whole name selected.
    QTRY_VERIFY(view.renameField() && view.renameField()->hasFocus());
    QCOMPARE(view.editCueStackIndex(), std::optional<int>(0));
    QCOMPARE(view.renameField()->selectedText(), QStringLiteral("Cue Stack 4"));
    QCOMPARE(view.renameField()->placeholderText(), QStringLiteral("Cue Stack Name"));

    // Typing replaces the name keystroke by keystroke; Return ends it with one more edit.
    QTest::keyClicks(view.renameField(), QStringLiteral("Intro"));
    QCOMPARE(owner.hub.cueStacks().first().name, QStringLiteral("Intro"));
    // The hub's name follows the keys, yet the edit count stays at 1 until Return, so a rename
    // counts once however many keys it takes.
    QCOMPARE(owner.edits, 1);
    QTest::keyClick(view.renameField(), Qt::Key_Return);
    QCOMPARE(view.editCueStackIndex(), std::nullopt);
    QCOMPARE(owner.edits, 2);
    QCOMPARE(owner.hub.cueStacks().first().name, QStringLiteral("Intro"));
    // The edit index is cleared at once but the field itself goes away later, hence the wait.
    QTRY_VERIFY(!view.renameField());
}

void TestCueStackListView::renameEndings_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("ending"); // 0 Return, 1 Escape, 2 focus moves away
    QTest::addColumn<QString>("expected");

    // The number comes from the row's position counted from one: the renamed stack is at index 1,
    // so it becomes "Cue Stack 2".
    QTest::newRow("blank becomes the row's number")
        << QStringLiteral("   ") << 0 << QStringLiteral("Cue Stack 2");
    QTest::newRow("empty becomes the row's number")
        << QString() << 0 << QStringLiteral("Cue Stack 2");
    // Blankness is judged without regard to spaces, but a name that is not blank is stored exactly
    // as typed.
    QTest::newRow("spaces around a name stay")
        << QStringLiteral("  Walk-in  ") << 0 << QStringLiteral("  Walk-in  ");
    // Escape ends the rename just as Return does; it does not bring the old name back.
    QTest::newRow("Escape keeps what was typed")
        << QStringLiteral("Keynote") << 1 << QStringLiteral("Keynote");
    QTest::newRow("Escape with a blank name")
        << QStringLiteral(" ") << 1 << QStringLiteral("Cue Stack 2");
    QTest::newRow("leaving the field keeps it")
        << QStringLiteral("Awards") << 2 << QStringLiteral("Awards");
    QTest::newRow("plain text, not markup")
        << QStringLiteral("<b>Bold</b>") << 0 << QStringLiteral("<b>Bold</b>");
}

void TestCueStackListView::renameEndings()
{
    QFETCH(QString, typed);
    QFETCH(int, ending);
    QFETCH(QString, expected);

    SidebarOwner owner(
        namedStacks({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    CueStackListView &view = owner.view;
    view.show();
    QVERIFY(QTest::qWaitForWindowActive(&view));

    doubleClickRow(view, 1);
    QCOMPARE(owner.hub.selectedCueStackIndex(), 1);
    QTRY_VERIFY(view.renameField() && view.renameField()->hasFocus());
    QCOMPARE(view.renameField()->selectedText(), QStringLiteral("B"));
    // Deletes the selected "B". The empty case types nothing at all, so without this key the old
    // name would remain.
    QTest::keyClick(view.renameField(), Qt::Key_Backspace);
    QTest::keyClicks(view.renameField(), typed);
    // While the field is open the hub holds the raw text, even when it is blank. The default name
    // is put in only when the rename ends.
    QCOMPARE(owner.hub.cueStacks().at(1).name, typed);

    // All three endings must lead to the same state. Moving the focus away works only in an active
    // window, which is why the test waits for activation rather than mere exposure.
    if (ending == 0)
        QTest::keyClick(view.renameField(), Qt::Key_Return);
    else if (ending == 1)
        QTest::keyClick(view.renameField(), Qt::Key_Escape);
    else
        view.rowList()->setFocus(Qt::MouseFocusReason);

    QCOMPARE(view.editCueStackIndex(), std::nullopt);
    QCOMPARE(owner.hub.cueStacks().at(1).name, expected);
    // The double click also selected the row, but selecting is no edit; the whole rename counts as
    // one.
    QCOMPARE(owner.edits, 1);
    QTRY_VERIFY(!view.renameField());
    QCOMPARE(view.row(1)->name(), expected);
    QVERIFY(!view.row(1)->isEditing());
}

void TestCueStackListView::blankRenameEndsBeforeAddOrDelete_data()
{
    // The blank name must be settled before the other change takes place, because its number
    // depends on its position. B at index 1 becomes "Cue Stack 2"; settled after A was deleted it
    // would be "Cue Stack 1", and after a stack was added on top, "Cue Stack 3".
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("expected");
    // The new stack's own rename opens on the next turn; its name is the default one.
    QTest::newRow("add") << "add" << QStringList {"Cue Stack 4", "A", "Cue Stack 2", "C"};
    QTest::newRow("delete another") << "delete" << QStringList {"Cue Stack 2", "C"};
    QTest::newRow("rename another") << "rename" << QStringList {"A", "Cue Stack 2", "C"};
}

void TestCueStackListView::blankRenameEndsBeforeAddOrDelete()
{
    QFETCH(QString, change);
    QFETCH(QStringList, expected);
    // A gets no cues so that deleting it opens no dialog, which would put off the change being
    // tested.
    SidebarOwner owner(
        namedStacks({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, {0, 2, 2}));
    CueStackListView &view = owner.view;
    view.show();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    view.startRename(1);
    QTRY_VERIFY(view.renameField() && view.renameField()->hasFocus());
    QTest::keyClick(view.renameField(), Qt::Key_Backspace);
    QCOMPARE(owner.hub.cueStacks().at(1).name, QString());

    // These are direct calls, not clicks, so no mouse press or change of focus can end the rename
    // first; each method has to end it itself.
    if (change == QLatin1String("add"))
        view.addCueStack();
    else if (change == QLatin1String("delete"))
        view.requestDelete(0); // an empty stack goes without asking
    else
        view.startRename(0);
    // Compared with no wait, so the blank name must already be replaced when the call returns.
    QCOMPARE(owner.names(), expected);
}

void TestCueStackListView::clicks()
{
    SidebarOwner owner(
        namedStacks({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    CueStackListView &view = owner.view;
    view.show();
    QVERIFY(QTest::qWaitForWindowActive(&view));

    // Row 0 is selected at the start, so clicking row 2 gives a change that can be seen.
    clickRow(view, 2);
    QCOMPARE(owner.hub.selectedCueStackIndex(), 2);
    QVERIFY(view.row(2)->isSelected() && !view.row(0)->isSelected());
    // The hint shows over any row.
    QHelpEvent hover(QEvent::ToolTip, rowPoint(view, 1),
                     view.rowList()->viewport()->mapToGlobal(rowPoint(view, 1)));
    // Sending the tooltip event by hand spares the test the time the pointer would have to rest on
    // the row.
    QApplication::sendEvent(view.rowList()->viewport(), &hover);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("Double-click to rename"));
    // The tooltip belongs to the whole application, so it is taken away before the test goes on
    // clicking.
    QToolTip::hideText();

    // The context menu's rename opens the field without selecting the row; a click on the row
    // being renamed changes nothing, a click elsewhere selects.
    QMenu *menu = view.contextMenu(0);
    findAction(menu, QStringLiteral("Rename Cue Stack"))->trigger();
    delete menu;
    QCOMPARE(view.editCueStackIndex(), std::optional<int>(0));
    // Row 0 holds the open rename field. The selection must stay at 2, as a click there belongs to
    // the rename and not to the list.
    clickRow(view, 0);
    QCOMPARE(owner.hub.selectedCueStackIndex(), 2);
    clickRow(view, 1);
    QCOMPARE(owner.hub.selectedCueStackIndex(), 1);
    // Neither selecting rows nor opening a rename without typing counts as an edit.
    QCOMPARE(owner.edits, 0);
}

void TestCueStackListView::reorderModeTurnsClicksAndMenuOff()
{
    SidebarOwner owner(namedStacks({QStringLiteral("A"), QStringLiteral("B")}));
    CueStackListView &view = owner.view;
    view.show();
    QTest::mouseClick(view.reorderButton(), Qt::LeftButton);
    QVERIFY(view.isReordering());

    clickRow(view, 1);
    QCOMPARE(owner.hub.selectedCueStackIndex(), 0);
    doubleClickRow(view, 1);
    QCOMPARE(view.editCueStackIndex(), std::nullopt);
    QMenu *menu = view.contextMenu(1);
    // In reorder mode the menu comes back empty rather than null, so callers can use and delete it
    // without a special case.
    QVERIFY(menu->isEmpty());
    delete menu;
}

void TestCueStackListView::deleting_data()
{
    QTest::addColumn<QList<int>>("cueCounts"); // stacks A, B, C...
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("title"); // empty: no confirmation
    QTest::addColumn<QString>("selectedName");

    QTest::newRow("an empty stack goes at once")
        << QList<int> {2, 0, 2} << 0 << 1 << QString() << QStringLiteral("A");
    QTest::newRow("one cue") << QList<int> {2, 1} << 0 << 1
                             << QStringLiteral("Delete \"B\" and its 1 cue?")
                             << QStringLiteral("A");
    QTest::newRow("two cues") << QList<int> {2, 2} << 0 << 1
                              << QStringLiteral("Delete \"B\" and its 2 cues?")
                              << QStringLiteral("A");
    // Index 1 no longer exists once B is gone, so the selection falls back to index 0.
    QTest::newRow("the selected last stack: the one before is selected")
        << QList<int> {2, 2} << 1 << 1 << QStringLiteral("Delete \"B\" and its 2 cues?")
        << QStringLiteral("A");
    // The selected index stays 1, but it now means C, which has moved up.
    QTest::newRow("the selected middle stack: the next takes its place")
        << QList<int> {1, 3, 1} << 1 << 1 << QStringLiteral("Delete \"B\" and its 3 cues?")
        << QStringLiteral("C");
    // Here the index has to change for the selection to stay: C moves from 2 to 1.
    QTest::newRow("a stack above the selection: the same stack stays selected")
        << QList<int> {2, 2, 2} << 2 << 0 << QStringLiteral("Delete \"A\" and its 2 cues?")
        << QStringLiteral("C");
}

void TestCueStackListView::deleting()
{
    QFETCH(QList<int>, cueCounts);
    QFETCH(int, selected);
    QFETCH(int, position);
    QFETCH(QString, title);
    QFETCH(QString, selectedName);

    // Takes as many names as there are cue counts, so a table row sets the number of stacks by the
    // length of its list.
    const QStringList names
        = QStringList {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}.mid(
            0, cueCounts.size());
    SidebarOwner owner(namedStacks(names, cueCounts), selected);
    CueStackListView &view = owner.view;
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    QMenu *menu = view.contextMenu(position);
    QAction *remove = findAction(menu, QStringLiteral("Delete Cue Stack"));
    QVERIFY(remove && remove->isEnabled());
    // trigger() has to return with the dialog still open, since the checks and the click on its
    // button come after. The dialog must also survive the deletion of the menu that led to it.
    remove->trigger();
    delete menu;

    if (!title.isEmpty()) {
        QMessageBox *box = view.deleteConfirmation();
        QVERIFY(box && box->isVisible());
        QCOMPARE(view.pendingDeleteIndex(), std::optional<int>(position));
        QCOMPARE(box->text(), title);
        // The title contains a name the user typed, so it is shown as plain text; otherwise a name
        // such as "<b>Bold</b>" would be read as markup.
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->informativeText(), QStringLiteral("You can undo this with Edit → Undo."));
        QVERIFY(dialogButton(box, QStringLiteral("Cancel")));
        // Nothing may be removed while the question is open.
        QCOMPARE(owner.hub.cueStacks().size(), names.size());
        QTest::mouseClick(dialogButton(box, QStringLiteral("Delete")), Qt::LeftButton);
        QCOMPARE(view.pendingDeleteIndex(), std::nullopt);
    } else {
        QVERIFY(!view.deleteConfirmation());
    }

    QStringList remaining = names;
    remaining.removeAt(position);
    QCOMPARE(owner.names(), remaining);
    // Compared by name because the index alone cannot tell whether the right stack stayed
    // selected: after the middle stack is deleted the index is the same and the stack is another.
    QCOMPARE(owner.hub.cueStacks().at(owner.hub.selectedCueStackIndex()).name, selectedName);
    QCOMPARE(owner.edits, 1);
    QCOMPARE(view.rowCount(), remaining.size());

    // One undo brings it back.
    owner.editor.undo();
    QCOMPARE(owner.names(), names);
}

void TestCueStackListView::cancellingADeletionKeepsTheStack()
{
    SidebarOwner owner(namedStacks({QStringLiteral("A"), QStringLiteral("B")}));
    CueStackListView &view = owner.view;
    view.show();
    view.requestDelete(1);
    QMessageBox *box = view.deleteConfirmation();
    QVERIFY(box);
    QTest::mouseClick(dialogButton(box, QStringLiteral("Cancel")), Qt::LeftButton);
    QCOMPARE(view.pendingDeleteIndex(), std::nullopt);
    QCOMPARE(owner.names(), (QStringList {QStringLiteral("A"), QStringLiteral("B")}));
    QCOMPARE(owner.edits, 0);

    // Dismissing it in another way clears the pending deletion too.
    view.requestDelete(1);
    QVERIFY(view.deleteConfirmation());
    QTest::keyClick(view.deleteConfirmation(), Qt::Key_Escape);
    QCOMPARE(view.pendingDeleteIndex(), std::nullopt);
    QCOMPARE(owner.hub.cueStacks().size(), 2);

    // A list that changed under the dialog makes "Delete" do nothing.
    view.requestDelete(1);
    // Shortens the list while the dialog is open, so the pending index 1 now points past the end.
    // The dialog must drop B's name from its text, and confirming must not remove A in its place.
    QList<CueStack> shorter = owner.hub.cueStacks();
    shorter.removeLast();
    owner.hub.setCueStacks(shorter);
    QCOMPARE(view.deleteConfirmation()->text(), QStringLiteral("Delete Cue Stack?"));
    QTest::mouseClick(dialogButton(view.deleteConfirmation(), QStringLiteral("Delete")),
                      Qt::LeftButton);
    QCOMPARE(owner.names(), QStringList {QStringLiteral("A")});
    QCOMPARE(owner.edits, 0);
}

void TestCueStackListView::theLastStackCannotBeDeleted()
{
    // The stack has no cues, so the wish to confirm cannot be what holds the deletion back: only
    // the rule that one stack must remain does.
    SidebarOwner owner(namedStacks({QStringLiteral("Only")}, {0}));
    CueStackListView &view = owner.view;
    QMenu *menu = view.contextMenu(0);
    QVERIFY(!findAction(menu, QStringLiteral("Delete Cue Stack"))->isEnabled());
    delete menu;
    // The rule has to hold in both methods and not just in the disabled menu entry. Index 5 checks
    // that a position outside the list is ignored.
    view.requestDelete(0);
    view.deleteCueStack(0);
    view.requestDelete(5);
    QCOMPARE(owner.names(), QStringList {QStringLiteral("Only")});
    QCOMPARE(owner.edits, 0);
}

void TestCueStackListView::deletingTheSelectedStackClearsItsCueSelection()
{
    SidebarOwner owner(
        namedStacks({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, {3, 3, 3}), 1);
    CueStackListView &view = owner.view;
    view.show();
    owner.editor.handleCueClick(0, false, false);
    owner.editor.handleCueClick(2, false, true);
    QCOMPARE(owner.hub.selectedCueIndex(), 2);

    view.requestDelete(1);
    QTest::mouseClick(dialogButton(view.deleteConfirmation(), QStringLiteral("Delete")),
                      Qt::LeftButton);
    // C slides into index 1, so the selected index does not change. The cue selection therefore
    // has to be cleared on purpose, or it would carry over to C's cues, which have the same
    // indices.
    QCOMPARE(owner.hub.selectedCueStackIndex(), 1);
    QCOMPARE(owner.hub.cueStacks().at(1).name, QStringLiteral("C"));
    // The cue selection is kept in two places, the hub's single index, where -1 means none, and
    // the editor's set of indices. Both have to be cleared.
    QCOMPARE(owner.hub.selectedCueIndex(), -1);
    QVERIFY(owner.editor.selectedCueIndices().isEmpty());

    // The next Delete finds nothing selected and leaves C's cues alone.
    owner.editor.deleteSelectedCues();
    QCOMPARE(owner.hub.cueStacks().at(1).cues.size(), 3);

    // Deleting a stack above keeps the selected stack and its cue selection.
    owner.editor.handleCueClick(1, false, false);
    view.requestDelete(0);
    QTest::mouseClick(dialogButton(view.deleteConfirmation(), QStringLiteral("Delete")),
                      Qt::LeftButton);
    // C has moved from index 1 to 0, so it is looked up by name. Its selected cue must not be
    // cleared here, because the selected stack is still the same one.
    QCOMPARE(owner.hub.cueStacks().at(owner.hub.selectedCueStackIndex()).name, QStringLiteral("C"));
    QCOMPARE(owner.hub.selectedCueIndex(), 1);
}

void TestCueStackListView::duplicateGoesBelowAndKeepsTheSelection()
{
    QList<CueStack> stacks = namedStacks({QStringLiteral("A"), QStringLiteral("B")});
    // Gives A a history so that its absence from the copy shows it was dropped, not that there was
    // none to copy.
    stacks[0].updateHistory = QList<StackSnapshot> {snapshot(QStringLiteral("Old"), {})};
    SidebarOwner owner(stacks, 1);
    CueStackListView &view = owner.view;
    QMenu *menu = view.contextMenu(0);
    findAction(menu, QStringLiteral("Duplicate Cue Stack"))->trigger();
    delete menu;
    QCOMPARE(owner.names(),
             (QStringList {QStringLiteral("A"), QStringLiteral("A Copy"), QStringLiteral("B")}));
    // B stays selected: the copy goes in above it, so its index grows from 1 to 2.
    QCOMPARE(owner.hub.selectedCueStackIndex(), 2);
    const CueStack &copy = owner.hub.cueStacks().at(1);
    // The copy needs an id of its own, since requests such as restoring a version name their stack
    // by id.
    QVERIFY(copy.id != owner.hub.cueStacks().at(0).id);
    QCOMPARE(copy.cues.size(), 2);
    QVERIFY(!copy.updateHistory);
    QCOMPARE(owner.edits, 1);
}

void TestCueStackListView::moveCueStacks_data()
{
    // The destination is a gap between rows, counted before anything is taken out, so it runs from
    // 0 to the number of stacks. Moving index 1 to gap 3 puts B before D, giving ACBD, where B
    // ends at index 2.
    QTest::addColumn<QList<int>>("offsets");
    QTest::addColumn<int>("destination");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("order");
    QTest::addColumn<int>("selectedAfter");

    QTest::newRow("first to the end") << QList<int> {0} << 4 << 0 << QStringLiteral("BCDA") << 3;
    QTest::newRow("last to the top") << QList<int> {3} << 0 << 1 << QStringLiteral("DABC") << 2;
    QTest::newRow("down by one") << QList<int> {1} << 3 << 2 << QStringLiteral("ACBD") << 1;
    // Rows that are apart arrive together and keep their order. A and C leave, B and D close up,
    // and the gap at 4 is the end, giving BDAC; the selected D goes from 3 to 1.
    QTest::newRow("two rows together")
        << QList<int> {0, 2} << 4 << 3 << QStringLiteral("BDAC") << 1;
    // A gap next to the row itself leaves the order as it was, yet the test still expects one
    // edit.
    QTest::newRow("onto itself") << QList<int> {1} << 1 << 1 << QStringLiteral("ABCD") << 1;
    // With four stacks a selection of 9 is taken as 3, which is D. D does not move when A goes to
    // gap 2, so the result is 3.
    QTest::newRow("selection out of range is clamped")
        << QList<int> {0} << 2 << 9 << QStringLiteral("BACD") << 3;
}

void TestCueStackListView::moveCueStacks()
{
    QFETCH(QList<int>, offsets);
    QFETCH(int, destination);
    QFETCH(int, selected);
    QFETCH(QString, order);
    QFETCH(int, selectedAfter);

    SidebarOwner owner(namedStacks({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                    QStringLiteral("D")}),
                       selected);
    owner.view.moveCueStacks(offsets, destination);
    QCOMPARE(owner.names().join(QString()), order);
    // The selection follows the stack and not the index, whether or not the selected stack is
    // among those moved.
    QCOMPARE(owner.hub.selectedCueStackIndex(), selectedAfter);
    QCOMPARE(owner.edits, 1);
}

void TestCueStackListView::draggingTheSelectedStackKeepsItSelected()
{
    SidebarOwner owner(
        namedStacks({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    CueStackListView &view = owner.view;
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    owner.editor.handleCueClick(1, false, false);
    // Dragging is done in reorder mode, where a press on a row no longer selects it.
    QTest::mouseClick(view.reorderButton(), Qt::LeftButton);

    QWidget *dragged = view.rowList()->viewport();
    // Both points are worked out before the press, while the rows are at rest. The lower one is
    // near the bottom edge of the last row, so the drop falls after C rather than before it.
    const QPoint start = view.rowRect(0).center();
    const QPoint below(view.rowRect(2).center().x(), view.rowRect(2).bottom() - 1);
    sendMouse(dragged, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // A short move first gets the drag under way before the pointer jumps to the target.
    sendMouse(dragged, QEvent::MouseMove, start + QPoint(0, 10), Qt::LeftButton);
    sendMouse(dragged, QEvent::MouseMove, below, Qt::LeftButton);
    sendMouse(dragged, QEvent::MouseButtonRelease, below, Qt::NoButton);

    QCOMPARE(owner.names(),
             (QStringList {QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("A")}));
    QCOMPARE(owner.hub.selectedCueStackIndex(), 2);
    QVERIFY(view.row(2)->isSelected());
    // The whole drag counts as one edit, not one for each row passed.
    QCOMPARE(owner.edits, 1);
    // The same stack stays selected, and so does its cue.
    QCOMPARE(owner.hub.selectedCueIndex(), 1);
}

void TestCueStackListView::restoreMenuListsVersionsNewestFirst()
{
    // The line break in the name is there for the request below, which must carry the name on one
    // line, as "Main Show".
    QList<CueStack> stacks = namedStacks({QStringLiteral("Main\nShow"), QStringLiteral("B")});
    const QDateTime older(QDate(2024, 3, 1), QTime(9, 30), QTimeZone::utc());
    const QDateTime newer(QDate(2024, 3, 2), QTime(18, 5), QTimeZone::utc());
    // The history is stored oldest first, while the menu must list it newest first, so the two
    // orders are the reverse of each other.
    stacks[0].updateHistory = QList<StackSnapshot> {snapshot(QStringLiteral("Imported"), older),
                                                    snapshot(QStringLiteral("Rock & Roll"), newer)};
    SidebarOwner owner(stacks);
    CueStackListView &view = owner.view;

    QMenu *plain = view.contextMenu(1);
    QVERIFY(!findAction(plain, QStringLiteral("Restore Earlier Version")));
    QStringList items;
    for (QAction *action : plain->actions())
        items << action->text();
    // The empty text is the separator's. The order of the entries is part of what is checked.
    QCOMPARE(
        items,
        (QStringList {QStringLiteral("Add Cue Stack"), QStringLiteral("Delete Cue Stack"),
                      QStringLiteral("Rename Cue Stack"), QStringLiteral("Duplicate Cue Stack"),
                      QString(), QStringLiteral("Update from Documents…")}));
    delete plain;

    // Declared before context and so destroyed after it; the callback's reference to the list
    // holds for as long as context exists.
    QList<StackRestoreRequest> requests;
    QObject context;
    NotificationCenter::defaultCenter().observe(
        QStringLiteral("appDelegateRestoreStackVersion"), &context,
        [&](const Notification &n) { requests << n.object.value<StackRestoreRequest>(); });

    QMenu *menu = view.contextMenu(0);
    QAction *restore = findAction(menu, QStringLiteral("Restore Earlier Version"));
    QVERIFY(restore && restore->menu());
    const QList<QAction *> versions = restore->menu()->actions();
    QCOMPARE(versions.size(), 2);
    // In menu text a single ampersand marks a shortcut key, so one in a label has to be doubled to
    // be shown. The request further down must carry the label with its single ampersand.
    QCOMPARE(versions.at(0)->text(), versionDateText(newer) + QStringLiteral(" — Rock && Roll"));
    QCOMPARE(versions.at(1)->text(), versionDateText(older) + QStringLiteral(" — Imported"));
    versions.at(0)->trigger();
    delete menu;

    QCOMPARE(requests.size(), 1);
    const StackRestoreRequest &request = requests.first();
    QCOMPARE(request.stackID, owner.hub.cueStacks().at(0).id);
    QCOMPARE(request.stackName, QStringLiteral("Main Show"));
    // The first menu entry belongs to the last snapshot, index 1 of the history. Taking the menu
    // position as the history index would ask for the older version.
    QCOMPARE(request.snapshotID, stacks.at(0).updateHistory->at(1).id);
    QCOMPARE(request.label, QStringLiteral("Rock & Roll"));
    QCOMPARE(request.date, newer);
    // Choosing a version only posts a request. The menu itself changes no stack.
    QCOMPARE(owner.edits, 0);
}

void TestCueStackListView::updateFromDocumentsPostsTheStackID()
{
    SidebarOwner owner(namedStacks({QStringLiteral("A"), QStringLiteral("B")}));
    QList<QVariant> objects;
    QObject context;
    NotificationCenter::defaultCenter().observe(
        QStringLiteral("appDelegateShowUpdateFromDocuments"), &context,
        [&](const Notification &n) { objects << n.object; });
    QMenu *menu = owner.view.contextMenu(1);
    findAction(menu, QStringLiteral("Update from Documents…"))->trigger();
    delete menu;
    QCOMPARE(objects.size(), 1);
    // The notification carries the stack's id and not its position. If it held a type that cannot
    // convert, value() would give a null id and the comparison would fail.
    QCOMPARE(objects.first().value<QUuid>(), owner.hub.cueStacks().at(1).id);
    QCOMPARE(owner.names(), (QStringList {QStringLiteral("A"), QStringLiteral("B")}));
}

// Supplies a main function that creates the application object and runs the test class. The class
// is declared in a source file, so its moc output has to be included here, after the declaration.
QTEST_MAIN(TestCueStackListView)
#include "tst_CueStackListView.moc"
