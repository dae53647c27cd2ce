/*
 * Drives the main window's layout through a real window and checks what the user would see and
 * what the shared stack data holds afterwards. Each test builds its own ShellFixture, loads stacks
 * into the hub or changes the settings, then acts through clicks, drags, posted commands or direct
 * calls on the ContentView. Results are read back from the widgets, from the hub and from the
 * editor's snapshot history, so a test can tell a change that was only drawn from one that was
 * stored. Animated changes need the event loop to run, and the tests wait for them with the QTRY
 * macros before reading final sizes.
 */
#include "ShellFixture.h"
#include "app/AppCommandNames.h"
#include "app/CollapsedSidebar.h"
#include "app/MainWindowLayout.h"
#include "app/StackVersionRestore.h"
#include "document/DocumentController.h"
#include "editing/CueEditorController.h"
#include "model/SettingsManager.h"
#include "platform/NotificationCenter.h"
#include "printing/PrintJob.h"
#include "stacks/CueStackDetailView.h"
#include "stacks/CueStackListView.h"
#include "stacks/DemoJumpBar.h"
#include "stacks/JumpButton.h"
#include "stacks/ResizableDivider.h"
#include "timers/TopSectionView.h"

#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QMouseEvent>
#include <QTimeZone>
#include <QToolButton>

namespace {

// Fills in only the values, which line up with the stack's columns by position. The other fields
// keep the defaults of Cue, so a test that needs one, such as timerValue, sets it afterwards.
Cue cueOf(const QStringList &values)
{
    Cue cue;
    cue.values = values;
    return cue;
}

HighlightColorSetting rule(const QString &keyword, const QColor &color)
{
    HighlightColorSetting r;
    r.keyword = keyword;
    r.color = color;
    return r;
}

// Builds a stack with two columns and the given number of cues, numbered from 1 in their first
// value. For example, stackNamed("B", 4) has cues "1" to "4", each with the text "B cue". The
// column ids are new on each call, so a snapshot meant to fit the stack has to copy its columns
// rather than build its own.
CueStack stackNamed(const QString &name, int cues)
{
    CueStack stack;
    stack.name = name;
    stack.columns = {Column {QUuid::createUuid(), QStringLiteral("#"), 60},
                     Column {QUuid::createUuid(), QStringLiteral("Description"), 200}};
    for (int i = 0; i < cues; ++i)
        stack.cues.append(cueOf({QString::number(i + 1), name + QStringLiteral(" cue")}));
    return stack;
}

// Plays a horizontal drag as four events sent straight to the widget: a press at its centre, a
// move halfway, a move the whole way and a release. With dx = 80 the moves are at 40 and 80 to the
// right of the start. Nothing is clipped to the window, so a huge dx can be used to push past a
// limit.
void drag(QWidget *widget, int dx)
{
    const QPoint start(widget->width() / 2, widget->height() / 2);
    auto send = [widget](QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons) {
        // Local and global positions are both supplied, and the global one is worked out at the
        // moment of sending, from wherever the widget is by then.
        QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(QEvent::MouseMove, start + QPoint(dx / 2, 0), Qt::LeftButton);
    send(QEvent::MouseMove, start + QPoint(dx, 0), Qt::LeftButton);
    // On a release the button that went up is no longer among the held ones, hence NoButton here,
    // while the event still names the left button as its cause.
    send(QEvent::MouseButtonRelease, start + QPoint(dx, 0), Qt::NoButton);
}

} // namespace

// Qt Test runs the private slots one after another. A slot ending in _data is not a test itself:
// it runs first to supply rows to the slot of the same name. No fields are kept here, so nothing
// passes from one test to the next through this object.
class tst_MainWindowLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layoutHoldsTheBarsTheSidebarAndTheTable();
    void hidingAndShowingTheSidebar();
    void dividerKeepsTheSidebarBetweenItsLimits();
    void highlightColor_data();
    void highlightColor();
    void updateWebClientsPublishesOnlyAChange();
    void sidebarAndTableEditsAreOneUndoStepAndMarkTheDocument();
    void deletingTheSelectedStackInTheWindowClearsTheCueSelection();
    void tableEditsWithoutAStackAreNotKept();
    void jumpBarSelectsTheCueBeforeTheGroup();
    void restoreAsksThenRestoresAsOneStep();
    void restoreOfAnotherStackKeepsTheSelection();
    void restoreCancelAndStrayRequestsChangeNothing();
    void printJobRunsOnlyWhenMade();
};

void tst_MainWindowLayout::layoutHoldsTheBarsTheSidebarAndTheTable()
{
    ShellFixture f;
    f.show();
    f.loadStack(3);
    MainWindowLayout *layout = f.content().mainWindowLayout();
    QVERIFY(layout);
    QVERIFY(layout->topBar() && layout->topBar()->isVisible());
    // Top bar above the panel; in the panel the sidebar, its divider, then the table.
    QVERIFY(layout->topBar()->geometry().bottom() < layout->mainArea()->geometry().top());
    QVERIFY(layout->sidebar()->isVisible());
    QVERIFY(!layout->collapsedSidebar()->isVisible());
    // 150 is the width the sidebar starts with when nothing has set another, and the divider test
    // counts its drags from it.
    QCOMPARE(layout->sidebarColumn()->width(), 150);
    QVERIFY(layout->divider()->geometry().left() >= layout->sidebarColumn()->geometry().right());
    // The table's own x is relative to its direct parent, which need not be the main area. Mapping
    // its origin to the main area puts it in the coordinates meant for comparison with the
    // divider.
    QVERIFY(layout->cueTable()->mapTo(layout->mainArea(), QPoint()).x()
            > layout->divider()->geometry().left());
    QCOMPARE(layout->cueTable()->cueStack(), f.hub().cueStacks().first());
    QCOMPARE(layout->sidebar()->rowCount(), 1);

    // The jump bar sits in the table's controls and follows the stack and the rules.
    QVERIFY(layout->jumpBar()->parent() == layout->cueTable()
            || layout->cueTable()->isAncestorOf(layout->jumpBar()));
}

// Follows the sidebar through hide, show and a toggle reversed midway, checking at each stage the
// flag, the stored default and which widgets are visible. The width is first set to 220, away from
// the starting 150, so that coming back to the kept width can be told from coming back to the
// initial one.
void tst_MainWindowLayout::hidingAndShowingTheSidebar()
{
    ShellFixture f;
    f.show();
    f.loadStack(2);
    ContentView &content = f.content();
    MainWindowLayout *layout = content.mainWindowLayout();
    f.content().setCueStackListWidth(220);

    QTest::mouseClick(layout->sidebar()->hideButton(), Qt::LeftButton);
    QVERIFY(!content.showCueStacks());
    QCOMPARE(f.defaults->boolValue(QStringLiteral("layout.showCueStacks")), false);
    // It fades out as it slides away, then gives its place to the strip.
    QVERIFY(layout->sidebar()->isVisible());
    // The opacity effect is on the column only while the animation runs, so the checks below use
    // its absence as the sign that the slide has ended.
    QVERIFY(qobject_cast<QGraphicsOpacityEffect *>(layout->sidebarColumn()->graphicsEffect()));
    QTRY_VERIFY(!layout->sidebar()->isVisible());
    QVERIFY(!layout->divider()->isVisible());
    QVERIFY(!layout->sidebarColumn()->graphicsEffect());
    CollapsedSidebar *strip = layout->collapsedSidebar();
    QVERIFY(strip->isVisible());
    QCOMPARE(strip->width(), 36);
    QCOMPARE(strip->showButton()->toolTip(), QStringLiteral("Show Cue Stacks (Ctrl+Alt+S)"));
    QCOMPARE(strip->showButton()->accessibleName(), QStringLiteral("Show Cue Stacks"));
    QCOMPARE(strip->stackName(), std::optional<QString>(QStringLiteral("Main")));
    QVERIFY(strip->nameView()->isVisible());
    QCOMPARE(strip->nameView()->size(), QSize(28, 200));

    // An index outside the stacks shows only the button.
    f.hub().setSelectedCueStackIndex(4);
    // One stack is loaded, so index 4 points at nothing: the strip must give no name rather than
    // an empty or stale one, and hide the name view with it.
    QCOMPARE(strip->stackName(), std::nullopt);
    QVERIFY(!strip->nameView()->isVisible());
    f.hub().setSelectedCueStackIndex(0);

    QTest::mouseClick(strip->showButton(), Qt::LeftButton);
    QVERIFY(content.showCueStacks());
    QCOMPARE(f.defaults->boolValue(QStringLiteral("layout.showCueStacks")), true);
    QVERIFY(layout->sidebar()->isVisible());
    QVERIFY(!strip->isVisible());
    QVERIFY(layout->sidebarColumn()->graphicsEffect());
    // It grows back to the width it kept while hidden.
    QTRY_VERIFY(!layout->sidebarColumn()->graphicsEffect());
    QCOMPARE(layout->sidebarColumn()->width(), 220);
    // The minimum is checked as well as the width, because a smaller one left over from the slide
    // would let the layout squeeze the column later.
    QCOMPARE(layout->sidebarColumn()->minimumWidth(), 220);

    // The menu's toggle goes the same way; toggled back midway, the sidebar returns.
    content.toggleCueStacks();
    // The second call follows at once, without waiting for the first slide to end. The end of the
    // abandoned hide must not then take the sidebar away.
    content.toggleCueStacks();
    QTRY_VERIFY(!layout->sidebarColumn()->graphicsEffect());
    QVERIFY(layout->sidebar()->isVisible());
    QVERIFY(!strip->isVisible());
    QCOMPARE(layout->sidebarColumn()->width(), 220);
    content.toggleCueStacks();
    QTRY_VERIFY(strip->isVisible());
}

// The lower limit is a fixed 100, the upper one half of the content's width, so it moves with the
// window. The drags add up from the starting 150: 80 gives 230, then -1000 stops at 100, then 5000
// stops at the half.
void tst_MainWindowLayout::dividerKeepsTheSidebarBetweenItsLimits()
{
    ShellFixture f;
    f.show();
    f.loadStack(1);
    ContentView &content = f.content();
    MainWindowLayout *layout = content.mainWindowLayout();
    f.window()->resize(1300, 700);
    // The resize may reach the layout only after events are processed, and the upper limit depends
    // on the width, so wait before reading it.
    QTRY_COMPARE(layout->width(), content.width());
    ResizableDivider *divider = layout->divider();
    QCOMPARE(divider->minWidth(), 100.0);
    QCOMPARE(divider->maxWidth(), content.width() / 2.0);

    drag(divider, 80);
    QCOMPARE(content.cueStackListWidth(), 230.0);
    QCOMPARE(layout->sidebarColumn()->width(), 230);
    drag(divider, -1000);
    QCOMPARE(content.cueStackListWidth(), 100.0);
    drag(divider, 5000);
    QCOMPARE(content.cueStackListWidth(), content.width() / 2.0);
}

// The rows give the rules, the cue's values and the colour expected from them. Yellow stands for
// no match, since highlightColor() sets it as the font colour and no rule uses it.
void tst_MainWindowLayout::highlightColor_data()
{
    QTest::addColumn<QList<HighlightColorSetting>>("rules");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QColor>("expected");

    const QList<HighlightColorSetting> videoThenDemo
        = {rule(QStringLiteral("video"), Qt::blue), rule(QStringLiteral("demo"), Qt::red)};
    // The first cell matches the second rule and the second cell matches the first rule. Going
    // through the cells first would give red, going through the rules first gives blue.
    QTest::newRow("rule order decides, not cell order, and case is ignored")
        << videoThenDemo
        << QStringList {QStringLiteral("The DEMO starts"), QStringLiteral("Video wall")}
        << QColor(Qt::blue);
    QTest::newRow("the later rule when the earlier matches nothing")
        << videoThenDemo << QStringList {QStringLiteral("demo one")} << QColor(Qt::red);
    QTest::newRow("no match: the font colour")
        << videoThenDemo << QStringList {QStringLiteral("Walk-in")} << QColor(Qt::yellow);
    // An empty text is contained in any string, so a plain substring check would return green
    // here. The rule has to be passed over, and the search has to go on to the next one.
    QTest::newRow("an empty keyword matches nothing")
        << QList<HighlightColorSetting> {rule(QString(), Qt::green),
                                         rule(QStringLiteral("demo"), Qt::red)}
        << QStringList {QStringLiteral("Walk-in")} << QColor(Qt::yellow);
    QTest::newRow("a cue without values") << videoThenDemo << QStringList() << QColor(Qt::yellow);
}

void tst_MainWindowLayout::highlightColor()
{
    QFETCH(QList<HighlightColorSetting>, rules);
    QFETCH(QStringList, values);
    QFETCH(QColor, expected);
    ShellFixture f;
    Settings settings = f.app->settingsManager().settings();
    settings.highlightColors = rules;
    settings.fontColor = Qt::yellow;
    f.app->settingsManager().setSettings(settings);
    Cue cue = cueOf(values);
    // The timer value matches the "video" rule on purpose. Only the cue's values may count: if the
    // timer were searched too, rows such as "Walk-in" would come out blue instead of yellow.
    cue.timerValue = QStringLiteral("video");
    QCOMPARE(f.content().getHighlightColor(cue), expected);
}

void tst_MainWindowLayout::updateWebClientsPublishesOnlyAChange()
{
    ShellFixture f;
    f.show();
    ContentView &content = f.content();
    // Publishes the starting colours before the spy exists, so that the count below covers only
    // the rule added here.
    content.updateWebClients();
    QSignalSpy published(&f.hub(), &DataSyncManager::highlightColorsChanged);
    Settings settings = f.app->settingsManager().settings();
    settings.highlightColors.append(rule(QStringLiteral("lx"), Qt::green));
    f.app->settingsManager().setSettings(settings);
    content.updateWebClients();
    QCOMPARE(published.count(), 1);
    QCOMPARE(f.hub().highlightColors(), settings.highlightColors);
    content.updateWebClients();
    QCOMPARE(published.count(), 1);
}

// Checks that one edit gives exactly one snapshot, whether it starts in the sidebar or in the
// table. More than one would make the user press Undo several times for a single action, and none
// would leave the edit impossible to undo.
void tst_MainWindowLayout::sidebarAndTableEditsAreOneUndoStepAndMarkTheDocument()
{
    ShellFixture f;
    f.show();
    f.loadStack(2);
    ContentView &content = f.content();
    // Gives the history a snapshot of the loaded state to go back to. The dirty flag is cleared
    // after it, so that the flag seen later can come only from the click.
    content.saveState();
    content.document()->setDirty(false);
    const qsizetype before = content.editor().history().snapshots().size();

    QTest::mouseClick(content.mainWindowLayout()->sidebar()->addButton(), Qt::LeftButton);
    QCOMPARE(f.hub().cueStacks().size(), 2);
    // The new stack goes in at the front and pushes "Main" from index 0 to index 1, which is why
    // the table part below selects index 1.
    QCOMPARE(f.hub().cueStacks().first().name, QStringLiteral("Cue Stack 2"));
    QCOMPARE(content.editor().history().snapshots().size(), before + 1);
    QVERIFY(content.document()->isDirty());
    // An identical second snapshot is skipped.
    content.saveState();
    QCOMPARE(content.editor().history().snapshots().size(), before + 1);

    // A change made in the table goes back to the hub with one snapshot too.
    CueStackDetailView *table = content.mainWindowLayout()->cueTable();
    f.hub().setSelectedCueStackIndex(1);
    QCOMPARE(table->cueStack().name, QStringLiteral("Main"));
    const qsizetype beforeTable = content.editor().history().snapshots().size();
    table->toggleStrikeThrough(1);
    QVERIFY(f.hub().cueStacks().at(1).cues.at(1).isStruckThrough);
    QCOMPARE(content.editor().history().snapshots().size(), beforeTable + 1);

    content.editor().undo();
    QVERIFY(!f.hub().cueStacks().at(1).cues.at(1).isStruckThrough);
}

// With no stack the table shows the window's placeholder; an edit of it goes nowhere.
void tst_MainWindowLayout::tableEditsWithoutAStackAreNotKept()
{
    ShellFixture f;
    f.show();
    f.hub().setCueStacks({});
    CueStackDetailView *table = f.content().mainWindowLayout()->cueTable();
    QCOMPARE(table->cueStack().name, QStringLiteral("Invalid"));
    // The placeholder must stay as it was: had the new column been kept in the table, the user
    // would see an edit that is stored nowhere.
    table->addColumn();
    QVERIFY(f.hub().cueStacks().isEmpty());
    QCOMPARE(table->cueStack().name, QStringLiteral("Invalid"));
    QVERIFY(table->cueStack().columns.isEmpty());
    QVERIFY(table->cueStack().cues.isEmpty());
}

// Deleting B at index 1 from A, B, C moves C to index 1, so the stack index stays valid while its
// meaning changes. Cue index 2 would also be valid in C, which has 5 cues, so a range check is not
// enough: the cue selection has to be cleared.
void tst_MainWindowLayout::deletingTheSelectedStackInTheWindowClearsTheCueSelection()
{
    ShellFixture f;
    f.show();
    f.hub().setCueStacks({stackNamed(QStringLiteral("A"), 3), stackNamed(QStringLiteral("B"), 4),
                          stackNamed(QStringLiteral("C"), 5)},
                         1);
    ContentView &content = f.content();
    content.editor().handleCueClick(2, false, false);
    CueStackDetailView *table = content.mainWindowLayout()->cueTable();
    QCOMPARE(table->selectedCueIndex(), 2);

    CueStackListView *sidebar = content.mainWindowLayout()->sidebar();
    // This only opens the confirmation. The stack goes when its Delete button is clicked.
    sidebar->requestDelete(1);
    QTest::mouseClick(buttonNamed(sidebar->deleteConfirmation(), QStringLiteral("Delete")),
                      Qt::LeftButton);
    QCOMPARE(content.selectedStackName(), QStringLiteral("C"));
    QCOMPARE(f.hub().selectedCueIndex(), -1);
    QCOMPARE(table->selectedCueIndex(), -1);
    QCOMPARE(table->cueStack().name, QStringLiteral("C"));

    // Delete and Cut have nothing to act on in C.
    NotificationCenter::defaultCenter().post(AppCommandNames::cut);
    NotificationCenter::defaultCenter().post(AppCommandNames::deleteCommand);
    QCOMPARE(f.hub().cueStacks().at(1).cues.size(), 5);
}

// The cues at 2 and 3 both match "demo" and are neighbours, so they form one group with one
// button. Clicking it selects index 1, "Host", the cue just before the group.
void tst_MainWindowLayout::jumpBarSelectsTheCueBeforeTheGroup()
{
    ShellFixture f;
    f.show();
    CueStack stack = stackNamed(QStringLiteral("Show"), 0);
    for (const QString &text : {QStringLiteral("Walk-in"), QStringLiteral("Host"),
                                QStringLiteral("Demo: Word Copilot"), QStringLiteral("Demo more")})
        stack.cues.append(cueOf({QString::number(stack.cues.size() + 1), text}));
    f.hub().setCueStacks({stack}, 0);
    Settings settings = f.app->settingsManager().settings();
    settings.highlightColors = {rule(QStringLiteral("demo"), Qt::red)};
    f.app->settingsManager().setSettings(settings);

    DemoJumpBar *bar = f.content().mainWindowLayout()->jumpBar();
    QCOMPARE(bar->sections().size(), 1);
    QCOMPARE(bar->buttons().size(), 1);
    QTest::mouseClick(bar->buttons().first(), Qt::LeftButton);
    QCOMPARE(f.hub().selectedCueIndex(), 1);

    // A rename through the table is stored in the stack and shown on the button.
    f.content().mainWindowLayout()->cueTable()->setJumpName(2, QStringLiteral("Copilot"));
    QCOMPARE(f.hub().cueStacks().first().jumpName(bar->sections().first().groups.first()),
             QStringLiteral("Copilot"));
    QCOMPARE(bar->buttons().first()->title(), QStringLiteral("Copilot"));
}

// Takes a restore from the sidebar's menu through the alert to the stored result and back by Undo.
// The current stack is added, kept, live and the version is kept, live, so the restore removes the
// cue at 0 and moves "live" from 2 to 1. That one shift shows how the selected, active and edited
// positions are treated.
void tst_MainWindowLayout::restoreAsksThenRestoresAsOneStep()
{
    ShellFixture f;
    f.show();
    // The line break in the name is there to be seen in the alert, whose title must show it as a
    // space: "Main Show".
    CueStack current = stackNamed(QStringLiteral("Main\nShow"), 0);
    const Cue kept = cueOf({QStringLiteral("1"), QStringLiteral("kept")});
    const Cue live = cueOf({QStringLiteral("2"), QStringLiteral("live")});
    const Cue added = cueOf({QStringLiteral("3"), QStringLiteral("added later")});
    current.cues = {added, kept, live};
    StackSnapshot version;
    version.label = QStringLiteral("Imported From CSV");
    version.date = QDateTime(QDate(2024, 5, 6), QTime(14, 30), QTimeZone::utc());
    version.cues = {kept, live};
    version.columns = current.columns;
    current.updateHistory = QList<StackSnapshot> {version};
    f.hub().setCueStacks({stackNamed(QStringLiteral("Other"), 1), current}, 1);
    ContentView &content = f.content();
    content.saveState();
    content.editor().handleCueClick(2, false, false);
    // Leaves several things pointing at a cue that the restore removes: the hub's selected index
    // and, below, the edited index. Neither may go on to point at the cue that takes its place.
    content.editor().handleCueClick(0, false, true); // "added later", gone after the restore
    f.hub().setActiveCueIndex(2); // "live", at position 1 after the restore
    content.setEditingCueIndex(0);
    const qsizetype before = content.editor().history().snapshots().size();

    // The sidebar sends the request from its menu.
    QMenu *menu = content.mainWindowLayout()->sidebar()->contextMenu(1);
    QAction *restore = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->text() == QStringLiteral("Restore Earlier Version"))
            restore = action;
    }
    QVERIFY(restore);
    // The submenu lists the stack's versions, here just one. Triggering it only raises the
    // question; the stack changes after Restore is clicked.
    restore->menu()->actions().first()->trigger();
    // The menu belongs to the caller, which has to delete it. The alert checked below must
    // therefore not depend on it.
    delete menu;

    StackVersionRestore *flow = content.stackVersionRestore();
    QVERIFY(content.pendingRestore());
    QMessageBox *alert = flow->alert();
    QVERIFY(alert && alert->isVisible());
    QCOMPARE(alert->text(), QStringLiteral("Restore “Main Show”?"));
    QCOMPARE(alert->windowTitle(), QStringLiteral("Restore “Main Show”?"));
    QCOMPARE(alert->informativeText(),
             QStringLiteral("The stack goes back to how it was imported from csv (")
                 + versionDateText(version.date)
                 + QStringLiteral("). The version you have now is kept, so you can switch back, "
                                  "and Undo works too."));
    QCOMPARE(alert->buttonRole(buttonNamed(alert, QStringLiteral("Restore"))),
             QMessageBox::AcceptRole);
    QCOMPARE(alert->buttonRole(buttonNamed(alert, QStringLiteral("Cancel"))),
             QMessageBox::RejectRole);

    QTest::mouseClick(buttonNamed(alert, QStringLiteral("Restore")), Qt::LeftButton);
    QVERIFY(!content.pendingRestore());
    const CueStack &restored = f.hub().cueStacks().at(1);
    QCOMPARE(restored.cues, (QList<Cue> {kept, live}));
    // The restore swaps rather than adds: the version used leaves the history and the replaced
    // state takes its place with an id of its own, so the size stays 1.
    QCOMPARE(restored.updateHistory->size(), 1);
    const StackSnapshot &replaced = restored.updateHistory->first();
    QCOMPARE(replaced.label,
             QStringLiteral("Before restoring the version from ") + versionDateText(version.date));
    QCOMPARE(replaced.cues, (QList<Cue> {added, kept, live}));
    QVERIFY(replaced.id != version.id);
    QCOMPARE(f.hub().selectedCueIndex(), -1);
    // The active position follows its cue from 2 to 1, while the selection, whose cue is gone,
    // becomes -1.
    QCOMPARE(f.hub().activeCueIndex(), 1);
    QVERIFY(content.editor().selectedCueIndices().isEmpty());
    QCOMPARE(content.editingCueIndex(), std::nullopt);
    QCOMPARE(content.editor().history().snapshots().size(), before + 1);
    // The last snapshot equals the hub's stacks, so it was taken after the restore. Undo then goes
    // back to the one saved before it, with 3 cues.
    QCOMPARE(content.editor().history().snapshots().last(), f.hub().cueStacks());
    QVERIFY(content.document()->isDirty());

    content.editor().undo();
    QCOMPARE(f.hub().cueStacks().at(1).cues.size(), 3);
}

// The restored stack at index 1 is not the selected one, so the hub's selected and active
// positions, which refer to "Main", must keep their values of 3 and 2. The editor's set of
// selected cues is emptied all the same.
void tst_MainWindowLayout::restoreOfAnotherStackKeepsTheSelection()
{
    ShellFixture f;
    f.show();
    CueStack other = stackNamed(QStringLiteral("Other"), 2);
    StackSnapshot version;
    version.label = QStringLiteral("Earlier");
    version.date = QDateTime::currentDateTimeUtc();
    version.columns = other.columns;
    other.updateHistory = QList<StackSnapshot> {version};
    f.hub().setCueStacks({stackNamed(QStringLiteral("Main"), 4), other}, 0);
    ContentView &content = f.content();
    content.editor().handleCueClick(1, false, false);
    content.editor().handleCueClick(3, false, true);
    f.hub().setActiveCueIndex(2);

    // Calls the restore directly, without the question. The version has no cues, so an empty stack
    // afterwards shows that it was applied.
    content.stackVersionRestore()->restore(
        {other.id, other.name, version.id, version.label, version.date});
    QVERIFY(f.hub().cueStacks().at(1).cues.isEmpty());
    QCOMPARE(f.hub().selectedCueIndex(), 3);
    QCOMPARE(f.hub().activeCueIndex(), 2);
    QVERIFY(content.editor().selectedCueIndices().isEmpty());
}

// Tries the ways a restore can come to nothing: a payload of the wrong type, no payload, Cancel,
// and a stack id that matches nothing. The version has no cues while the stack has two, so a
// restore that slipped through would show in the comparison with the saved copy.
void tst_MainWindowLayout::restoreCancelAndStrayRequestsChangeNothing()
{
    ShellFixture f;
    f.show();
    CueStack stack = stackNamed(QStringLiteral("Main"), 2);
    StackSnapshot version;
    version.label = QStringLiteral("Earlier");
    version.columns = stack.columns;
    stack.updateHistory = QList<StackSnapshot> {version};
    f.hub().setCueStacks({stack}, 0);
    ContentView &content = f.content();
    content.saveState();
    const QList<CueStack> stacks = f.hub().cueStacks();
    const qsizetype history = content.editor().history().snapshots().size();

    NotificationCenter &center = NotificationCenter::defaultCenter();
    // The payload travels as a QVariant, so the compiler cannot check its type. The receiver has
    // to test it, and must not open an alert for a text or for nothing.
    center.post(AppCommandNames::restoreStackVersion, QStringLiteral("not a request"));
    center.post(AppCommandNames::restoreStackVersion);
    QVERIFY(!content.pendingRestore());
    QVERIFY(!content.stackVersionRestore()->alert());

    const StackRestoreRequest request {stack.id, stack.name, version.id, version.label,
                                       version.date};
    center.post(AppCommandNames::restoreStackVersion, QVariant::fromValue(request));
    QMessageBox *alert = content.stackVersionRestore()->alert();
    QVERIFY(alert);
    QTest::mouseClick(buttonNamed(alert, QStringLiteral("Cancel")), Qt::LeftButton);
    QVERIFY(!content.pendingRestore());
    QCOMPARE(f.hub().cueStacks(), stacks);
    QCOMPARE(content.editor().history().snapshots().size(), history);

    // A request for a stack that is gone changes nothing.
    content.stackVersionRestore()->restore(
        {QUuid::createUuid(), stack.name, version.id, version.label, version.date});
    QCOMPARE(f.hub().cueStacks(), stacks);
    QCOMPARE(content.editor().history().snapshots().size(), history);
    QCOMPARE(StackVersionRestore::alertTitle(std::nullopt), QStringLiteral("Restore?"));
}

namespace {

// Prints nothing and writes each call to a list, which keeps their order as well as their
// arguments. The list belongs to the test and must outlive the job, because the job is destroyed
// by whoever holds its unique_ptr and the calls are read after that.
struct RecordingJob : PrintJob
{
    QStringList *calls;
    explicit RecordingJob(QStringList *c) : calls(c) { }
    void setShowsPrintPanel(bool shows) override
    {
        *calls << QStringLiteral("print panel %1").arg(shows);
    }
    void setShowsProgressPanel(bool shows) override
    {
        *calls << QStringLiteral("progress panel %1").arg(shows);
    }
    void run() override { *calls << QStringLiteral("run"); }
};

} // namespace

// The function passed in receives the stacks and decides whether there is a job. Null means there
// is nothing to print and must be accepted quietly. With a job, both panels are switched on before
// run(), since setting them later could not affect a run already made; true is written as 1 in the
// list.
void tst_MainWindowLayout::printJobRunsOnlyWhenMade()
{
    ShellFixture f;
    f.loadStack(2);
    QStringList calls;
    QList<CueStack> given;
    f.content().runPrintJob([&](const QList<CueStack> &stacks) -> std::unique_ptr<PrintJob> {
        given = stacks;
        return nullptr;
    });
    QCOMPARE(given, f.hub().cueStacks());
    QVERIFY(calls.isEmpty());
    f.content().runPrintJob([&](const QList<CueStack> &) -> std::unique_ptr<PrintJob> {
        return std::make_unique<RecordingJob>(&calls);
    });
    QCOMPARE(calls,
             (QStringList {QStringLiteral("print panel 1"), QStringLiteral("progress panel 1"),
                           QStringLiteral("run")}));
}

// Supplies main() with an application object, which widgets need before they can be created. The
// moc output is included below because the Q_OBJECT class is declared in this source file rather
// than in a header.
QTEST_MAIN(tst_MainWindowLayout)
#include "tst_MainWindowLayout.moc"
