/*
 * Drives the playlist editor as a user would, with clicks, keys and mouse drags, and compares what
 * it shows with what it has stored. Sheet opens an editor over its own rig and remembers the
 * document and engine state from just before. Edits go to the editor's working copy, and a save
 * carries them to the hub and the engine. Tests that end without a save therefore finish by
 * comparing the rig with the remembered state.
 */
#include "timers/PlaylistDropMarker.h"
#include "timers/PlaylistEditorView.h"

#include "StdoutCapture.h"
#include "TimerBarRig.h"
#include "timers/PlaylistEntryRow.h"
#include "timers/PlaylistWorkingCopy.h"
#include "timers/TimeOfDayField.h"
#include "timers/engine/TimeOfDayText.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

namespace {

// The day is fixed, so tests differ only in the clock time.
QDateTime at(int h, int m, int s = 0)
{
    return QDateTime(QDate(2024, 6, 12), QTime(h, m, s), Qt::LocalTime);
}

// An open editor over a rig whose document holds the given playlist.
class Sheet
{
public:
    // The order matters: the playlist goes in first, then the state is remembered, and then the
    // editor opens. A snapshot taken earlier would make the playlist itself look like a change
    // made by the editor.
    explicit Sheet(const CountdownPlaylist &playlist, const QDateTime &now = at(10, 15)) : rig(now)
    {
        rig.setPlaylist(playlist);
        documentBefore = rig.hub.countdownPlaylist();
        engineBefore = rig.engine->playlistState();
        targetBefore = rig.engine->targetTimeString();
        // The editor gets its clock from the rig through this object, so texts such as "tomorrow"
        // don't depend on when the tests run.
        editor = std::make_unique<PlaylistEditorView>(rig.hub, *rig.engine, nullptr,
                                                      [this] { return rig.now(); });
        editor->show();
        // The tests ask about visibility and focus, which mean little before the window is on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    }

    // Finds hidden and disabled buttons too, so a test can check that one is hidden. A text that
    // matches nothing ends the whole run, so callers needn't check for null.
    QPushButton *button(const QString &text) const
    {
        for (QPushButton *b : editor->findChildren<QPushButton *>()) {
            if (b->text() == text)
                return b;
        }
        qFatal("no button %s", qPrintable(text));
    }
    // Compares the whole text and skips hidden labels, so a label that exists but isn't shown
    // counts as absent.
    bool showsText(const QString &text) const
    {
        for (QLabel *label : editor->findChildren<QLabel *>()) {
            if (label->text() == text && label->isVisible())
                return true;
        }
        return false;
    }
    // Whether the shown label with this text paints in a dimmed (secondary) colour: the colour
    // of the role it really paints with, which a parent's background role can change.
    bool isSecondary(const QString &text) const
    {
        for (QLabel *label : editor->findChildren<QLabel *>()) {
            // Dimmed means partly transparent here: an alpha below 1. A secondary colour made as
            // an opaque grey would fail this check.
            if (label->text() == text && label->isVisible())
                return label->palette().color(label->foregroundRole()).alphaF() < 1.0;
        }
        qFatal("no label %s", qPrintable(text));
    }
    QString summary() const { return editor->findChild<QLabel *>("summary")->text(); }
    // Reads the widgets, not the working copy. Tests that care about both compare the copy
    // separately.
    QStringList rowTimes() const
    {
        QStringList times;
        for (PlaylistEntryRow *row : editor->rows())
            times << row->timeField()->time().toString(QStringLiteral("HH:mm:ss"));
        return times;
    }
    // The badge holds CURRENT for the current entry and otherwise the place, counted from 1.
    QStringList rowBadges() const
    {
        QStringList badges;
        for (PlaylistEntryRow *row : editor->rows())
            badges << row->placeBadge()->text();
        return badges;
    }
    // Returns disabled actions as well, so that tests can check their state. Triggering a disabled
    // action does nothing.
    QAction *action(PlaylistEntryRow *row, const QString &text) const
    {
        for (QAction *a : row->actionsButton()->menu()->actions()) {
            if (a->text() == text)
                return a;
        }
        qFatal("no action %s", qPrintable(text));
    }
    void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }

    // Mouse drags as the rows see them: the row that took the press gets every later event,
    // wherever the pointer is.
    void pressOnBadge(PlaylistEntryRow *row)
    {
        QTest::mousePress(row->placeBadge(), Qt::LeftButton);
    }
    // Mouse events carry positions relative to their receiver, so the point goes through global
    // coordinates. If over lies 40 pixels straight below the receiver, its point (10, 3) becomes
    // (10, 43).
    static QPoint in(QWidget *receiver, QWidget *over, QPoint at)
    {
        return receiver->mapFromGlobal(over->mapToGlobal(at));
    }
    // The event goes to the dragged row even when the pointer is over something else, so the
    // position may lie outside that row or be negative.
    void moveOver(PlaylistEntryRow *dragged, QWidget *over, QPoint at)
    {
        QTest::mouseMove(dragged, in(dragged, over, at));
    }
    void releaseOver(PlaylistEntryRow *dragged, QWidget *over, QPoint at)
    {
        QTest::mouseRelease(dragged, Qt::LeftButton, {}, in(dragged, over, at));
    }
    // Starts a drag of the row and moves it over a point of another widget.
    void dragOver(PlaylistEntryRow *dragged, QWidget *over, QPoint at)
    {
        // A drag needs three events: the press, a first move long enough to count as a drag, and
        // the move to the goal. The button stays down afterwards, so the caller can look at the
        // marker before it releases.
        pressOnBadge(dragged);
        const QPoint start = dragged->placeBadge()->geometry().center();
        QTest::mouseMove(dragged, start + QPoint(0, 12)); // past the drag distance
        moveOver(dragged, over, at);
    }
    // Found by object name whether shown or not, which lets tests check that it is hidden.
    PlaylistDropMarker *marker() const
    {
        return editor->findChild<PlaylistDropMarker *>(QStringLiteral("dropMarker"));
    }
    // The labels in the stored order. An entry without a label gives an empty text here, so this
    // can't tell a missing label from an empty one.
    QStringList copyLabels() const
    {
        QStringList labels;
        for (const PlaylistEntry &entry : editor->workingCopy().playlist().entries)
            labels << entry.label.value_or(QString());
        return labels;
    }
    // The labels in the order the rows are shown. It has to agree with copyLabels after a move.
    QStringList rowLabels() const
    {
        QStringList labels;
        for (PlaylistEntryRow *row : editor->rows())
            labels << row->labelField()->text();
        return labels;
    }
    // Goes through the shortcut and not the button, so it also shows whether the shortcut respects
    // a disabled Save.
    void saveWithKeys() { QTest::keyClick(editor.get(), Qt::Key_Return, Qt::ControlModifier); }
    // The document and the engine are as they were before the sheet opened.
    void verifyUntouched() const
    {
        // The main queue is run first, so that a write still waiting there would show in the
        // comparisons.
        TimerBarRig::runMainQueue();
        QCOMPARE(rig.hub.countdownPlaylist(), documentBefore);
        QCOMPARE(rig.engine->playlistState(), engineBefore);
        QCOMPARE(rig.engine->targetTimeString(), targetBefore);
    }

    // Declared before the editor so that it is destroyed after it: the editor is given references
    // to the rig's hub and engine.
    TimerBarRig rig;
    std::unique_ptr<PlaylistEditorView> editor;
    CountdownPlaylist documentBefore;
    CountdownPlaylist engineBefore;
    QString targetBefore;
};

} // namespace

class TestPlaylistEditorView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void emptyPlaylist();
    void addTimeGivesTheNextHalfHour();
    void summaryNamesTheCurrentEntry();
    void clockOrderWarningAndSort();
    void loopSwitchAndFooters();
    void rowActions();
    void steppingTheTimeWritesTheEntry();
    void returnInALabelOnlyEndsEditing();
    void saveWritesTheHubAndTheEngine();
    void saveWithoutCurrentEntryMakesTheFirstCurrent();
    void cancelWritesNothing_data();
    void cancelWritesNothing();
    void rowsShowTheTimeUntil();
    void draggingARowMovesIt_data();
    void draggingARowMovesIt();
    void dragsThatMoveNothing_data();
    void dragsThatMoveNothing();
    void draggingAlongTheEdgeScrollsTheList();
};

// An empty list shows hints in place of rows and can't be saved. The Sort button exists all the
// time and is merely hidden.
void TestPlaylistEditorView::emptyPlaylist()
{
    Sheet sheet(TimerBarRig::playlist({}));
    QVERIFY(sheet.showsText(QStringLiteral("No times yet")));
    QVERIFY(sheet.showsText(
        QStringLiteral("Add the times your show runs to, such as Doors, Walk-in and Show Start.")));
    QVERIFY(sheet.isSecondary(
        QStringLiteral("Add the times your show runs to, such as Doors, Walk-in and Show Start.")));
    QVERIFY(sheet.isSecondary(QStringLiteral("Add at least one time to save.")));
    QVERIFY(!sheet.button(QStringLiteral("Sort by Time"))->isVisible());
    QVERIFY(
        sheet.showsText(QStringLiteral("Times use this computer's clock. A time that has already "
                                       "passed today counts down to tomorrow.")));
    QCOMPARE(sheet.summary(), QStringLiteral("Add at least one time to save."));
    QVERIFY(!sheet.button(QStringLiteral("Save"))->isEnabled());
    QCOMPARE(sheet.button(QStringLiteral("Save"))->toolTip(), QStringLiteral("Save (Ctrl+Return)"));

    // The shortcut must not get round the disabled button: the sheet stays open and nothing is
    // written.
    sheet.saveWithKeys();
    QVERIFY(sheet.editor->isVisible());
    sheet.verifyUntouched();
}

// The first time comes from the clock: 10:15 gives 10:30. Later ones come half an hour after the
// last entry, so the next is 11:00.
void TestPlaylistEditorView::addTimeGivesTheNextHalfHour()
{
    Sheet sheet(TimerBarRig::playlist({}), at(10, 15));
    QPushButton *add = sheet.button(QStringLiteral("Add Time"));
    sheet.click(add);
    QCOMPARE(sheet.rowTimes(), QStringList {"10:30:00"});
    // The first time added to an empty list becomes the current one, and adding a second doesn't
    // take that away.
    QCOMPARE(sheet.rowBadges(), QStringList {"CURRENT"});
    QVERIFY(!sheet.showsText(QStringLiteral("No times yet")));
    QVERIFY(sheet.button(QStringLiteral("Save"))->isEnabled());
    sheet.click(add);
    // The outer parentheses keep the commas in the braces from splitting the macro's arguments.
    QCOMPARE(sheet.rowTimes(), (QStringList {"10:30:00", "11:00:00"}));
    QCOMPARE(sheet.rowBadges(), (QStringList {"CURRENT", "2"}));
    QCOMPARE(sheet.editor->workingCopy().playlist().entries.at(1).timeString,
             QStringLiteral("11:00:00"));

    // Half an hour after 23:45 wraps past midnight to 00:15. The clock still says 10:15 here, so
    // the result can only come from the last entry.
    Sheet late(TimerBarRig::playlist({"23:45:00|Late"}, 0));
    late.click(late.button(QStringLiteral("Add Time")));
    QCOMPARE(late.rowTimes(), (QStringList {"23:45:00", "00:15:00"}));
    late.verifyUntouched(); // nothing leaves the sheet before Save
}

// The index in the playlist counts from 0 while the badges count from 1, so index 1 is Doors, in
// second place.
void TestPlaylistEditorView::summaryNamesTheCurrentEntry()
{
    Sheet sheet(TimerBarRig::playlist({"09:00:00|Walk-in", "10:00:00|Doors", "11:00:00|Show"}, 1));
    QCOMPARE(sheet.summary(), QStringLiteral("3 times · current: Doors"));
    QCOMPARE(sheet.rowBadges(), (QStringList {"1", "CURRENT", "3"}));

    // With no label to show, the summary falls back to the time, and the count uses the singular.
    // The expected time is built with localizedTimeText, so the row doesn't fix its format.
    Sheet unlabelled(TimerBarRig::playlist({"13:30:00|"}, 0));
    QCOMPARE(unlabelled.summary(),
             QStringLiteral("1 time · current: ") + localizedTimeText(u"13:30:00"));
}

// Doors and Show share 10:00, so the sort has to be stable: Walk-in moves to the front and the two
// keep their order.
void TestPlaylistEditorView::clockOrderWarningAndSort()
{
    Sheet sheet(TimerBarRig::playlist({"10:00:00|Doors", "09:00:00|Walk-in", "10:00:00|Show"}, 0));
    const QString warning = QStringLiteral("These times aren't in clock order, so the countdown "
                                           "will jump around. Sort them, or drag to reorder.");
    QPushButton *sort = sheet.button(QStringLiteral("Sort by Time"));
    QVERIFY(sort->isVisible());
    QCOMPARE(sort->toolTip(), QStringLiteral("Put the times in clock order"));
    QVERIFY(sheet.showsText(warning));
    // The warning takes the place of the usual footer, so the two are not shown together.
    QVERIFY(
        !sheet.showsText(QStringLiteral("Times use this computer's clock. A time that has already "
                                        "passed today counts down to tomorrow.")));
    // Kept to compare after the sort: the row widget itself has to move, not be replaced by a new
    // one with the same text.
    PlaylistEntryRow *doorsRow = sheet.editor->rows().at(0);

    sheet.click(sort);
    QStringList labels;
    for (PlaylistEntryRow *row : sheet.editor->rows())
        labels << row->labelField()->text();
    QCOMPARE(labels, (QStringList {"Walk-in", "Doors", "Show"}));
    QCOMPARE(sheet.rowBadges(), (QStringList {"1", "CURRENT", "3"})); // Doors stays current
    QCOMPARE(sheet.editor->rows().at(1), doorsRow); // the same row, moved
    QVERIFY(!sort->isVisible());
    QVERIFY(!sheet.showsText(warning));
}

// The footer follows the switch at once, while the document keeps its old setting until Save.
void TestPlaylistEditorView::loopSwitchAndFooters()
{
    Sheet sheet(TimerBarRig::playlist({"10:00:00"}, 0));
    auto *loop = sheet.editor->findChild<QCheckBox *>();
    QCOMPARE(loop->text(), QStringLiteral("Start again from the first time after the last"));
    auto *footer = sheet.editor->findChild<QLabel *>("loopFooter");
    QCOMPARE(footer->text(), QStringLiteral("After the last time, the countdown stops."));
    sheet.click(loop);
    QCOMPARE(footer->text(),
             QStringLiteral("After the last time, the countdown goes back to the first one."));
    QVERIFY(!sheet.rig.hub.countdownPlaylist().loopPlaylist);
    sheet.click(sheet.button(QStringLiteral("Save")));
    QVERIFY(sheet.rig.hub.countdownPlaylist().loopPlaylist);
}

// One list goes through a chain of steps, each starting from the result of the last: A B C with B
// current, then A C B, then A made current, then the rows are deleted one by one.
void TestPlaylistEditorView::rowActions()
{
    Sheet sheet(TimerBarRig::playlist({"09:00:00|A", "10:00:00|B", "11:00:00|C"}, 1));
    QList<PlaylistEntryRow *> rows = sheet.editor->rows();
    // Actions that would have no effect are disabled: moving the first row up, moving the last row
    // down, and making the current row current.
    QVERIFY(!sheet.action(rows.at(0), QStringLiteral("Move Up"))->isEnabled());
    QVERIFY(sheet.action(rows.at(0), QStringLiteral("Move Down"))->isEnabled());
    QVERIFY(!sheet.action(rows.at(2), QStringLiteral("Move Down"))->isEnabled());
    QVERIFY(!sheet.action(rows.at(1), QStringLiteral("Make Current"))->isEnabled());
    QCOMPARE(rows.at(1)->actionsButton()->accessibleName(), QStringLiteral("Actions for item 2"));
    QCOMPARE(rows.at(2)->labelField()->accessibleName(), QStringLiteral("Label for item 3"));
    QCOMPARE(rows.at(0)->timeField()->accessibleName(), QStringLiteral("Time for item 1"));

    // Moving the current entry down keeps it current.
    sheet.action(rows.at(1), QStringLiteral("Move Down"))->trigger();
    QCOMPARE(sheet.rowBadges(), (QStringList {"1", "2", "CURRENT"}));
    // The list in rows was taken before the move and still has the old order, so the rows are
    // asked for again from here on.
    QCOMPARE(sheet.editor->rows().at(2)->labelField()->text(), QStringLiteral("B"));
    QVERIFY(!sheet.action(sheet.editor->rows().at(2), QStringLiteral("Move Down"))->isEnabled());
    QCOMPARE(sheet.editor->rows().at(2)->labelField()->accessibleName(),
             QStringLiteral("Label for item 3"));

    sheet.action(sheet.editor->rows().at(0), QStringLiteral("Make Current"))->trigger();
    QCOMPARE(sheet.rowBadges(), (QStringList {"CURRENT", "2", "3"}));
    // A row that showed its number before shows CURRENT in the system font, not the digits'.
    const QLabel *badge = sheet.editor->rows().at(0)->placeBadge();
    // The badge changes its font with its role, so a row that turns from a number to CURRENT has
    // to drop the digits' font as well.
    QCOMPARE(badge->font().family(), sheet.editor->font().family());
    QCOMPARE(badge->font().pixelSize(), 9);
    QVERIFY(badge->font().bold());
    // The whole word shows: the badge is as wide as its text and padding, inside its column.
    badge->parentWidget()->layout()->activate();
    // The layout was activated just before, so the badge already has its final width. The 10 added
    // below is the room the text needs for its padding.
    const int textWidth = QFontMetrics(badge->font()).horizontalAdvance(badge->text());
    QVERIFY2(badge->width() >= textWidth + 10,
             qPrintable(QStringLiteral("%1 < %2 + 10").arg(badge->width()).arg(textWidth)));
    QVERIFY(badge->parentWidget()->rect().contains(badge->geometry()));

    // Deleting the current entry makes the one that moved into its place current.
    sheet.action(sheet.editor->rows().at(0), QStringLiteral("Delete"))->trigger();
    // The current index stays at 0, and C now stands there.
    QCOMPARE(sheet.rowBadges(), (QStringList {"CURRENT", "2"}));
    QCOMPARE(sheet.editor->rows().at(0)->labelField()->text(), QStringLiteral("C"));
    // Deleted from the end, so that the remaining row is still at index 0 for the next line.
    sheet.action(sheet.editor->rows().at(1), QStringLiteral("Delete"))->trigger();
    sheet.action(sheet.editor->rows().at(0), QStringLiteral("Delete"))->trigger();
    QVERIFY(sheet.editor->rows().isEmpty());
    QVERIFY(sheet.showsText(QStringLiteral("No times yet")));
    QVERIFY(!sheet.button(QStringLiteral("Save"))->isEnabled());
    sheet.verifyUntouched();
}

// A key step in the field reaches the working copy at once, with no need to leave the field.
void TestPlaylistEditorView::steppingTheTimeWritesTheEntry()
{
    Sheet sheet(TimerBarRig::playlist({"10:00:00|Doors", "junk|Odd"}, 0));
    TimeOfDayField *field = sheet.editor->rows().at(0)->timeField();
    QCOMPARE(field->time(), QTime(10, 0, 0));
    field->setFocus();
    // The arrow keys step the section that is selected, so the test chooses it first. One step on
    // the minutes turns 10:00 into 10:01.
    field->setCurrentSection(QDateTimeEdit::MinuteSection);
    QTest::keyClick(field, Qt::Key_Up);
    QCOMPARE(sheet.editor->workingCopy().playlist().entries.at(0).timeString,
             QStringLiteral("10:01:00"));

    // An unreadable time shows midnight and keeps its text until the user changes it.
    TimeOfDayField *odd = sheet.editor->rows().at(1)->timeField();
    QCOMPARE(odd->time(), QTime(0, 0, 0));
    QCOMPARE(sheet.editor->workingCopy().playlist().entries.at(1).timeString,
             QStringLiteral("junk"));
    // Follows from the midnight shown: 00:00 has already passed at 10:15, so it counts to the next
    // day.
    QCOMPARE(sheet.editor->rows().at(1)->timeUntilText(), QStringLiteral("tomorrow"));
    odd->setFocus();
    odd->setCurrentSection(QDateTimeEdit::HourSection);
    // The step starts from the midnight shown, giving 01:00, and this edit is what replaces the
    // unreadable text in the copy.
    QTest::keyClick(odd, Qt::Key_Up);
    QCOMPARE(sheet.editor->workingCopy().playlist().entries.at(1).timeString,
             QStringLiteral("01:00:00"));
}

// Return in a dialog would normally press its default button. In a label it must just take the
// focus away and leave the sheet open.
void TestPlaylistEditorView::returnInALabelOnlyEndsEditing()
{
    Sheet sheet(TimerBarRig::playlist({"10:00:00|Doors"}, 0));
    QLineEdit *label = sheet.editor->rows().at(0)->labelField();
    label->setFocus();
    label->selectAll();
    QTest::keyClicks(label, QStringLiteral("  Show  "));
    QTest::keyClick(label, Qt::Key_Return);
    QVERIFY(sheet.editor->isVisible());
    QVERIFY(!label->hasFocus());
    // The copy keeps the spaces as typed. They are trimmed when the sheet is saved, which
    // saveWritesTheHubAndTheEngine checks.
    QCOMPARE(sheet.editor->workingCopy().playlist().entries.at(0).label,
             QStringLiteral("  Show  "));
    sheet.verifyUntouched();

    // Emptying the label keeps an empty label in the copy.
    label->setFocus();
    label->selectAll();
    QTest::keyClick(label, Qt::Key_Backspace);
    // Comparing an optional with a string fails when the optional is unset, so this tells an empty
    // label from a missing one.
    QCOMPARE(sheet.editor->workingCopy().playlist().entries.at(0).label, QString());
}

// Makes three edits, a label, the current entry and a new time, then saves with the shortcut and
// compares the document and the engine with them.
void TestPlaylistEditorView::saveWritesTheHubAndTheEngine()
{
    Sheet sheet(TimerBarRig::playlist({"09:00:00|Walk-in", "10:00:00|Doors"}, 0));
    QLineEdit *label = sheet.editor->rows().at(1)->labelField();
    label->selectAll();
    QTest::keyClicks(label, QStringLiteral("  Doors "));
    sheet.action(sheet.editor->rows().at(1), QStringLiteral("Make Current"))->trigger();
    sheet.click(sheet.button(QStringLiteral("Add Time")));
    // Still unsaved, so the summary shows the label with its spaces: two in front and one behind.
    QCOMPARE(sheet.summary(), QStringLiteral("3 times · current:   Doors "));

    // Takes in whatever is printed during the save, so it doesn't mix with the test report.
    StdoutCapture quiet;
    sheet.saveWithKeys();
    QVERIFY(!sheet.editor->isVisible());
    QCOMPARE(sheet.editor->result(), int(QDialog::Accepted));
    const CountdownPlaylist saved = sheet.rig.hub.countdownPlaylist();
    QCOMPARE(saved.entries.size(), 3);
    // Saving trims the label: "  Doors " is stored as "Doors".
    QCOMPARE(saved.entries.at(1).label, QStringLiteral("Doors"));
    QCOMPARE(saved.entries.at(2).timeString, QStringLiteral("10:30:00"));
    // The added time was given no label, and it is saved as having none, not as an empty text.
    QCOMPARE(saved.entries.at(2).label, std::nullopt);
    QCOMPARE(saved.currentIndex, 1);
    QVERIFY(saved.isActive);
    // Both sides must hold the same playlist. The target then comes from its current entry, Doors
    // at 10:00.
    QCOMPARE(sheet.rig.engine->playlistState(), saved);
    QCOMPARE(sheet.rig.engine->targetTimeString(), QStringLiteral("10:00:00"));
}

// Starts inactive and with no current entry. Saving chooses index 0, makes the playlist active,
// and hands that entry's time to the engine as the target.
void TestPlaylistEditorView::saveWithoutCurrentEntryMakesTheFirstCurrent()
{
    CountdownPlaylist playlist = TimerBarRig::playlist({"11:00:00|Doors", "12:00:00"});
    playlist.isActive = false;
    Sheet sheet(playlist);
    StdoutCapture quiet;
    sheet.click(sheet.button(QStringLiteral("Save")));
    QCOMPARE(sheet.rig.hub.countdownPlaylist().currentIndex, 0);
    QVERIFY(sheet.rig.hub.countdownPlaylist().isActive);
    QCOMPARE(sheet.rig.engine->targetTimeString(), QStringLiteral("11:00:00"));

    // An index from the document outside the list is saved as the first.
    Sheet outside(TimerBarRig::playlist({"11:00:00", "12:00:00"}, 5));
    // Index 5 points past the two entries, so no row is marked as current until the save puts the
    // index right.
    QCOMPARE(outside.rowBadges(), (QStringList {"1", "2"}));
    outside.click(outside.button(QStringLiteral("Save")));
    QCOMPARE(outside.rig.hub.countdownPlaylist().currentIndex, 0);
}

void TestPlaylistEditorView::cancelWritesNothing_data()
{
    QTest::addColumn<bool>("withEscape");
    QTest::newRow("Cancel button") << false;
    QTest::newRow("Escape") << true;
}

// Makes several kinds of change first, so that leaving has something to discard: a sort, a new
// time, the loop switch and a deletion.
void TestPlaylistEditorView::cancelWritesNothing()
{
    QFETCH(bool, withEscape);
    Sheet sheet(TimerBarRig::playlist({"10:00:00|Doors", "09:00:00|Walk-in"}, 0));
    // The rows are given out of order because the Sort button is hidden when there is nothing to
    // sort.
    sheet.click(sheet.button(QStringLiteral("Sort by Time")));
    sheet.click(sheet.button(QStringLiteral("Add Time")));
    sheet.click(sheet.editor->findChild<QCheckBox *>());
    // After the sort, the first row is Walk-in at 09:00 and no longer Doors.
    sheet.action(sheet.editor->rows().at(0), QStringLiteral("Delete"))->trigger();
    if (withEscape)
        QTest::keyClick(sheet.editor.get(), Qt::Key_Escape);
    else
        sheet.click(sheet.button(QStringLiteral("Cancel")));
    QVERIFY(!sheet.editor->isVisible());
    QCOMPARE(sheet.editor->result(), int(QDialog::Rejected));
    sheet.verifyUntouched();
}

// From 9:24:30 to 10:30 is 1 h 5 min 30 s, and the part minute is dropped. 09:00 has already
// passed, so it reads as tomorrow.
void TestPlaylistEditorView::rowsShowTheTimeUntil()
{
    Sheet sheet(TimerBarRig::playlist({"10:30:00", "09:00:00"}, 0), at(9, 24, 30));
    QCOMPARE(sheet.editor->rows().at(0)->timeUntilText(), QStringLiteral("in 1 h 5 min"));
    QCOMPARE(sheet.editor->rows().at(1)->timeUntilText(), QStringLiteral("tomorrow"));
    QVERIFY(sheet.isSecondary(QStringLiteral("in 1 h 5 min")));
    QVERIFY(sheet.isSecondary(QStringLiteral("tomorrow")));
}

// A row names the dragged entry, the entry under the pointer and the half it is over, then the
// expected order and the index where B ends up.
void TestPlaylistEditorView::draggingARowMovesIt_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("overRow");
    QTest::addColumn<bool>("upperHalf");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("current");

    // B is current throughout.
    QTest::newRow("third above the first") << 2 << 0 << true << QStringList {"C", "A", "B"} << 2;
    // The lower half of the last row means boundary 3, past the end. With B taken out of the list,
    // that becomes index 2.
    QTest::newRow("current below the last") << 1 << 2 << false << QStringList {"A", "C", "B"} << 2;
    // The upper half of C is boundary 2. Taking A out first shifts that place down by one, so A
    // lands at index 1, and B moves up to 0.
    QTest::newRow("first between second and third")
        << 0 << 2 << true << QStringList {"B", "A", "C"} << 0;
    // The lower half of A is boundary 1, and nothing before it is removed, so C lands exactly
    // there.
    QTest::newRow("last onto the lower half of the first")
        << 2 << 0 << false << QStringList {"A", "C", "B"} << 2;
}

// Checks the drag in two stages. While the button is down, only the marker may change. On release
// the copy, the rows, the badges and the current index have to change together.
void TestPlaylistEditorView::draggingARowMovesIt()
{
    QFETCH(int, source);
    QFETCH(int, overRow);
    QFETCH(bool, upperHalf);
    QFETCH(QStringList, labels);
    QFETCH(int, current);

    Sheet sheet(TimerBarRig::playlist({"09:00:00|A", "10:00:00|B", "11:00:00|C"}, 1));
    // Remembers which widget carried which label before the drag, so the end of the test can tell
    // moved rows from rebuilt ones.
    QHash<QString, PlaylistEntryRow *> rowOf;
    for (PlaylistEntryRow *row : sheet.editor->rows())
        rowOf.insert(row->labelField()->text(), row);
    PlaylistEntryRow *dragged = sheet.editor->rows().at(source);
    PlaylistEntryRow *over = sheet.editor->rows().at(overRow);
    // Three pixels from the edge is well inside the wanted half of the row.
    const QPoint at(over->width() / 2, upperHalf ? 3 : over->height() - 3);
    // Counts the changes to the copy: none while dragging and exactly one for the drop.
    QSignalSpy reordered(&sheet.editor->workingCopy(), &PlaylistWorkingCopy::entriesChanged);

    sheet.dragOver(dragged, over, at);
    QVERIFY(dragged->isDragged());
    // The marker straddles the boundary the row would land at; nothing has moved yet.
    const int target = overRow + (upperHalf ? 0 : 1);
    const QList<PlaylistEntryRow *> before = sheet.editor->rows();
    // Boundary 3 has no row after it, so it is taken from the end of the last row. The 1 is added
    // because bottom() of a QRect gives the last pixel inside it.
    const int boundary = target < before.size() ? before.at(target)->geometry().top()
                                                : before.last()->geometry().bottom() + 1;
    QVERIFY(sheet.marker()->isVisible());
    // Marker and rows share a parent, so their geometries use the same coordinates and can be
    // compared directly.
    QCOMPARE(sheet.marker()->parentWidget(), over->parentWidget());
    // One pixel of play allows for rounding when the centre of the marker is worked out.
    QVERIFY(qAbs(sheet.marker()->geometry().center().y() - boundary) <= 1);
    QCOMPARE(sheet.copyLabels(), (QStringList {"A", "B", "C"}));
    QCOMPARE(reordered.count(), 0);

    sheet.releaseOver(dragged, over, at);
    QCOMPARE(reordered.count(), 1);
    QCOMPARE(sheet.copyLabels(), labels);
    QCOMPARE(sheet.rowLabels(), labels);
    QCOMPARE(sheet.editor->workingCopy().playlist().currentIndex, current);
    QCOMPARE(sheet.editor->rows().at(current)->labelField()->text(), QStringLiteral("B"));
    QCOMPARE(sheet.rowBadges().at(current), QStringLiteral("CURRENT"));
    QCOMPARE(sheet.rowBadges().count(QStringLiteral("CURRENT")), 1);
    // The rows themselves moved, keeping their widgets.
    for (qsizetype i = 0; i < labels.size(); ++i)
        QCOMPARE(sheet.editor->rows().at(i), rowOf.value(labels.at(i)));
    QVERIFY(!sheet.marker()->isVisible());
    QVERIFY(!dragged->isDragged());
    QVERIFY(sheet.editor->isVisible());
    // An override cursor applies to the whole application, so one left behind by the drag would
    // outlast it.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    sheet.verifyUntouched(); // nothing leaves the sheet before Save

    // The next drag works from the new order.
    PlaylistEntryRow *first = sheet.editor->rows().at(0);
    PlaylistEntryRow *last = sheet.editor->rows().at(2);
    // A second drag in the same sheet would go wrong if the first had left old positions or state
    // behind.
    sheet.dragOver(first, last, QPoint(last->width() / 2, last->height() - 3));
    sheet.releaseOver(first, last, QPoint(last->width() / 2, last->height() - 3));
    QCOMPARE(sheet.editor->rows().at(2), first);
}

// The text in each row picks a branch of the test below. "click" has no branch of its own and
// takes the final else.
void TestPlaylistEditorView::dragsThatMoveNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("dropped on its own row") << QStringLiteral("own row");
    QTest::newRow("dropped on the next row's upper half") << QStringLiteral("next boundary");
    QTest::newRow("dropped on the loop section") << QStringLiteral("loop section");
    QTest::newRow("dropped on the bottom bar") << QStringLiteral("bottom bar");
    QTest::newRow("Escape during the drag") << QStringLiteral("escape");
    QTest::newRow("pressed in the label field") << QStringLiteral("label field");
    QTest::newRow("pressed in the time field") << QStringLiteral("time field");
    QTest::newRow("released without moving") << QStringLiteral("click");
}

// Each branch makes its own gesture, and all of them meet in the same checks at the end: no
// signal, the same rows in the same order, and no trace of a drag.
void TestPlaylistEditorView::dragsThatMoveNothing()
{
    QFETCH(QString, how);
    Sheet sheet(TimerBarRig::playlist({"09:00:00|A", "10:00:00|B", "11:00:00|C"}, 1));
    // A copy of the list, used at the end to check that the same widgets are still in the same
    // places.
    const QList<PlaylistEntryRow *> rows = sheet.editor->rows();
    PlaylistEntryRow *dragged = rows.at(1);
    QSignalSpy reordered(&sheet.editor->workingCopy(), &PlaylistWorkingCopy::entriesChanged);
    const QPoint overFirst(rows.at(0)->width() / 2, 3);

    if (how == "own row") {
        // The lower half of B is boundary 2, the place right after B itself. The marker shows, but
        // dropping there leaves the order as it is.
        const QPoint at(dragged->width() / 2, dragged->height() - 3);
        sheet.dragOver(dragged, dragged, at);
        QVERIFY(sheet.marker()->isVisible());
        sheet.releaseOver(dragged, dragged, at);
    } else if (how == "next boundary") {
        // The upper half of C is that same boundary 2, reached from the other row.
        sheet.dragOver(dragged, rows.at(2), QPoint(rows.at(2)->width() / 2, 3));
        sheet.releaseOver(dragged, rows.at(2), QPoint(rows.at(2)->width() / 2, 3));
    } else if (how == "loop section" || how == "bottom bar") {
        // Goes over a valid place first, so the marker is really there to disappear when the
        // pointer leaves the list.
        sheet.dragOver(dragged, rows.at(0), overFirst);
        QVERIFY(sheet.marker()->isVisible());
        // Off the list the marker goes, and a drop there moves nothing.
        QWidget *outside = how == "loop section"
            ? static_cast<QWidget *>(sheet.editor->findChild<QCheckBox *>())
            : sheet.button(QStringLiteral("Cancel"));
        sheet.moveOver(dragged, outside, outside->rect().center());
        QVERIFY(!sheet.marker()->isVisible());
        sheet.releaseOver(dragged, outside, outside->rect().center());
    } else if (how == "escape") {
        sheet.dragOver(dragged, rows.at(0), overFirst);
        QVERIFY(sheet.marker()->isVisible());
        // The focus is in another row's field, so Escape has to end the drag wherever the keyboard
        // input goes.
        rows.at(0)->labelField()->setFocus();
        QTest::keyClick(rows.at(0)->labelField(), Qt::Key_Escape);
        QVERIFY(!sheet.marker()->isVisible());
        QVERIFY(!dragged->isDragged());
        QVERIFY(sheet.editor->isVisible()); // Escape ends the drag, not the sheet
        // The button is still down after Escape. Further moves must not bring the drag back, and
        // the release that follows must not drop anything.
        sheet.moveOver(dragged, rows.at(0), overFirst + QPoint(0, 2));
        QVERIFY(!sheet.marker()->isVisible());
        sheet.releaseOver(dragged, rows.at(0), overFirst);
    } else if (how == "label field" || how == "time field") {
        QWidget *field = how == "label field" ? static_cast<QWidget *>(dragged->labelField())
                                              : dragged->timeField();
        // The fields keep the mouse for themselves, for example to select text, so a press inside
        // one must not start a row drag. The events go to the field because it took the press.
        QTest::mousePress(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
        QTest::mouseMove(field, Sheet::in(field, rows.at(0), overFirst));
        QVERIFY(!sheet.marker()->isVisible());
        QVERIFY(!dragged->isDragged());
        QTest::mouseRelease(field, Qt::LeftButton, {}, Sheet::in(field, rows.at(0), overFirst));
    } else {
        // A press and release in one spot stays under the drag distance.
        sheet.click(dragged->placeBadge());
    }

    QCOMPARE(reordered.count(), 0);
    QCOMPARE(sheet.copyLabels(), (QStringList {"A", "B", "C"}));
    QCOMPARE(sheet.editor->rows(), rows);
    QCOMPARE(sheet.rowBadges(), (QStringList {"1", "CURRENT", "3"}));
    QVERIFY(!sheet.marker()->isVisible());
    QVERIFY(!dragged->isDragged());
    QVERIFY(sheet.editor->isVisible());
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    // Escape, with no drag running, cancels the sheet as before.
    QTest::keyClick(sheet.editor.get(), Qt::Key_Escape);
    QVERIFY(!sheet.editor->isVisible());
    sheet.verifyUntouched();
}

// Drags the first of twenty rows along the lower edge, so that it can be dropped at a place that
// was out of sight when the drag began.
void TestPlaylistEditorView::draggingAlongTheEdgeScrollsTheList()
{
    QStringList times;
    for (int i = 0; i < 20; ++i)
        times << QStringLiteral("%1:00:00|T%1").arg(i + 1, 2, 10, QLatin1Char('0'));
    Sheet sheet(TimerBarRig::playlist(times, 0));
    auto *scroll = sheet.editor->findChild<QScrollArea *>(QStringLiteral("playlistForm"));
    QWidget *viewport = scroll->viewport();
    QScrollBar *bar = scroll->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0); // the form is laid out on the next turn
    QCOMPARE(bar->value(), 0);

    PlaylistEntryRow *dragged = sheet.editor->rows().at(0);
    const QPoint nearBottom(viewport->width() / 2, viewport->height() - 4);
    sheet.dragOver(dragged, viewport, nearBottom);
    // One more move near the edge gives the list another chance to scroll. The checks follow
    // without waiting, so the scrolling has to happen while the moves are handled.
    sheet.moveOver(dragged, viewport, nearBottom + QPoint(0, 1));
    QVERIFY(bar->value() > 0);
    QVERIFY(sheet.marker()->isVisible());
    sheet.releaseOver(dragged, viewport, nearBottom + QPoint(0, 1));
    // The row lands where the marker stood, below rows that were out of sight at the start.
    const int landed = int(sheet.editor->rows().indexOf(dragged));
    // Landing beyond index 10 shows that the drop used the scrolled position. The exact place
    // isn't fixed, since it depends on the heights of the rows and the window.
    QVERIFY(landed > 10);
    QCOMPARE(sheet.editor->workingCopy().playlist().entries.at(landed).label,
             QStringLiteral("T01"));
    // T01 was current at index 0, and the index has to follow it to its new place.
    QCOMPARE(sheet.editor->workingCopy().playlist().currentIndex, landed);
}

int main(int argc, char *argv[])
{
    qputenv("TZ", "Europe/London");
    // Needed before the first local time is worked out, so that the C library uses the zone set
    // above.
    tzset();
    // Set before a widget exists, so that texts and fields using the default locale look the same
    // on any machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    TestPlaylistEditorView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_PlaylistEditorView.moc"
