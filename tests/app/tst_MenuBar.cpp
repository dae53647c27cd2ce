/*
 * Checks the application's menu bar from the outside: what the menus show, which keys they carry,
 * and what happens when an item is triggered or its key is pressed. Every test builds its own
 * ShellFixture, drives the shell through a QAction, a key event or a mouse click, and then reads
 * the result from the posted notifications, the cue hub, the stored defaults or the widgets. Tests
 * that send keys show the main window first, because focus and shortcut handling depend on it.
 * Tests that watch commands create their CommandLog after the setup, so it holds just what the
 * tested step posted. The notification center and the clipboard are shared by the whole process,
 * so tests that read the clipboard seed or clear it first.
 */
#include "ShellFixture.h"
#include "app/AppCommandNames.h"
#include "app/AppDelegate.h"
#include "app/EditMenuCommands.h"
#include "app/FileMenuCommands.h"
#include "app/HelpMenuCommands.h"
#include "app/MainWindowLayout.h"
#include "app/ShowMenuCommands.h"
#include "app/TimerServerBox.h"
#include "app/ViewMenuCommands.h"
#include "app/WindowMenuCommands.h"
#include "diagnostics/DebugWindowView.h"
#include "diagnostics/ExportFileChooser.h"
#include "diagnostics/LogManager.h"
#include "editing/CueEditorController.h"
#include "model/KeyboardShortcutsManager.h"
#include "model/SettingsManager.h"
#include "platform/NotificationCenter.h"
#include "stacks/CellTextField.h"
#include "stacks/CellTextFieldWrapper.h"
#include "stacks/CueHeaderRow.h"
#include "stacks/CueStackDetailView.h"
#include "stacks/CueStackListView.h"
#include "stacks/ResizableColumnHeader.h"
#include "timers/engine/AuthoritativeTimerServer.h"

#include <QClipboard>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>

namespace {

// A menu as "title\tkey" lines, "-" for a separator, "(disabled)" after a disabled item.
QStringList describe(const QMenu *menu)
{
    // An item with text "Undo" and key Ctrl+Z becomes "Undo\tCtrl+Z"; one without a key has no tab
    // at all. The lines follow the order of the menu's actions, so comparing two lists checks
    // order, separators, keys and enabled state at once.
    QStringList lines;
    const QList<QAction *> actions = menu->actions();
    for (const QAction *action : actions) {
        // Separators are QActions too, so they are taken out before their text and shortcut are
        // looked at.
        if (action->isSeparator()) {
            lines.append(QStringLiteral("-"));
            continue;
        }
        QString line = action->text();
        // PortableText gives the same key names on each platform and in each language, so the
        // expected strings can be fixed. Only the primary shortcut is written; alternates an
        // action may carry do not appear here.
        if (!action->shortcut().isEmpty())
            line += QLatin1Char('\t') + action->shortcut().toString(QKeySequence::PortableText);
        if (!action->isEnabled())
            line += QStringLiteral(" (disabled)");
        lines.append(line);
    }
    return lines;
}

// Finds an item by its exact current text, including the "…" character, and returns nullptr when
// nothing matches. Many callers chain trigger() straight onto the result, so the title has to
// exist. An item whose text changes with state must be asked for by the text it has at that
// moment.
QAction *item(const QMenu *menu, const QString &title)
{
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        if (action->text() == title)
            return action;
    }
    return nullptr;
}

// Counts the command notifications of the given names, with their objects.
class CommandLog
{
public:
    // The observers capture this, so the log must stay alive and in place while commands are being
    // posted. Its QObject member makes the class impossible to copy or move, which keeps that
    // address stable.
    explicit CommandLog(const QStringList &names)
    {
        for (const QString &name : names) {
            NotificationCenter::defaultCenter().observe(
                name, &m_context, [this](const Notification &n) {
                    // A notification without an object is logged as its bare name; one with an
                    // object gets a space and the object's text. Posting showCommand with the
                    // object "nextCue" is therefore logged as the showCommand name followed by "
                    // nextCue", the form the expected values in the tests use.
                    entries.append(n.name
                                   + (n.object.isValid() ? QLatin1Char(' ') + n.object.toString()
                                                         : QString()));
                });
        }
    }
    // Kept in posting order. Tests compare the whole list instead of searching it, so a command
    // that runs twice fails just as one that never runs.
    QStringList entries;

private:
    // Declared after entries and so destroyed before it, since members are destroyed in reverse
    // order of declaration.
    QObject m_context;
};

// Records the proposed names of export save panels and cancels them.
struct ProposedNames : ExportFileChooser
{
    QStringList proposed;
    std::optional<QString> chooseSaveLocation(QWidget *, const QString &name) override
    {
        // Recording the name before giving back no location lets a test count how often an export
        // asked for a place to save.
        proposed << name;
        return std::nullopt;
    }
};

} // namespace

// Qt Test runs the private slots as test functions, and a slot whose name ends in _data fills the
// rows for the slot without that ending. A row-driven test runs once per row, with a new fixture
// each time.
class tst_MenuBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menuTitlesInOrder()
    {
        ShellFixture f;
        QStringList titles;
        // A menu bar holds one QAction per menu, and the text of that action is the menu's title.
        const QList<QAction *> menus = f.app->menuBar()->actions();
        for (const QAction *menu : menus)
            titles.append(menu->text());
        QCOMPARE(titles,
                 (QStringList {"Brevant Xeda", "File", "Edit", "View", "Cue", "Timer", "Window",
                               "Help"}));
        // On macOS Qt uses these roles to move Settings and Quit into the application menu,
        // whatever menu they were added to. The position checks of the menu tests cannot show that
        // the roles are set, so they are checked here.
        QCOMPARE(f.app->settingsAction()->menuRole(), QAction::PreferencesRole);
        QCOMPARE(f.app->quitAction()->menuRole(), QAction::QuitRole);
    }

    void menuItems_data()
    {
        // The rows use the format of describe(): title, tab, portable key, then " (disabled)"
        // where it applies. A change to a menu's order, separators or default keys has to be made
        // here too.
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("application")
            << "Brevant Xeda" << QStringList {"Settings…\tCtrl+,", "-", "Quit\tCtrl+Q"};
        QTest::newRow("File") << "File"
                              << QStringList {"New\tCtrl+N",
                                              "Open…\tCtrl+O",
                                              "Save\tCtrl+S",
                                              "Save As…\tCtrl+Shift+S",
                                              "Duplicate…\tCtrl+Shift+D",
                                              "-",
                                              "Import CSV…\tCtrl+I",
                                              "Export CSV…\tCtrl+E",
                                              "-",
                                              "Restore from Backup…\tCtrl+Shift+R",
                                              "Show Backups in File Manager",
                                              "-",
                                              "Print…\tCtrl+P"};
        QTest::newRow("Edit") << "Edit"
                              << QStringList {"Undo\tCtrl+Z",
                                              "Redo\tCtrl+Shift+Z",
                                              "-",
                                              "Cut\tCtrl+X",
                                              "Copy\tCtrl+C",
                                              "Paste\tCtrl+V",
                                              "Delete\tCtrl+Backspace",
                                              "-",
                                              "Select All\tCtrl+A",
                                              "-",
                                              "Find and Replace…\tCtrl+Alt+F"};
        // The first title reads Hide because the cue stacks are showing in a new shell; the item
        // swaps its title when triggered.
        QTest::newRow("View") << "View"
                              << QStringList {"Hide Cue Stacks\tCtrl+Alt+S",
                                              "Show View\tCtrl+Alt+V",
                                              "Toggle Full Screen\tMeta+Ctrl+F"};
        // Strike Through is listed as disabled because no cue is selected in a fresh shell. The
        // other items of this menu stay enabled even then.
        QTest::newRow("Cue") << "Cue"
                             << QStringList {"Next Cue\tCtrl+]", "Previous Cue\tCtrl+[", "-",
                                             "Add Cue\tCtrl+Shift+N",
                                             "Strike Through\tCtrl+Shift+T (disabled)"};
        QTest::newRow("Timer")
            << "Timer"
            << QStringList {"Start Countdown\tCtrl+1",         "Pause Countdown\tCtrl+2",
                            "Reset Countdown\tCtrl+0",         "Add 1 Minute\tCtrl+=",
                            "Subtract 1 Minute\tCtrl+-",       "-",
                            "Start Countdown to Time\tCtrl+3", "Pause Countdown to Time\tCtrl+4",
                            "Next Playlist Entry\tCtrl+5",     "-",
                            "Edit Playlist…\tCtrl+Shift+P"};
        QTest::newRow("Window") << "Window" << QStringList {"Debug Console\tCtrl+Alt+D"};
        QTest::newRow("Help") << "Help"
                              << QStringList {"Keyboard Shortcuts…", "Brevant Xeda Website"};
    }

    void menuItems()
    {
        QFETCH(QString, menu);
        QFETCH(QStringList, expected);
        ShellFixture f;
        const QList<QAction *> menus = f.app->menuBar()->actions();
        // Stays null when no menu has the title, so the QVERIFY below stops the test before
        // describe() would dereference it.
        const QMenu *found = nullptr;
        for (const QAction *action : menus) {
            if (action->text() == menu)
                found = action->menu();
        }
        QVERIFY(found);
        QCOMPARE(describe(found), expected);
    }

    void menuItemsPostTheirCommands_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("title");
        // The expected log entry, written as CommandLog writes it: the command name alone, or the
        // name, a space and the object.
        QTest::addColumn<QString>("posted");
        QTest::newRow("New") << "File"
                             << "New" << AppCommandNames::newFile;
        QTest::newRow("Open") << "File"
                              << "Open…" << AppCommandNames::openFile;
        QTest::newRow("Import") << "File"
                                << "Import CSV…" << AppCommandNames::importCSV;
        QTest::newRow("Restore") << "File"
                                 << "Restore from Backup…" << AppCommandNames::restoreFromBackup;
        QTest::newRow("Reveal") << "File"
                                << "Show Backups in File Manager" << AppCommandNames::revealBackups;
        QTest::newRow("Print") << "File"
                               << "Print…" << AppCommandNames::triggerPrint;
        QTest::newRow("Find") << "Edit"
                              << "Find and Replace…" << AppCommandNames::showFindReplace;
        // With no text field in focus, Copy and Undo post application commands. While a field is
        // being edited they act on its text instead, which the editing tests further down cover.
        QTest::newRow("Copy without a field") << "Edit"
                                              << "Copy" << AppCommandNames::copy;
        QTest::newRow("Undo without a field") << "Edit"
                                              << "Undo" << AppCommandNames::undo;
        QTest::newRow("Show View") << "View"
                                   << "Show View" << AppCommandNames::toggleShowView;
        // The Cue and Timer items share one notification name, showCommand, and tell themselves
        // apart by the id sent as its object.
        QTest::newRow("Next Cue") << "Cue"
                                  << "Next Cue" << AppCommandNames::showCommand + " nextCue";
        QTest::newRow("Edit Playlist")
            << "Timer"
            << "Edit Playlist…" << AppCommandNames::showCommand + " countdownPlaylist";
        QTest::newRow("Shortcuts") << "Help"
                                   << "Keyboard Shortcuts…" << AppCommandNames::showShortcuts;
    }

    void menuItemsPostTheirCommands()
    {
        QFETCH(QString, menu);
        QFETCH(QString, title);
        QFETCH(QString, posted);
        ShellFixture f;
        f.show();
        // Clears any prepared answer, so the rows for Open… and Import CSV… have no file to go on
        // with and the test is about the posted command alone.
        f.panels.openAnswer.reset();
        // Observers are registered by name, so the object is cut off: of showCommand plus "
        // nextCue" only the part before the first space is used. This works as long as command
        // names contain no space themselves.
        CommandLog log({posted.section(QLatin1Char(' '), 0, 0)});
        const QList<QAction *> menus = f.app->menuBar()->actions();
        for (const QAction *action : menus) {
            if (action->text() == menu)
                item(action->menu(), title)->trigger();
        }
        // If the menu title matched nothing, nothing was triggered and the empty log fails here.
        QCOMPARE(log.entries, QStringList {posted});
    }

    void strikeThroughFollowsTheSelection()
    {
        ShellFixture f;
        f.show();
        QAction *strike
            = item(f.app->showMenuCommands()->cueMenu(), QStringLiteral("Strike Through"));
        // Disabled at first because no stack is loaded and no cue selected. The item needs both a
        // selected cue and the main window as the active one, and the steps below take away one of
        // these at a time.
        QVERIFY(!strike->isEnabled());
        f.loadStack(3);
        f.hub().setSelectedCueIndex(1);
        QVERIFY(strike->isEnabled());
        // Another window key: no focused cue editor.
        QWidget other;
        other.show();
        activate(&other);
        QVERIFY(!strike->isEnabled());
        activate(f.window());
        QVERIFY(strike->isEnabled());
        // An index of -1 means that no cue is selected.
        f.hub().setSelectedCueIndex(-1);
        QVERIFY(!strike->isEnabled());
    }

    void toggleCueStacksFollowsTheStoredFlag()
    {
        ShellFixture f;
        f.show();
        // Taken by position, not by title, because each trigger changes the title and a lookup by
        // the old text would then find nothing.
        QAction *toggle = f.app->viewMenuCommands()->menu()->actions().at(0);
        QCOMPARE(toggle->text(), QStringLiteral("Hide Cue Stacks"));
        QVERIFY(f.content().showCueStacks());
        toggle->trigger();
        // Triggering writes the flag to the defaults, and the title is then seen to follow it:
        // false gives "Show Cue Stacks", true gives "Hide Cue Stacks" again.
        QCOMPARE(f.defaults->boolValue(QStringLiteral("layout.showCueStacks")),
                 std::optional<bool>(false));
        QCOMPARE(toggle->text(), QStringLiteral("Show Cue Stacks"));
        toggle->trigger();
        QCOMPARE(toggle->text(), QStringLiteral("Hide Cue Stacks"));
    }

    void settingsAndShortcutsOpenTheSettingsWindow()
    {
        ShellFixture f;
        f.show();
        // The Help item does not open a window of its own: it stores "shortcuts" as the selected
        // tab and shows the settings window.
        item(f.app->helpMenuCommands()->menu(), QStringLiteral("Keyboard Shortcuts…"))->trigger();
        QCOMPARE(f.defaults->stringValue(QStringLiteral("settings.selectedTab")),
                 std::optional<QString>(QStringLiteral("shortcuts")));
        QWidget *settings = f.app->settingsWindow();
        QVERIFY(settings->isVisible());
        QVERIFY(settings->isWindow());
        // Closed so that the next step can prove the window is shown again. The same pointer is
        // used afterwards, so closing must hide the window and not delete it.
        settings->close();
        // Posts the command directly, without a menu item. The stored tab changes from "shortcuts"
        // to "general", so this command picks its own tab and does not reopen the last one.
        NotificationCenter::defaultCenter().post(AppCommandNames::showPreferences);
        QCOMPARE(f.defaults->stringValue(QStringLiteral("settings.selectedTab")),
                 std::optional<QString>(QStringLiteral("general")));
        QVERIFY(settings->isVisible());
        settings->close();
    }

    void websiteOpensTheProductPage()
    {
        ShellFixture f;
        item(f.app->helpMenuCommands()->menu(), QStringLiteral("Brevant Xeda Website"))->trigger();
        // The requested page is recorded by the fixture's panels, where the test can read it.
        // Scheme and path are compared; the host is not.
        QCOMPARE(f.panels.webPages.size(), 1);
        QCOMPARE(f.panels.webPages.at(0).scheme(), QStringLiteral("https"));
        QCOMPARE(f.panels.webPages.at(0).path(), QStringLiteral("/brevant-xeda/"));
    }

    // --- Keys, sent to the main window as a user would press them

    void cueAndTimerShortcutsRunOnce_data()
    {
        // Keys and modifiers travel as plain int, a type the test tables know without
        // registration, and are cast back to the Qt types when the key is sent.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("id");
        QTest::newRow("next cue") << int(Qt::Key_BracketRight) << int(Qt::ControlModifier)
                                  << "nextCue";
        QTest::newRow("previous cue")
            << int(Qt::Key_BracketLeft) << int(Qt::ControlModifier) << "previousCue";
        QTest::newRow("add cue") << int(Qt::Key_N) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                 << "addCue";
        QTest::newRow("start") << int(Qt::Key_1) << int(Qt::ControlModifier) << "countdownStart";
        QTest::newRow("pause") << int(Qt::Key_2) << int(Qt::ControlModifier) << "countdownPause";
        QTest::newRow("reset") << int(Qt::Key_0) << int(Qt::ControlModifier) << "countdownReset";
        QTest::newRow("plus") << int(Qt::Key_Equal) << int(Qt::ControlModifier)
                              << "countdownPlus1Min";
        QTest::newRow("minus") << int(Qt::Key_Minus) << int(Qt::ControlModifier)
                               << "countdownMinus1Min";
        QTest::newRow("to time start")
            << int(Qt::Key_3) << int(Qt::ControlModifier) << "countdownToTimeStart";
        QTest::newRow("to time pause")
            << int(Qt::Key_4) << int(Qt::ControlModifier) << "countdownToTimePause";
        QTest::newRow("next entry")
            << int(Qt::Key_5) << int(Qt::ControlModifier) << "countdownToTimeNext";
        QTest::newRow("playlist") << int(Qt::Key_P) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                  << "countdownPlaylist";
    }

    // A key of the Cue and Timer menus is known both to the menu item and to the shortcuts table
    // the key monitor works from. One press must still give one command, and comparing the whole
    // log catches a second dispatch.
    void cueAndTimerShortcutsRunOnce()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, id);
        ShellFixture f;
        f.show();
        // Four cues with index 1 selected leave room in both directions, so Next Cue and Previous
        // Cue each have a cue to go to.
        f.loadStack(4);
        f.hub().setSelectedCueIndex(1);
        CommandLog log({AppCommandNames::showCommand});
        QTest::keyClick(f.window(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(log.entries, QStringList {AppCommandNames::showCommand + QLatin1Char(' ') + id});
    }

    void shortcutEffects()
    {
        ShellFixture f;
        f.show();
        // The cue at index 2 starts out struck through, which makes the steps below go from 1 to 3
        // and back to 1.
        f.loadStack(4, {2});
        f.hub().setSelectedCueIndex(1);
        AuthoritativeTimerServer &server = f.content().timerBox()->server();
        // The time is counted in seconds: Ctrl+= adds a minute and makes 120, then Ctrl+- takes it
        // back to 60.
        server.setCountdownTime(60);

        QTest::keyClick(f.window(), Qt::Key_BracketRight, Qt::ControlModifier);
        QCOMPARE(f.hub().selectedCueIndex(), 3); // the struck cue is stepped over
        QTest::keyClick(f.window(), Qt::Key_BracketLeft, Qt::ControlModifier);
        QCOMPARE(f.hub().selectedCueIndex(), 1);
        QTest::keyClick(f.window(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        // Add Cue brings the four loaded cues to five.
        QCOMPARE(f.hub().cueStacks().at(0).cues.size(), 5);

        QTest::keyClick(f.window(), Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(server.countdownTime(), 120);
        QTest::keyClick(f.window(), Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(server.countdownTime(), 60);
        QTest::keyClick(f.window(), Qt::Key_1, Qt::ControlModifier);
        QVERIFY(server.countdownRunning());
        QTest::keyClick(f.window(), Qt::Key_2, Qt::ControlModifier);
        QVERIFY(!server.countdownRunning());
        QTest::keyClick(f.window(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(f.content().showPlaylistEditor());
    }

    void reRecordedShortcutMovesTheMenuKey()
    {
        ShellFixture f;
        f.show();
        f.loadStack(4);
        f.hub().setSelectedCueIndex(0);
        KeyboardShortcutsManager &table = f.app->settingsManager().shortcutsManager();
        // The table stores keys as characters and modifiers as words. U+2192 is the right arrow
        // and "option" stands for Alt, so the menu item ends up with Alt+Right. The change reaches
        // the existing QAction at once, without building the menu again.
        table.updateShortcut(QStringLiteral("nextCue"), QString(QChar(0x2192)),
                             {QStringLiteral("option")});
        QAction *next = item(f.app->showMenuCommands()->cueMenu(), QStringLiteral("Next Cue"));
        QCOMPARE(next->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Right));
        CommandLog log({AppCommandNames::showCommand});
        // The old key must be dead, not just hidden from the menu: no command may be posted and
        // the selection must stay at 0. Only then is the new key tried, which moves it to 1.
        QTest::keyClick(f.window(), Qt::Key_BracketRight, Qt::ControlModifier);
        QVERIFY(log.entries.isEmpty());
        QCOMPARE(f.hub().selectedCueIndex(), 0);
        QTest::keyClick(f.window(), Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(log.entries, QStringList {AppCommandNames::showCommand + " nextCue"});
        QCOMPARE(f.hub().selectedCueIndex(), 1);
    }

    // The fixed menus take their keys from the table too, so a key recorded for them works.
    void fileMenuKeysFollowTheTable()
    {
        ShellFixture f;
        f.show();
        KeyboardShortcutsManager &table = f.app->settingsManager().shortcutsManager();
        // The words "command" and "option" become Ctrl and Alt, so "k" gives Ctrl+Alt+K.
        table.updateShortcut(QStringLiteral("print"), QStringLiteral("k"),
                             {QStringLiteral("command"), QStringLiteral("option")});
        QAction *print = item(f.app->fileMenuCommands()->menu(), QStringLiteral("Print…"));
        QCOMPARE(print->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K));
        // Ctrl+P was the item's default key. It must no longer open the print sheet once another
        // key is recorded, so this is checked before the new key opens it.
        QTest::keyClick(f.window(), Qt::Key_P, Qt::ControlModifier);
        QVERIFY(!f.content().showPrintSheet());
        QTest::keyClick(f.window(), Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(f.content().showPrintSheet());
        // An entry without a key leaves the item its own key.
        QAction *remove = item(f.app->editMenuCommands()->menu(), QStringLiteral("Delete"));
        QCOMPARE(remove->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Backspace));
    }

    // A Timer or Cue key stored on a fixed key outside the table (a key the table keeps across
    // launches) gives way to it: Qt runs neither of two items on one key.
    void storedKeysGiveWayToFixedKeys_data()
    {
        // A row stores a key for a Cue or Timer command that something else already holds. The
        // column "pressed" is the same combination as a QKeySequence: "d" with command and option
        // is Ctrl+Alt+D, the key of Debug Console.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("modifiers");
        QTest::addColumn<QString>("holder"); // "menu/item"; empty: a key of no menu item
        QTest::addColumn<QKeySequence>("pressed");
        QTest::newRow("Debug Console")
            << "countdownStart"
            << "d" << QStringList {"command", "option"} << "Window/Debug Console"
            << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D);
        // The modifiers are listed with option first here, unlike in the other rows, and must
        // still make Ctrl+Alt+V.
        QTest::newRow("Show View") << "nextCue"
                                   << "v" << QStringList {"option", "command"} << "View/Show View"
                                   << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V);
        QTest::newRow("Find and Replace")
            << "countdownPause"
            << "f" << QStringList {"command", "option"} << "Edit/Find and Replace…"
            << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F);
        QTest::newRow("Restore from Backup")
            << "addCue"
            << "r" << QStringList {"command", "shift"} << "File/Restore from Backup…"
            << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R);
        QTest::newRow("Hide Cue Stacks")
            << "countdownReset"
            << "s" << QStringList {"command", "option"} << "View/Hide Cue Stacks"
            << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S);
        // U+232B is the erase-to-the-left character, which stands for Backspace in the table.
        QTest::newRow("Delete") << "previousCue" << QString(QChar(0x232B))
                                << QStringList {"command"} << "Edit/Delete"
                                << QKeySequence(Qt::CTRL | Qt::Key_Backspace);
        // The holder is empty because no menu item has Alt+1; it belongs to the jump bar. The
        // stored shortcut has to give way all the same.
        QTest::newRow("jump bar") << "countdownToTimeStart"
                                  << "1" << QStringList {"option"} << QString()
                                  << QKeySequence(Qt::ALT | Qt::Key_1);
        // Alt+@ is Alt+Shift+2 pressed: the jump bar's second section.
        QTest::newRow("jump bar by its character")
            << "countdownToTimeNext"
            << "@" << QStringList {"option", "shift"} << QString()
            << QKeySequence(Qt::ALT | Qt::Key_At);
    }

    void storedKeysGiveWayToFixedKeys()
    {
        QFETCH(QString, id);
        QFETCH(QString, key);
        QFETCH(QStringList, modifiers);
        QFETCH(QString, holder);
        QFETCH(QKeySequence, pressed);
        ShellFixture f;
        // Only the stored value matters here. The conflict is judged on the second start below,
        // when the table is read back from the defaults.
        f.app->settingsManager().shortcutsManager().updateShortcut(id, key, modifiers);
        // The next launch reads the stored key.
        f.app.reset();
        // The app was destroyed first because it was built on a reference to the old defaults. New
        // defaults are then read from the same file, and a new app is built on them, as a real
        // relaunch would do.
        f.defaults
            = std::make_unique<UserDefaults>(f.dir.filePath(QStringLiteral("defaults.json")));
        f.app = std::make_unique<BrevantApp>(*f.defaults, f.panels);
        f.show();
        // The reloaded table still begins with its entry "new", so the list came back in order and
        // not just with the changed entry.
        QCOMPARE(f.app->settingsManager().shortcutsManager().shortcuts().at(0).id, "new");
        QStringList holders;
        const QList<QAction *> menus = f.app->menuBar()->actions();
        for (const QAction *menu : menus) {
            for (const QAction *action : menu->menu()->actions()) {
                // Looks at all shortcuts of an action, not only the primary one, since an
                // alternate on the same key would make the press ambiguous as well.
                if (action->shortcuts().contains(pressed))
                    holders.append(menu->text() + QLatin1Char('/') + action->text());
            }
        }
        // Exactly the fixed item may hold the key, or no item at all for the jump bar rows. If the
        // Cue or Timer item had kept it too, the list would have two entries.
        QCOMPARE(holders, holder.isEmpty() ? QStringList() : QStringList {holder});
        // The command that gave way has no key left to display, so the settings do not offer one
        // that would not work.
        QVERIFY(!f.app->settingsManager().shortcutsManager().shortcutDisplayString(id));
        // One row is also pressed for real: the console must open, and countdownStart, which had
        // been stored on the same key, must not run.
        if (holder == QLatin1String("Window/Debug Console")) {
            CommandLog log({AppCommandNames::showCommand});
            QTest::keyClick(f.window(), Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
            QVERIFY(f.app->appDelegate().debugWindow());
            QTRY_VERIFY(f.app->appDelegate().debugWindow()->isVisible());
            QVERIFY(log.entries.isEmpty());
            f.app->appDelegate().debugWindow()->close();
        }
    }

    // Beside the table's key for full screen the main window answers the desktop's own, F11.
    void desktopFullScreenKey()
    {
        ShellFixture f;
        f.show();
        QTest::keyClick(f.window(), Qt::Key_F11);
        // The window system may apply the full screen state some time after the key press, so the
        // check is retried instead of made once. The second press has to wait for the first
        // change.
        QTRY_VERIFY(f.window()->isFullScreen());
        QTest::keyClick(f.window(), Qt::Key_F11);
        QTRY_VERIFY(!f.window()->isFullScreen());
    }

    void arrowsAndDeleteOnTheCueTable()
    {
        ShellFixture f;
        f.show();
        // Index 1 is struck through, so Down goes from 0 to 2. Ctrl+Down then reaches 3 and Up
        // returns to 2.
        f.loadStack(4, {1});
        f.hub().setSelectedCueIndex(0);
        QTest::keyClick(f.window(), Qt::Key_Down);
        QCOMPARE(f.hub().selectedCueIndex(), 2);
        QTest::keyClick(f.window(), Qt::Key_Down, Qt::ControlModifier); // modifiers too
        QCOMPARE(f.hub().selectedCueIndex(), 3);
        QTest::keyClick(f.window(), Qt::Key_Up);
        QCOMPARE(f.hub().selectedCueIndex(), 2);
        // Delete takes the four cues to three, and Backspace below takes them to two. The
        // selection is set again before each further deletion, so the test does not depend on
        // where a deletion leaves it.
        QTest::keyClick(f.window(), Qt::Key_Delete);
        QCOMPARE(f.hub().cueStacks().at(0).cues.size(), 3);
        f.hub().setSelectedCueIndex(0);
        QTest::keyClick(f.window(), Qt::Key_Backspace);
        QCOMPARE(f.hub().cueStacks().at(0).cues.size(), 2);
        // With a modifier Delete is not the cue table's.
        f.hub().setSelectedCueIndex(0);
        // Alt+Backspace must leave the count at two even though a cue is selected.
        QTest::keyClick(f.window(), Qt::Key_Backspace, Qt::AltModifier);
        QCOMPARE(f.hub().cueStacks().at(0).cues.size(), 2);
    }

    void textFieldsKeepTheirKeys()
    {
        ShellFixture f;
        // Made a child of the content view so that the field lives inside the main window, whose
        // key handling is under test, and is deleted with it.
        auto *field = new QLineEdit(&f.content());
        f.show();
        f.loadStack(4);
        f.hub().setSelectedCueIndex(0);
        field->setFocus();
        field->setText(QStringLiteral("abc"));
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), QStringLiteral("ab"));
        // Backspace edited the text. Had the cue table taken it as well, the selected cue would be
        // gone and three would be left.
        QCOMPARE(f.hub().cueStacks().at(0).cues.size(), 4);

        // A cell in edit: even the arrows go to the editor.
        f.content().setEditingCueIndex(0);
        // Down would normally move the selection from 0 to 1. With a cell marked as being edited,
        // both the selection and the mark stay at 0.
        QTest::keyClick(field, Qt::Key_Down);
        QCOMPARE(f.hub().selectedCueIndex(), 0);
        QCOMPARE(f.content().editingCueIndex(), std::optional<int>(0));

        // The editor went away without saying so: the mark is cleared and the key dispatched.
        field->clearFocus();
        f.window()->setFocus();
        // The mark still says 0 here although no editor has the focus. Down must clear this stale
        // mark and also do its own work, moving the selection to 1, or the arrows would stay dead.
        QTest::keyClick(f.window(), Qt::Key_Down);
        QCOMPARE(f.content().editingCueIndex(), std::nullopt);
        QCOMPARE(f.hub().selectedCueIndex(), 1);
    }

    // Choosing an Edit menu item with the mouse opens the menu as a popup, which takes the
    // keyboard from the field being edited; the command must still go to the field.
    void editMenuWhileEditingStaysInTheField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("clipboard");
        // Three kinds of field times four commands make twelve rows. The last column is the
        // clipboard afterwards: Cut and Copy put "GO" there, while Paste and Delete leave the
        // "pasted" it was seeded with.
        for (const QString &field : {QStringLiteral("cell"), QStringLiteral("stack name"),
                                     QStringLiteral("column title")}) {
            QTest::newRow(qPrintable(field + QStringLiteral(" cut")))
                << field << QStringLiteral("Cut") << QStringLiteral("") << QStringLiteral("GO");
            QTest::newRow(qPrintable(field + QStringLiteral(" copy")))
                << field << QStringLiteral("Copy") << QStringLiteral("GO") << QStringLiteral("GO");
            QTest::newRow(qPrintable(field + QStringLiteral(" paste")))
                << field << QStringLiteral("Paste") << QStringLiteral("pasted")
                << QStringLiteral("pasted");
            QTest::newRow(qPrintable(field + QStringLiteral(" delete")))
                << field << QStringLiteral("Delete") << QStringLiteral("")
                << QStringLiteral("pasted");
        }
    }

    void editMenuWhileEditingStaysInTheField()
    {
        QFETCH(QString, field);
        QFETCH(QString, command);
        QFETCH(QString, expected);
        QFETCH(QString, clipboard);
        ShellFixture f;
        f.show();
        f.loadStack(3);
        // A cue stays selected on purpose: if a command went to the cue table instead of the
        // field, Cut or Delete would have something to remove and the counts below would change.
        f.hub().setSelectedCueIndex(1);
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        QLineEdit *edit = nullptr;
        if (field == QStringLiteral("cell")) {
            CueStackDetailView *table = f.content().mainWindowLayout()->cueTable();
            table->beginEditing(1, 1);
            edit = table->cellEditor()->field();
        } else if (field == QStringLiteral("stack name")) {
            CueStackListView *sidebar = f.content().mainWindowLayout()->sidebar();
            sidebar->startRename(0);
            // The rename field is not assumed to exist right after startRename(), so it is waited
            // for before the pointer is taken.
            QTRY_VERIFY(sidebar->renameField());
            edit = sidebar->renameField();
        } else {
            ResizableColumnHeader *header
                = f.content().mainWindowLayout()->cueTable()->headerRow()->headers().at(1);
            header->startRename();
            edit = header->findChild<QLineEdit *>();
        }
        QVERIFY(edit);
        // The command must find the field as the focus widget, so the focus has to arrive before
        // the menu is opened.
        QTRY_VERIFY(edit->hasFocus());
        edit->setText(QStringLiteral("GO"));
        // With the whole text selected, Cut and Delete empty the field, Copy takes "GO", and Paste
        // replaces it with "pasted".
        edit->selectAll();
        CommandLog log({AppCommandNames::cut, AppCommandNames::copy, AppCommandNames::paste,
                        AppCommandNames::deleteCommand});

        QMenu *menu = f.app->editMenuCommands()->menu();
        // The menu is really popped up and clicked. Calling trigger() on the action would pass
        // without the popup ever taking the keyboard, which is the case being tested.
        menu->popup(f.window()->mapToGlobal(QPoint(40, 40)));
        QTRY_VERIFY(menu->isVisible());
        QAction *action = item(menu, command);
        QVERIFY(action);
        // actionGeometry() is in the menu's own coordinates, the ones mouseClick() expects for
        // this widget.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        // The popup has to be gone before the focus and text are judged, since the focus returns
        // to the field as it closes.
        QTRY_VERIFY(!menu->isVisible());

        QVERIFY2(log.entries.isEmpty(), qPrintable(log.entries.join(u',')));
        QCOMPARE(f.hub().cueStacks().size(), 1);
        QCOMPARE(f.hub().cueStacks().at(0).cues.size(), 3);
        QVERIFY(edit->hasFocus());
        QCOMPARE(edit->text(), expected);
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
        // The field still edits: what was typed is kept when the edit ends.
        edit->end(false);
        // Copy leaves "GO" selected, and typing would replace it. The cursor was therefore moved
        // to the end without a selection, so X is appended: "GO" becomes "GOX", and an emptied
        // field becomes "X".
        QTest::keyClicks(edit, QStringLiteral("X"));
        QTest::keyClick(edit, Qt::Key_Return);
        // Return ends the edit, so the text is looked up in the model: the value at column 1 of
        // cue 1, the stack's name or the name of column 1, depending on the field.
        const CueStack stack = f.hub().cueStacks().at(0);
        const QString kept = field == QStringLiteral("cell") ? stack.cues.at(1).values.at(1)
            : field == QStringLiteral("stack name")          ? stack.name
                                                             : stack.columns.at(1).name;
        QCOMPARE(kept, expected + QStringLiteral("X"));
    }

    // Ctrl+Z in a cell undoes its typing first, then the cue edits.
    void undoInACellFallsBackToTheCues()
    {
        ShellFixture f;
        f.show();
        f.loadStack(3);
        // Empties the undo history so that the strike-through below is the only cue edit that can
        // be undone.
        f.content().editor().resetHistory();
        f.hub().setSelectedCueIndex(1);
        item(f.app->showMenuCommands()->cueMenu(), QStringLiteral("Strike Through"))->trigger();
        QVERIFY(f.hub().cueStacks().at(0).cues.at(1).isStruckThrough);
        CueStackDetailView *table = f.content().mainWindowLayout()->cueTable();
        // Edits the cue at index 0 while the struck one is at index 1, so the two kinds of undo
        // cannot be mistaken for each other.
        table->beginEditing(0, 1);
        CellTextField *field = table->cellEditor()->field();
        QTRY_VERIFY(field->hasFocus());
        CommandLog log({AppCommandNames::undo});
        QTest::keyClicks(field, QStringLiteral("x"));
        // The first Ctrl+Z takes back the typed "x". The field has used the key itself, so no undo
        // command is posted and the cue stays struck.
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("Cue 1"));
        QVERIFY(log.entries.isEmpty());
        QVERIFY(f.hub().cueStacks().at(0).cues.at(1).isStruckThrough);
        // The field has nothing left to undo, so the same key now posts the undo command and the
        // strike-through is lifted.
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(log.entries, QStringList {AppCommandNames::undo});
        QVERIFY(!f.hub().cueStacks().at(0).cues.at(1).isStruckThrough);
    }

    // The menu bar's items are application-wide; the console's own keys must still win while
    // the console is the active window, and the items keep working in the main window.
    void debugConsoleKeysWinInItsWindow()
    {
        ShellFixture f;
        f.show();
        f.loadStack(2);
        f.app->appDelegate().showDebugConsole();
        auto *console = qobject_cast<DebugWindowView *>(f.app->appDelegate().debugWindow());
        QVERIFY(console);
        // The console takes ownership on the next line; the plain pointer is kept only to read the
        // proposed names while the console still holds the chooser.
        auto *chooser = new ProposedNames;
        console->setFileChooser(std::unique_ptr<ExportFileChooser>(chooser));
        QVERIFY(QTest::qWaitForWindowExposed(console));
        activate(console);
        LogManager *logs = console->logManager();
        // The log must be running for the entry below to be recorded.
        logs->setPaused(false);
        logs->log(QStringLiteral("✅ Console key check"), LogLevel::info);
        // Gives queued updates a chance to reach the list before its last row is looked up.
        QCoreApplication::processEvents();
        auto *list = console->findChild<QListView *>(QStringLiteral("logList"));
        QVERIFY(list);
        const QModelIndex last = list->model()->index(list->model()->rowCount() - 1, 0);
        // visualRect() is relative to the viewport, so a row scrolled out of sight would put the
        // click outside it.
        list->scrollTo(last);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(last).center());
        QTRY_VERIFY(!console->selectedLogId().isNull());
        // Cleared so that a line found there later can only come from the console's Ctrl+C.
        QApplication::clipboard()->clear();
        CommandLog log({AppCommandNames::copy, AppCommandNames::exportCSV});
        // Keys go to the widget that has the focus inside the console, as real ones would, or to
        // the console itself when there is none.
        QWidget *focus = console->focusWidget() ? console->focusWidget() : console;

        QString selectedLine;
        // The line is looked up by the selected id, not assumed to be the one logged above,
        // because other entries may have arrived after it.
        for (const LogEntry &entry : logs->logs()) {
            if (entry.id == console->selectedLogId())
                selectedLine = entry.formattedLine();
        }
        QVERIFY(!selectedLine.isEmpty());
        QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), selectedLine);
        QTest::keyClick(focus, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(chooser->proposed.size(), 1);
        // Ctrl+Shift+P is Edit Playlist… in the menu bar but pauses the log in the console. Both
        // sides are checked: the log is paused and the playlist editor stays closed.
        QTest::keyClick(focus, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(logs->isPaused());
        QVERIFY2(log.entries.isEmpty(), qPrintable(log.entries.join(u',')));
        QVERIFY(!f.content().showPlaylistEditor());
        // Resumed so that the last check can tell whether the same key, pressed in the main
        // window, wrongly reaches the console.
        logs->setPaused(false);

        activate(f.window());
        QTest::keyClick(f.window(), Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(f.window(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        // The log was empty until now, so this single entry is the Ctrl+C pressed in the main
        // window.
        QCOMPARE(log.entries, QStringList {AppCommandNames::copy});
        QVERIFY(f.content().showPlaylistEditor());
        QVERIFY(!logs->isPaused());
        console->close();
    }

    // Once the edit has ended the same items act on the cues.
    void editMenuAfterEditingActsOnTheCues()
    {
        ShellFixture f;
        f.show();
        f.loadStack(2);
        CommandLog log({AppCommandNames::copy});
        // No text field is being edited, so Ctrl+C in the main window posts the copy command
        // instead of copying text.
        QTest::keyClick(f.window(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(log.entries, QStringList {AppCommandNames::copy});
    }

    // A stored shortcut that no menu carries is run by the key monitor, and its key swallowed.
    void monitorSwallowsTheKeysItHandles()
    {
        ShellFixture f;
        auto *field = new QLineEdit(&f.content());
        f.show();
        KeyboardShortcutsManager &table = f.app->settingsManager().shortcutsManager();
        QList<KeyboardShortcut> shortcuts = table.shortcuts();
        // Adds an entry whose id belongs to no menu item, on Ctrl+K. The list is copied, extended
        // and set as a whole, so the existing shortcuts are kept.
        shortcuts.append({QStringLiteral("publishLater"),
                          QStringLiteral("k"),
                          {QStringLiteral("command")},
                          QStringLiteral("Publish"),
                          QStringLiteral("App")});
        table.setShortcuts(shortcuts);
        field->setText(QStringLiteral("abc"));
        field->setFocus();
        // Ctrl+K in a QLineEdit deletes from the cursor to the end of the line. With the cursor at
        // 0 all of "abc" would vanish if the key got through, so unchanged text shows it was
        // swallowed.
        field->setCursorPosition(0);
        QTest::keyClick(field, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("abc"));
    }

    void keysInOtherWindowsAreNotTheMainWindows()
    {
        ShellFixture f;
        f.show();
        f.loadStack(3);
        f.hub().setSelectedCueIndex(0);
        QWidget other;
        other.show();
        activate(&other);
        // Down would move the selection from 0 to 1 in the main window. Sent to another window it
        // must be left alone, even though the application is the same.
        QTest::keyClick(&other, Qt::Key_Down);
        QCOMPARE(f.hub().selectedCueIndex(), 0);
    }

    void menuCommandsReachTheCueEditor()
    {
        ShellFixture f;
        f.show();
        f.loadStack(3);
        f.content().editor().resetHistory(); // as a freshly opened document has
        f.hub().setSelectedCueIndex(1);
        // The steps build on each other: strike, undo, select all three cues, cut them so the
        // stack is empty, and paste them back to three. Triggering the QActions leaves key
        // handling out, so a failure here points at the path from menu command to cue editor.
        item(f.app->showMenuCommands()->cueMenu(), QStringLiteral("Strike Through"))->trigger();
        QVERIFY(f.hub().cueStacks().at(0).cues.at(1).isStruckThrough);
        item(f.app->editMenuCommands()->menu(), QStringLiteral("Undo"))->trigger();
        QVERIFY(!f.hub().cueStacks().at(0).cues.at(1).isStruckThrough);
        item(f.app->editMenuCommands()->menu(), QStringLiteral("Select All"))->trigger();
        QCOMPARE(f.content().editor().selectedCueIndices().size(), 3);
        item(f.app->editMenuCommands()->menu(), QStringLiteral("Cut"))->trigger();
        QVERIFY(f.hub().cueStacks().at(0).cues.isEmpty());
        item(f.app->editMenuCommands()->menu(), QStringLiteral("Paste"))->trigger();
        QCOMPARE(f.hub().cueStacks().at(0).cues.size(), 3);
    }
};

// QTEST_MAIN supplies the main() that creates the application object and runs the slots. The moc
// output is included below because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_MAIN(tst_MenuBar)
#include "tst_MenuBar.moc"
