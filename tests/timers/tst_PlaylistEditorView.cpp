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
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

QDateTime at(int h, int m, int s = 0)
{
    return QDateTime(QDate(2024, 6, 12), QTime(h, m, s), Qt::LocalTime);
}

// An open editor over a rig whose document holds the given playlist.
class Sheet
{
public:
    explicit Sheet(const CountdownPlaylist &playlist, const QDateTime &now = at(10, 15)) : rig(now)
    {
        rig.setPlaylist(playlist);
        documentBefore = rig.hub.countdownPlaylist();
        engineBefore = rig.engine->playlistState();
        targetBefore = rig.engine->targetTimeString();
        editor = std::make_unique<PlaylistEditorView>(rig.hub, *rig.engine, nullptr,
                                                      [this] { return rig.now(); });
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    }

    QPushButton *button(const QString &text) const
    {
        for (QPushButton *b : editor->findChildren<QPushButton *>()) {
            if (b->text() == text)
                return b;
        }
        qFatal("no button %s", qPrintable(text));
    }
    bool showsText(const QString &text) const
    {
        for (QLabel *label : editor->findChildren<QLabel *>()) {
            if (label->text() == text && label->isVisible())
                return true;
        }
        return false;
    }
    QString summary() const { return editor->findChild<QLabel *>("summary")->text(); }
    QStringList rowTimes() const
    {
        QStringList times;
        for (PlaylistEntryRow *row : editor->rows())
            times << row->timeField()->time().toString(QStringLiteral("HH:mm:ss"));
        return times;
    }
    QStringList rowBadges() const
    {
        QStringList badges;
        for (PlaylistEntryRow *row : editor->rows())
            badges << row->placeBadge()->text();
        return badges;
    }
    QAction *action(PlaylistEntryRow *row, const QString &text) const
    {
        for (QAction *a : row->actionsButton()->menu()->actions()) {
            if (a->text() == text)
                return a;
        }
        qFatal("no action %s", qPrintable(text));
    }
    void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }
    void saveWithKeys() { QTest::keyClick(editor.get(), Qt::Key_Return, Qt::ControlModifier); }
    // The document and the engine are as they were before the sheet opened.
    void verifyUntouched() const
    {
        TimerBarRig::runMainQueue();
        QCOMPARE(rig.hub.countdownPlaylist(), documentBefore);
        QCOMPARE(rig.engine->playlistState(), engineBefore);
        QCOMPARE(rig.engine->targetTimeString(), targetBefore);
    }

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
};

void TestPlaylistEditorView::emptyPlaylist()
{
    Sheet sheet(TimerBarRig::playlist({}));
    QVERIFY(sheet.showsText(QStringLiteral("No times yet")));
    QVERIFY(sheet.showsText(
        QStringLiteral("Add the times your show runs to, such as Doors, Walk-in and Show Start.")));
    QVERIFY(!sheet.button(QStringLiteral("Sort by Time"))->isVisible());
    QVERIFY(sheet.showsText(QStringLiteral("Times use this Mac's clock. A time that has already "
                                           "passed today counts down to tomorrow.")));
    QCOMPARE(sheet.summary(), QStringLiteral("Add at least one time to save."));
    QVERIFY(!sheet.button(QStringLiteral("Save"))->isEnabled());
    QCOMPARE(sheet.button(QStringLiteral("Save"))->toolTip(), QStringLiteral("Save (⌘Return)"));

    sheet.saveWithKeys();
    QVERIFY(sheet.editor->isVisible());
    sheet.verifyUntouched();
}

void TestPlaylistEditorView::addTimeGivesTheNextHalfHour()
{
    Sheet sheet(TimerBarRig::playlist({}), at(10, 15));
    QPushButton *add = sheet.button(QStringLiteral("Add Time"));
    sheet.click(add);
    QCOMPARE(sheet.rowTimes(), QStringList {"10:30:00"});
    QCOMPARE(sheet.rowBadges(), QStringList {"CURRENT"});
    QVERIFY(!sheet.showsText(QStringLiteral("No times yet")));
    QVERIFY(sheet.button(QStringLiteral("Save"))->isEnabled());
    sheet.click(add);
    QCOMPARE(sheet.rowTimes(), (QStringList {"10:30:00", "11:00:00"}));
    QCOMPARE(sheet.rowBadges(), (QStringList {"CURRENT", "2"}));
    QCOMPARE(sheet.editor->workingCopy().playlist().entries.at(1).timeString,
             QStringLiteral("11:00:00"));

    Sheet late(TimerBarRig::playlist({"23:45:00|Late"}, 0));
    late.click(late.button(QStringLiteral("Add Time")));
    QCOMPARE(late.rowTimes(), (QStringList {"23:45:00", "00:15:00"}));
    late.verifyUntouched(); // nothing leaves the sheet before Save
}

void TestPlaylistEditorView::summaryNamesTheCurrentEntry()
{
    Sheet sheet(TimerBarRig::playlist({"09:00:00|Walk-in", "10:00:00|Doors", "11:00:00|Show"}, 1));
    QCOMPARE(sheet.summary(), QStringLiteral("3 times · current: Doors"));
    QCOMPARE(sheet.rowBadges(), (QStringList {"1", "CURRENT", "3"}));

    Sheet unlabelled(TimerBarRig::playlist({"13:30:00|"}, 0));
    QCOMPARE(unlabelled.summary(),
             QStringLiteral("1 time · current: ") + localizedTimeText(u"13:30:00"));
}

void TestPlaylistEditorView::clockOrderWarningAndSort()
{
    Sheet sheet(TimerBarRig::playlist({"10:00:00|Doors", "09:00:00|Walk-in", "10:00:00|Show"}, 0));
    const QString warning = QStringLiteral("These times aren't in clock order, so the countdown "
                                           "will jump around. Sort them, or drag to reorder.");
    QPushButton *sort = sheet.button(QStringLiteral("Sort by Time"));
    QVERIFY(sort->isVisible());
    QCOMPARE(sort->toolTip(), QStringLiteral("Put the times in clock order"));
    QVERIFY(sheet.showsText(warning));
    QVERIFY(!sheet.showsText(QStringLiteral("Times use this Mac's clock. A time that has already "
                                            "passed today counts down to tomorrow.")));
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

void TestPlaylistEditorView::rowActions()
{
    Sheet sheet(TimerBarRig::playlist({"09:00:00|A", "10:00:00|B", "11:00:00|C"}, 1));
    QList<PlaylistEntryRow *> rows = sheet.editor->rows();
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
    QCOMPARE(sheet.editor->rows().at(2)->labelField()->text(), QStringLiteral("B"));
    QVERIFY(!sheet.action(sheet.editor->rows().at(2), QStringLiteral("Move Down"))->isEnabled());
    QCOMPARE(sheet.editor->rows().at(2)->labelField()->accessibleName(),
             QStringLiteral("Label for item 3"));

    sheet.action(sheet.editor->rows().at(0), QStringLiteral("Make Current"))->trigger();
    QCOMPARE(sheet.rowBadges(), (QStringList {"CURRENT", "2", "3"}));

    // Deleting the current entry makes the one that moved into its place current.
    sheet.action(sheet.editor->rows().at(0), QStringLiteral("Delete"))->trigger();
    QCOMPARE(sheet.rowBadges(), (QStringList {"CURRENT", "2"}));
    QCOMPARE(sheet.editor->rows().at(0)->labelField()->text(), QStringLiteral("C"));
    sheet.action(sheet.editor->rows().at(1), QStringLiteral("Delete"))->trigger();
    sheet.action(sheet.editor->rows().at(0), QStringLiteral("Delete"))->trigger();
    QVERIFY(sheet.editor->rows().isEmpty());
    QVERIFY(sheet.showsText(QStringLiteral("No times yet")));
    QVERIFY(!sheet.button(QStringLiteral("Save"))->isEnabled());
    sheet.verifyUntouched();
}

void TestPlaylistEditorView::steppingTheTimeWritesTheEntry()
{
    Sheet sheet(TimerBarRig::playlist({"10:00:00|Doors", "junk|Odd"}, 0));
    TimeOfDayField *field = sheet.editor->rows().at(0)->timeField();
    QCOMPARE(field->time(), QTime(10, 0, 0));
    field->setFocus();
    field->setCurrentSection(QDateTimeEdit::MinuteSection);
    QTest::keyClick(field, Qt::Key_Up);
    QCOMPARE(sheet.editor->workingCopy().playlist().entries.at(0).timeString,
             QStringLiteral("10:01:00"));

    // An unreadable time shows midnight and keeps its text until the user changes it.
    TimeOfDayField *odd = sheet.editor->rows().at(1)->timeField();
    QCOMPARE(odd->time(), QTime(0, 0, 0));
    QCOMPARE(sheet.editor->workingCopy().playlist().entries.at(1).timeString,
             QStringLiteral("junk"));
    QCOMPARE(sheet.editor->rows().at(1)->timeUntilText(), QStringLiteral("tomorrow"));
    odd->setFocus();
    odd->setCurrentSection(QDateTimeEdit::HourSection);
    QTest::keyClick(odd, Qt::Key_Up);
    QCOMPARE(sheet.editor->workingCopy().playlist().entries.at(1).timeString,
             QStringLiteral("01:00:00"));
}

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
    QCOMPARE(sheet.editor->workingCopy().playlist().entries.at(0).label,
             QStringLiteral("  Show  "));
    sheet.verifyUntouched();

    // Emptying the label keeps an empty label in the copy.
    label->setFocus();
    label->selectAll();
    QTest::keyClick(label, Qt::Key_Backspace);
    QCOMPARE(sheet.editor->workingCopy().playlist().entries.at(0).label, QString());
}

void TestPlaylistEditorView::saveWritesTheHubAndTheEngine()
{
    Sheet sheet(TimerBarRig::playlist({"09:00:00|Walk-in", "10:00:00|Doors"}, 0));
    QLineEdit *label = sheet.editor->rows().at(1)->labelField();
    label->selectAll();
    QTest::keyClicks(label, QStringLiteral("  Doors "));
    sheet.action(sheet.editor->rows().at(1), QStringLiteral("Make Current"))->trigger();
    sheet.click(sheet.button(QStringLiteral("Add Time")));
    QCOMPARE(sheet.summary(), QStringLiteral("3 times · current:   Doors "));

    StdoutCapture quiet;
    sheet.saveWithKeys();
    QVERIFY(!sheet.editor->isVisible());
    QCOMPARE(sheet.editor->result(), int(QDialog::Accepted));
    const CountdownPlaylist saved = sheet.rig.hub.countdownPlaylist();
    QCOMPARE(saved.entries.size(), 3);
    QCOMPARE(saved.entries.at(1).label, QStringLiteral("Doors"));
    QCOMPARE(saved.entries.at(2).timeString, QStringLiteral("10:30:00"));
    QCOMPARE(saved.entries.at(2).label, std::nullopt);
    QCOMPARE(saved.currentIndex, 1);
    QVERIFY(saved.isActive);
    QCOMPARE(sheet.rig.engine->playlistState(), saved);
    QCOMPARE(sheet.rig.engine->targetTimeString(), QStringLiteral("10:00:00"));
}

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

void TestPlaylistEditorView::cancelWritesNothing()
{
    QFETCH(bool, withEscape);
    Sheet sheet(TimerBarRig::playlist({"10:00:00|Doors", "09:00:00|Walk-in"}, 0));
    sheet.click(sheet.button(QStringLiteral("Sort by Time")));
    sheet.click(sheet.button(QStringLiteral("Add Time")));
    sheet.click(sheet.editor->findChild<QCheckBox *>());
    sheet.action(sheet.editor->rows().at(0), QStringLiteral("Delete"))->trigger();
    if (withEscape)
        QTest::keyClick(sheet.editor.get(), Qt::Key_Escape);
    else
        sheet.click(sheet.button(QStringLiteral("Cancel")));
    QVERIFY(!sheet.editor->isVisible());
    QCOMPARE(sheet.editor->result(), int(QDialog::Rejected));
    sheet.verifyUntouched();
}

void TestPlaylistEditorView::rowsShowTheTimeUntil()
{
    Sheet sheet(TimerBarRig::playlist({"10:30:00", "09:00:00"}, 0), at(9, 24, 30));
    QCOMPARE(sheet.editor->rows().at(0)->timeUntilText(), QStringLiteral("in 1 h 5 min"));
    QCOMPARE(sheet.editor->rows().at(1)->timeUntilText(), QStringLiteral("tomorrow"));
}

int main(int argc, char *argv[])
{
    qputenv("TZ", "Europe/London");
    tzset();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    TestPlaylistEditorView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_PlaylistEditorView.moc"
