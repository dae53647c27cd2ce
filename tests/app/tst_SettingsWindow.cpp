/*
 * Runs the application inside a ShellFixture, works its settings window with simulated clicks and
 * keys, and checks that the change arrives in the stored settings, the menus, the cue table and
 * the hub. Most tests open the window on a tab, change something there, close it and then press
 * keys in the main window to see which command runs. Commands are watched through the default
 * NotificationCenter or by their effect on the cues. A relaunch is played by destroying the app
 * and building a new one on the same defaults file.
 */
#include "ShellFixture.h"
#include "app/AppCommandNames.h"
#include "app/AppDelegate.h"
#include "app/HelpMenuCommands.h"
#include "app/ShowMenuCommands.h"
#include "app/WindowMenuCommands.h"
#include "model/KeyboardShortcutsManager.h"
#include "model/SettingsManager.h"
#include "platform/NotificationCenter.h"
#include "settings/HighlightRuleRow.h"
#include "settings/HighlightSettingsPane.h"
#include "settings/KeyCapsButton.h"
#include "settings/KeyboardShortcutsView.h"
#include "settings/SettingsView.h"
#include "settings/ShortcutRowView.h"
#include "stacks/CueStackDetailView.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

namespace {

// Finds the first action whose text is exactly the title, ellipsis included, and gives nullptr
// when there is none.
QAction *item(const QMenu *menu, const QString &title)
{
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        if (action->text() == title)
            return action;
    }
    return nullptr;
}

// Pixels of the cue table drawn in about that colour.
int pixelsNear(QWidget *widget, const QColor &color)
{
    // The grab paints the widget and its children afresh, so the count reflects the current state
    // even if no repaint has reached the screen.
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each channel may be off by up to 39, which lets blended edges count. For magenta
            // that means red and blue above 215 and green below 40.
            if (qAbs(c.red() - color.red()) < 40 && qAbs(c.green() - color.green()) < 40
                && qAbs(c.blue() - color.blue()) < 40)
                ++count;
        }
    }
    return count;
}

} // namespace

class tst_SettingsWindow : public QObject
{
    Q_OBJECT

    // Opens the settings window on a tab, as the main window's commands do.
    static SettingsView *openOn(ShellFixture &f, const QString &tab)
    {
        // The tab has to be stored before the window opens, because that is how the window learns
        // which one to show.
        f.defaults->setValue(QStringLiteral("settings.selectedTab"), tab);
        f.app->openSettingsWindow();
        auto *view = qobject_cast<SettingsView *>(f.app->settingsWindow());
        if (!view)
            return nullptr;
        // Clicks and keys need a window that is really on screen, so the helper gives nullptr
        // rather than a view that was never exposed.
        if (!QTest::qWaitForWindowExposed(view))
            return nullptr;
        view->activateWindow();
        // activateWindow() only asks the window system, which may answer later or not at all. This
        // call makes the view Qt's active window at once.
        QApplication::setActiveWindow(view);
        return view;
    }

    static void record(SettingsView *view, const QString &id, Qt::Key key,
                       Qt::KeyboardModifiers modifiers)
    {
        // Records a key as a user would: a click on the caps starts recording, the key is held as
        // a candidate and Return stores it. The keys go to the window, not to the row. A failed
        // check leaves only this helper, so the calling test still runs on.
        ShortcutRowView *row = view->shortcutsPane()->row(id);
        QVERIFY(row);
        QTest::mouseClick(row->capsButton(), Qt::LeftButton);
        QVERIFY(row->isEditing());
        QTest::keyPress(view, key, modifiers);
        QTest::keyPress(view, Qt::Key_Return);
        // A refused key leaves the row in recording, so this also proves that the key was
        // accepted.
        QVERIFY(!row->isEditing());
    }

    static KeyboardShortcut shortcutOf(ShellFixture &f, const QString &id)
    {
        // Returns a copy, so a caller that wants to see a later change has to ask again. An
        // unknown id gives a default KeyboardShortcut, which the callers' comparisons then judge.
        for (const KeyboardShortcut &shortcut :
             f.app->settingsManager().shortcutsManager().shortcuts()) {
            if (shortcut.id == id)
                return shortcut;
        }
        return {};
    }

    // Counts the first stack only and needs one to be loaded, since at(0) has no fallback for an
    // empty list.
    static int cueCount(ShellFixture &f) { return int(f.hub().cueStacks().at(0).cues.size()); }

private Q_SLOTS:
    void opensOnTheAskedTabAndFollowsIt()
    {
        ShellFixture f;
        f.show();
        SettingsView *view = openOn(f, QStringLiteral("clocks"));
        QVERIFY(view);
        QCOMPARE(view->objectName(), QStringLiteral("settings"));
        // The name "clocks" leads to the third tab. The same window is then moved to index 4 and
        // index 0 without being opened again.
        QCOMPARE(view->tabs()->currentIndex(), 2);
        QCOMPARE(view->tabs()->width(), 560);
        // The help menu's shortcuts command while the window shows Clocks.
        item(f.app->helpMenuCommands()->menu(), QStringLiteral("Keyboard Shortcuts…"))->trigger();
        QCOMPARE(view->tabs()->currentIndex(), 4);
        // Posting the notification directly stands in for the preferences command and must bring
        // the open window back to its first tab.
        NotificationCenter::defaultCenter().post(AppCommandNames::showPreferences);
        QCOMPARE(view->tabs()->currentIndex(), 0);
        view->close();
    }

    void recordedAddCueWorksAtOnceAndAfterARelaunch()
    {
        ShellFixture f;
        f.show();
        f.loadStack(3);
        f.hub().setSelectedCueIndex(0);
        SettingsView *view = openOn(f, QStringLiteral("shortcuts"));
        QVERIFY(view);
        // Counted with the settings window already open, so later differences come from the key
        // presses alone.
        const int cuesBefore = cueCount(f);
        ShortcutRowView *row = view->shortcutsPane()->row(QStringLiteral("addCue"));
        QTest::mouseClick(row->capsButton(), Qt::LeftButton);
        // While recording, the old keys reach neither the menu item nor the key monitor.
        QTest::keyClick(view, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        // The same keys are sent to the main window too, because an open recording must hold them
        // back there as well.
        QTest::keyClick(f.window(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(cueCount(f), cuesBefore);
        // This replaces the Ctrl+Shift+N pressed above as the candidate: the last keys before
        // Return are the ones that get stored.
        QTest::keyPress(view, Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
        QTest::keyPress(view, Qt::Key_Return);
        QVERIFY(!row->isEditing());
        QCOMPARE(cueCount(f), cuesBefore);

        QAction *addCue = item(f.app->showMenuCommands()->cueMenu(), QStringLiteral("Add Cue"));
        QVERIFY(addCue);
        // The menu action has to carry the new keys straight away, with the settings window still
        // open.
        const QKeySequence recorded(Qt::CTRL | Qt::ALT | Qt::Key_N);
        QCOMPARE(addCue->shortcut(), recorded);
        view->close();
        // The main window has to be active again before its shortcuts can match.
        activate(f.window());
        QTest::keyClick(f.window(), Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(cueCount(f), cuesBefore + 1);
        // The old keys must be free now. With 3 cues loaded, the new keys make it 4 and this press
        // leaves it at 4.
        QTest::keyClick(f.window(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(cueCount(f), cuesBefore + 1);

        // The next launch reads the recorded key.
        f.app.reset();
        // The app goes before its defaults, as it was built on a reference to them. The new object
        // on the same defaults.json is what carries the recorded key over.
        f.defaults
            = std::make_unique<UserDefaults>(f.dir.filePath(QStringLiteral("defaults.json")));
        f.app = std::make_unique<BrevantApp>(*f.defaults, f.panels);
        f.show();
        f.loadStack(2);
        f.hub().setSelectedCueIndex(0);
        // The action has to be looked up again, since the earlier pointer came from the app that
        // was just destroyed.
        addCue = item(f.app->showMenuCommands()->cueMenu(), QStringLiteral("Add Cue"));
        QCOMPARE(addCue->shortcut(), recorded);
        QTest::keyClick(f.window(), Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
        // The new app had 2 cues loaded, so one working key press makes 3.
        QCOMPARE(cueCount(f), 3);
    }

    void aKeyGivenTwiceRunsTheFirstInTheTable()
    {
        ShellFixture f;
        f.show();
        f.loadStack(4);
        f.hub().setSelectedCueIndex(1);
        SettingsView *view = openOn(f, QStringLiteral("shortcuts"));
        QVERIFY(view);
        // Countdown Start takes the keys of Next Cue, which comes later in the table.
        record(view, QStringLiteral("countdownStart"), Qt::Key_BracketRight, Qt::ControlModifier);
        view->close();
        activate(f.window());
        QStringList commands;
        // Declared after the list, so it is destroyed first, while the list that the lambda writes
        // to still exists.
        QObject context;
        NotificationCenter::defaultCenter().observe(
            AppCommandNames::showCommand, &context,
            [&commands](const Notification &n) { commands.append(n.object.toString()); });
        QTest::keyClick(f.window(), Qt::Key_BracketRight, Qt::ControlModifier);
        // Exactly one command may be posted: the key must not run both rows, nor fall silent
        // because two of them claim it.
        QCOMPARE(commands, QStringList {QStringLiteral("countdownStart")});
        // Next Cue did not run as well, or the selection would have moved on from 1.
        QCOMPARE(f.hub().selectedCueIndex(), 1);
    }

    // Qt reports Ctrl+Shift+1 as Ctrl+Shift+! and matches it against Ctrl+! (QTest presses
    // match literally, so the press below is the sequence Qt looks for, not the raw keys).
    void recordedShiftedKeyRunsItsCommandAtOnceAndAfterARelaunch()
    {
        ShellFixture f;
        f.show();
        SettingsView *view = openOn(f, QStringLiteral("shortcuts"));
        QVERIFY(view);
        // The press carries Shift, as it does when a user types the character on a keyboard that
        // has it on a shifted key.
        record(view, QStringLiteral("countdownToTimeStart"), Qt::Key_Exclam,
               Qt::ControlModifier | Qt::ShiftModifier);
        const KeyboardShortcut stored = shortcutOf(f, QStringLiteral("countdownToTimeStart"));
        QCOMPARE(stored.key, QStringLiteral("!"));
        // The stored form keeps Shift, and Ctrl is written as "command". Only the menu binding
        // below leaves Shift out.
        QCOMPARE(stored.modifiers,
                 (QList<QString> {QStringLiteral("command"), QStringLiteral("shift")}));
        view->close();

        // The first pass checks the running app, the second a new one that knows the key only from
        // the defaults file.
        for (int launch = 0; launch < 2; ++launch) {
            if (launch == 1) {
                f.app.reset();
                f.defaults = std::make_unique<UserDefaults>(
                    f.dir.filePath(QStringLiteral("defaults.json")));
                f.app = std::make_unique<BrevantApp>(*f.defaults, f.panels);
                f.show();
            }
            activate(f.window());
            QAction *start = item(f.app->showMenuCommands()->timerMenu(),
                                  QStringLiteral("Start Countdown to Time"));
            QVERIFY(start);
            // Shift is already spent on producing the "!", so the stored command, shift and "!"
            // become Ctrl+!. With Shift kept in, the sequence would not match what Qt looks for.
            const QKeySequence bound(Qt::CTRL | Qt::Key_Exclam);
            QCOMPARE(start->shortcut(), bound);
            // The text shown to the user is taken from the bound sequence, so it too has no Shift.
            QCOMPARE(f.app->settingsManager().shortcutsManager().shortcutDisplayString(
                         QStringLiteral("countdownToTimeStart")),
                     std::optional<QString>(bound.toString(QKeySequence::NativeText)));
            // A fresh list for each pass, so the second launch cannot pass on a command that the
            // first one posted.
            QStringList commands;
            QObject context;
            NotificationCenter::defaultCenter().observe(
                AppCommandNames::showCommand, &context,
                [&commands](const Notification &n) { commands.append(n.object.toString()); });
            QTest::keyClick(f.window(), Qt::Key_Exclam, Qt::ControlModifier);
            QCOMPARE(commands, QStringList {QStringLiteral("countdownToTimeStart")});
        }
    }

    // A key that a fixed key outside the table runs is refused with a note in the row; the row
    // keeps its key and that key goes on running its command, and the fixed key its own.
    void recordingAFixedKeyIsRefused()
    {
        ShellFixture f;
        f.show();
        SettingsView *view = openOn(f, QStringLiteral("shortcuts"));
        QVERIFY(view);
        ShortcutRowView *row = view->shortcutsPane()->row(QStringLiteral("countdownStart"));
        QVERIFY(row);
        // Spelled out instead of calling record(), which requires that Return ends the recording.
        // Here it must not.
        QTest::mouseClick(row->capsButton(), Qt::LeftButton);
        QTest::keyPress(view, Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
        QTest::keyPress(view, Qt::Key_Return);
        const KeyboardShortcut kept = shortcutOf(f, QStringLiteral("countdownStart"));
        // Ctrl+1 is the key the row had before the attempt, and it is pressed again at the end to
        // show that it still works.
        QCOMPARE(kept.key, QStringLiteral("1"));
        QCOMPARE(kept.modifiers, QList<QString> {QStringLiteral("command")});
        auto *note = row->findChild<QLabel *>(QStringLiteral("shortcutNoteLabel"));
        QVERIFY(note);
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), QStringLiteral("Used by Debug Console"));
        // The refusal keeps the row recording so that another key can be tried. Escape then ends
        // it and takes the note away.
        QVERIFY(row->isEditing());
        QTest::keyPress(view, Qt::Key_Escape);
        QVERIFY(!row->isEditing());
        QVERIFY(!note->isVisible());
        view->close();

        activate(f.window());
        QAction *console
            = item(f.app->windowMenuCommands()->menu(), QStringLiteral("Debug Console"));
        QVERIFY(console);
        // The console is watched through its action, because its key does not post a showCommand:
        // the list at the end holds countdownStart alone.
        QSignalSpy opened(console, &QAction::triggered);
        QStringList commands;
        QObject context;
        NotificationCenter::defaultCenter().observe(
            AppCommandNames::showCommand, &context,
            [&commands](const Notification &n) { commands.append(n.object.toString()); });
        QTest::keyClick(f.window(), Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(opened.size(), 1);
        QTest::keyClick(f.window(), Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(commands, QStringList {QStringLiteral("countdownStart")});
        // The key really opened the console, so its window is closed here if there is one.
        if (QWidget *window = f.app->appDelegate().debugWindow())
            window->close();
    }

    // Escape and Ctrl+W close the window wherever its focus is.
    void keysCloseTheWindow_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // The rows vary the tab as well as the key, because each page puts the focus on different
        // widgets that could swallow the key first.
        QTest::newRow("escape on General") << "general" << int(Qt::Key_Escape) << 0;
        QTest::newRow("ctrl+w on General")
            << "general" << int(Qt::Key_W) << int(Qt::ControlModifier);
        QTest::newRow("escape on Shortcuts") << "shortcuts" << int(Qt::Key_Escape) << 0;
        QTest::newRow("ctrl+w on Highlights")
            << "highlights" << int(Qt::Key_W) << int(Qt::ControlModifier);
    }

    void keysCloseTheWindow()
    {
        QFETCH(QString, tab);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        ShellFixture f;
        f.show();
        SettingsView *view = openOn(f, tab);
        QVERIFY(view);
        // Qt reports a focus widget only for an active window, so the lines below need the
        // activation to have happened.
        QVERIFY(QTest::qWaitForWindowActive(view));
        view->tabs()->currentWidget()->setFocus();
        // The page may not take the focus, and then there may be no focus widget at all. The key
        // goes to the window itself in that case.
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : view;
        // Guards the test itself: with the focus still in the main window, the key would say
        // nothing about the settings window.
        QCOMPARE(focus->window(), view);
        QTest::keyClick(focus, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(!view->isVisible());
    }

    // While recording, Ctrl+W is a key to record and Escape cancels; recorded for a menu item,
    // Ctrl+W runs it in the main window and still closes the settings window.
    void recorderTakesTheCloseKeys()
    {
        ShellFixture f;
        f.show();
        SettingsView *view = openOn(f, QStringLiteral("shortcuts"));
        QVERIFY(view);
        ShortcutRowView *row = view->shortcutsPane()->row(QStringLiteral("countdownStart"));
        QTest::mouseClick(row->capsButton(), Qt::LeftButton);
        // Outside a recording this key closes the window. Here it becomes the candidate, and the
        // window has to stay open.
        QTest::keyPress(view, Qt::Key_W, Qt::ControlModifier);
        QVERIFY(view->isVisible());
        QTest::keyPress(view, Qt::Key_Return);
        QVERIFY(!row->isEditing());
        QCOMPARE(shortcutOf(f, QStringLiteral("countdownStart")).key, QStringLiteral("w"));

        QTest::mouseClick(row->capsButton(), Qt::LeftButton);
        // Escape likewise ends only the recording: the window stays, and the "w" stored a moment
        // ago is not lost.
        QTest::keyPress(view, Qt::Key_Escape);
        QVERIFY(!row->isEditing());
        QVERIFY(view->isVisible());
        QCOMPARE(shortcutOf(f, QStringLiteral("countdownStart")).key, QStringLiteral("w"));

        QStringList commands;
        QObject context;
        NotificationCenter::defaultCenter().observe(
            AppCommandNames::showCommand, &context,
            [&commands](const Notification &n) { commands.append(n.object.toString()); });
        // No recording is open now, so the key closes the settings window again, and the command
        // it was recorded for must stay silent.
        QTest::keyClick(view, Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!view->isVisible());
        QVERIFY(commands.isEmpty());
        activate(f.window());
        // The same key in the main window runs the recorded command, so which window is active
        // decides what Ctrl+W does.
        QTest::keyClick(f.window(), Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(commands, QStringList {QStringLiteral("countdownStart")});
    }

    void highlightRulesReachTheCueTableAndTheHubAtOnce()
    {
        ShellFixture f;
        f.show();
        f.loadStack(3);
        // Lets the events queued by loading the stack run before the table is looked up and its
        // pixels are counted.
        QCoreApplication::processEvents();
        auto *table = f.window()->findChild<CueStackDetailView *>();
        QVERIFY(table);
        SettingsView *view = openOn(f, QStringLiteral("highlights"));
        QVERIFY(view);
        HighlightSettingsPane *pane = view->highlightsPane();
        const QColor magenta(255, 0, 255);
        // A baseline instead of zero, since the table may already draw something close to magenta.
        const int before = pixelsNear(table, magenta);

        QTest::keyClicks(pane->newKeywordField(), QStringLiteral("Cue 2"));
        // Return in the keyword field adds the rule at the end of the list, which is why last()
        // finds it from here on.
        QTest::keyClick(pane->newKeywordField(), Qt::Key_Return);
        const QList<HighlightColorSetting> &rules
            = f.app->settingsManager().settings().highlightColors;
        QCOMPARE(rules.last().keyword, QStringLiteral("Cue 2"));
        QCOMPARE(table->highlightColors(), rules);
        QCOMPARE(f.hub().highlightColors(), rules);
        // The cue at index 1 is the one that "Cue 2" matches, so the new rule's colour has to be
        // picked for it.
        QVERIFY(f.content().getHighlightColor(f.hub().cueStacks().at(0).cues.at(1))
                == rules.last().color);

        // Edited in place: the table and the hub follow each change.
        Settings settings = f.app->settingsManager().settings();
        // This edits a copy. Nothing changes until setSettings hands the whole set back, and the
        // hub must match right after that call.
        settings.highlightColors.last().color = magenta;
        f.app->settingsManager().setSettings(settings);
        QCOMPARE(f.hub().highlightColors(), f.app->settingsManager().settings().highlightColors);
        // Painting may lag behind the settings, so the check is repeated until it holds or times
        // out.
        QTRY_VERIFY(pixelsNear(table, magenta) > before);

        // Removed: the colour goes from the table.
        QTRY_VERIFY(!pane->ruleRows().isEmpty());
        // Fetched only now, after the change of colour, so that the row belongs to the current
        // list. The rows follow the order of the rules, which the keyword check confirms.
        HighlightRuleRow *last = pane->ruleRows().last();
        QCOMPARE(last->keywordField()->text(), QStringLiteral("Cue 2"));
        QTest::mouseClick(last->removeButton(), Qt::LeftButton);
        QCOMPARE(f.hub().highlightColors(), f.app->settingsManager().settings().highlightColors);
        QCOMPARE(table->highlightColors(), f.app->settingsManager().settings().highlightColors);
        // The count has to come back to exactly the baseline, so no cue may keep the removed
        // colour.
        QTRY_COMPARE(pixelsNear(table, magenta), before);
        view->close();
    }
};

QTEST_MAIN(tst_SettingsWindow)
#include "tst_SettingsWindow.moc"
