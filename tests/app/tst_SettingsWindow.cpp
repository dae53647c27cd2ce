#include "ShellFixture.h"
#include "app/AppCommandNames.h"
#include "app/HelpMenuCommands.h"
#include "app/ShowMenuCommands.h"
#include "model/SettingsManager.h"
#include "platform/NotificationCenter.h"
#include "settings/HighlightRuleRow.h"
#include "settings/HighlightSettingsPane.h"
#include "settings/KeyCapsButton.h"
#include "settings/KeyboardShortcutsView.h"
#include "settings/SettingsView.h"
#include "settings/ShortcutRowView.h"
#include "stacks/CueStackDetailView.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

namespace {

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
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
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
        f.defaults->setValue(QStringLiteral("settings.selectedTab"), tab);
        f.app->openSettingsWindow();
        auto *view = qobject_cast<SettingsView *>(f.app->settingsWindow());
        if (!view)
            return nullptr;
        if (!QTest::qWaitForWindowExposed(view))
            return nullptr;
        view->activateWindow();
        QApplication::setActiveWindow(view);
        return view;
    }

    static void record(SettingsView *view, const QString &id, Qt::Key key,
                       Qt::KeyboardModifiers modifiers)
    {
        ShortcutRowView *row = view->shortcutsPane()->row(id);
        QVERIFY(row);
        QTest::mouseClick(row->capsButton(), Qt::LeftButton);
        QVERIFY(row->isEditing());
        QTest::keyPress(view, key, modifiers);
        QTest::keyPress(view, Qt::Key_Return);
        QVERIFY(!row->isEditing());
    }

    static int cueCount(ShellFixture &f) { return int(f.hub().cueStacks().at(0).cues.size()); }

private Q_SLOTS:
    void opensOnTheAskedTabAndFollowsIt()
    {
        ShellFixture f;
        f.show();
        SettingsView *view = openOn(f, QStringLiteral("clocks"));
        QVERIFY(view);
        QCOMPARE(view->objectName(), QStringLiteral("settings"));
        QCOMPARE(view->tabs()->currentIndex(), 2);
        QCOMPARE(view->tabs()->width(), 560);
        // The help menu's shortcuts command while the window shows Clocks.
        item(f.app->helpMenuCommands()->menu(), QStringLiteral("Keyboard Shortcuts…"))->trigger();
        QCOMPARE(view->tabs()->currentIndex(), 4);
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
        const int cuesBefore = cueCount(f);
        ShortcutRowView *row = view->shortcutsPane()->row(QStringLiteral("addCue"));
        QTest::mouseClick(row->capsButton(), Qt::LeftButton);
        // While recording, the old keys reach neither the menu item nor the key monitor.
        QTest::keyClick(view, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(f.window(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(cueCount(f), cuesBefore);
        QTest::keyPress(view, Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
        QTest::keyPress(view, Qt::Key_Return);
        QVERIFY(!row->isEditing());
        QCOMPARE(cueCount(f), cuesBefore);

        QAction *addCue = item(f.app->showMenuCommands()->cueMenu(), QStringLiteral("Add Cue"));
        QVERIFY(addCue);
        const QKeySequence recorded(Qt::CTRL | Qt::ALT | Qt::Key_N);
        QCOMPARE(addCue->shortcut(), recorded);
        view->close();
        activate(f.window());
        QTest::keyClick(f.window(), Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(cueCount(f), cuesBefore + 1);
        QTest::keyClick(f.window(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(cueCount(f), cuesBefore + 1);

        // The next launch reads the recorded key.
        f.app.reset();
        f.defaults
            = std::make_unique<UserDefaults>(f.dir.filePath(QStringLiteral("defaults.json")));
        f.app = std::make_unique<BrevantApp>(*f.defaults, f.panels);
        f.show();
        f.loadStack(2);
        f.hub().setSelectedCueIndex(0);
        addCue = item(f.app->showMenuCommands()->cueMenu(), QStringLiteral("Add Cue"));
        QCOMPARE(addCue->shortcut(), recorded);
        QTest::keyClick(f.window(), Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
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
        QObject context;
        NotificationCenter::defaultCenter().observe(
            AppCommandNames::showCommand, &context,
            [&commands](const Notification &n) { commands.append(n.object.toString()); });
        QTest::keyClick(f.window(), Qt::Key_BracketRight, Qt::ControlModifier);
        QCOMPARE(commands, QStringList {QStringLiteral("countdownStart")});
        QCOMPARE(f.hub().selectedCueIndex(), 1);
    }

    void highlightRulesReachTheCueTableAndTheHubAtOnce()
    {
        ShellFixture f;
        f.show();
        f.loadStack(3);
        QCoreApplication::processEvents();
        auto *table = f.window()->findChild<CueStackDetailView *>();
        QVERIFY(table);
        SettingsView *view = openOn(f, QStringLiteral("highlights"));
        QVERIFY(view);
        HighlightSettingsPane *pane = view->highlightsPane();
        const QColor magenta(255, 0, 255);
        const int before = pixelsNear(table, magenta);

        QTest::keyClicks(pane->newKeywordField(), QStringLiteral("Cue 2"));
        QTest::keyClick(pane->newKeywordField(), Qt::Key_Return);
        const QList<HighlightColorSetting> &rules
            = f.app->settingsManager().settings().highlightColors;
        QCOMPARE(rules.last().keyword, QStringLiteral("Cue 2"));
        QCOMPARE(table->highlightColors(), rules);
        QCOMPARE(f.hub().highlightColors(), rules);
        QVERIFY(f.content().getHighlightColor(f.hub().cueStacks().at(0).cues.at(1))
                == rules.last().color);

        // Edited in place: the table and the hub follow each change.
        Settings settings = f.app->settingsManager().settings();
        settings.highlightColors.last().color = magenta;
        f.app->settingsManager().setSettings(settings);
        QCOMPARE(f.hub().highlightColors(), f.app->settingsManager().settings().highlightColors);
        QTRY_VERIFY(pixelsNear(table, magenta) > before);

        // Removed: the colour goes from the table.
        QTRY_VERIFY(!pane->ruleRows().isEmpty());
        HighlightRuleRow *last = pane->ruleRows().last();
        QCOMPARE(last->keywordField()->text(), QStringLiteral("Cue 2"));
        QTest::mouseClick(last->removeButton(), Qt::LeftButton);
        QCOMPARE(f.hub().highlightColors(), f.app->settingsManager().settings().highlightColors);
        QCOMPARE(table->highlightColors(), f.app->settingsManager().settings().highlightColors);
        QTRY_COMPARE(pixelsNear(table, magenta), before);
        view->close();
    }
};

QTEST_MAIN(tst_SettingsWindow)
#include "tst_SettingsWindow.moc"
