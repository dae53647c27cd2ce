/*
 * Opens the shell's menus, windows, sheets and alerts and hands their texts to a TextCheck, which
 * runs every non-empty one against a single pattern of macOS words and key symbols. Each test
 * builds a ShellFixture of its own, brings part of the interface up, adds it to the check and at
 * the end requires the list of offenders to be empty. Offenders are gathered instead of failing at
 * once, so a failed run names them together, each with its place. Several tests also demand a
 * minimum number of texts, so that a sweep over an empty window cannot pass.
 */
#include "ShellFixture.h"
#include "app/AppCommandNames.h"
#include "app/MainWindowSheets.h"
#include "diagnostics/DebugWindow.h"
#include "diagnostics/DebugWindowView.h"
#include "document/DocumentController.h"
#include "document/RestoreFromBackupView.h"
#include "editing/FindReplaceView.h"
#include "exchange/CSVExportSheetInline.h"
#include "platform/NotificationCenter.h"
#include "printing/PrintSettingsView.h"
#include "showview/ui/ShowView.h"
#include "showview/ui/ShowViewWindow.h"
#include "storage/BackupManager.h"
#include "storage/DocumentStore.h"
#include "timers/PlaylistEditorView.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

// Off macOS, no text the shell shows names a macOS thing or shows a macOS key symbol: every
// action's and button's hint, every label of the main window and its sheets, every alert.
namespace {

// Built on the first call and shared after that. Matching is case-sensitive and the words must
// stand alone: "on a Mac" is a hit, while "Machine" and "macOS" are not. "Library" alone passes
// too, since only "~/Library" is in the pattern.
const QRegularExpression &macOSWords()
{
    static const QRegularExpression words(
        QStringLiteral("[\u2318\u2325\u2303\u21E7]|\\bFinder\\b|\\bMac\\b|Application Support|"
                       "~/Library"));
    return words;
}

// "where: text" for each text with a macOS word in it.
class TextCheck
{
public:
    void add(const QString &where, const QString &text)
    {
        // Most widgets leave most of these properties empty. Counting the empty ones would inflate
        // count() and let the minimum checks pass with nothing read.
        if (text.isEmpty())
            return;
        ++m_count;
        if (macOSWords().match(text).hasMatch())
            m_offending.append(where + QStringLiteral(": ") + text);
    }

    // An action whose tooltip was never set returns one made from its text, so an action with just
    // a text already adds two to the count. NativeText is the form a menu displays, with symbols
    // on macOS and names such as "Ctrl+S" elsewhere; an action without keys gives an empty string,
    // which add() drops.
    void addAction(const QString &where, const QAction *action)
    {
        add(where + QStringLiteral(" action"), action->text());
        add(where + QStringLiteral(" action tooltip"), action->toolTip());
        add(where + QStringLiteral(" action status tip"), action->statusTip());
        add(where + QStringLiteral(" action keys"),
            action->shortcut().toString(QKeySequence::NativeText));
    }

    // Every hint and text of the widget and everything in it, shown or not.
    void addWidget(const QString &where, QWidget *root)
    {
        QList<QWidget *> widgets = root->findChildren<QWidget *>();
        // findChildren returns descendants at any depth but not the root, whose own title and
        // hints would otherwise go unread.
        widgets.prepend(root);
        for (QWidget *widget : std::as_const(widgets)) {
            // The object name, or the class name where there is none, tells which widget to look
            // at: an offender reads like "print sheet QPushButton tooltip: ...".
            const QString name = where + QLatin1Char(' ')
                + (widget->objectName().isEmpty()
                       ? QString::fromLatin1(widget->metaObject()->className())
                       : widget->objectName());
            add(name + QStringLiteral(" tooltip"), widget->toolTip());
            add(name + QStringLiteral(" status tip"), widget->statusTip());
            add(name + QStringLiteral(" accessible name"), widget->accessibleName());
            add(name + QStringLiteral(" window title"), widget->windowTitle());
            if (auto *button = qobject_cast<QAbstractButton *>(widget))
                add(name + QStringLiteral(" text"), button->text());
            if (auto *label = qobject_cast<QLabel *>(widget))
                add(name + QStringLiteral(" text"), label->text());
            if (auto *field = qobject_cast<QLineEdit *>(widget))
                add(name + QStringLiteral(" placeholder"), field->placeholderText());
        }
        // Actions are found by parentage. One that is only displayed under root, but owned by an
        // object outside it, is not reached here.
        const QList<QAction *> actions = root->findChildren<QAction *>();
        for (const QAction *action : actions)
            addAction(where, action);
    }

    void addAlerts(const QString &where, const QList<SeenMessageBox> &seen)
    {
        for (const SeenMessageBox &box : seen) {
            add(where + QStringLiteral(" title"), box.windowTitle);
            add(where + QStringLiteral(" text"), box.text);
            add(where + QStringLiteral(" message"), box.informativeText);
            // The keys of the map are the button labels; the values are not needed.
            for (auto it = box.buttons.cbegin(); it != box.buttons.cend(); ++it)
                add(where + QStringLiteral(" button"), it.key());
        }
    }

    int count() const { return m_count; }
    QStringList offending() const { return m_offending; }

private:
    int m_count = 0;
    QStringList m_offending;
};

} // namespace

class tst_ShellTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init before each test function, and a skip here keeps that function's body
    // from running.
    void init()
    {
#ifdef Q_OS_MACOS
        QSKIP("macOS keeps the macOS names and key symbols");
#endif
    }

    void mainWindowAndItsMenus()
    {
        ShellFixture f;
        f.show();
        // The sample show has jump buttons (with their keys) and every show control.
        f.content().document()->openSampleShowOnFirstLaunch();
        // Without a loaded stack the sweep would read a window that lacks the cue controls.
        QVERIFY(!f.hub().cueStacks().isEmpty());
        TextCheck check;
        // The menus as the user opens them: each retitles its items when it opens.
        const QList<QAction *> menus = f.window()->menuBar()->actions();
        for (QAction *entry : menus) {
            QMenu *menu = entry->menu();
            if (!menu)
                continue;
            // popup returns at once, where exec would block until the menu closed. The items are
            // fetched only after the menu is up, so the check sees the titles set on opening.
            menu->popup(f.window()->mapToGlobal(QPoint(10, 10)));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            const QList<QAction *> items = menu->actions();
            // Takes the menu's direct items. A submenu counts by its entry and is not opened here.
            for (const QAction *item : items)
                check.addAction(entry->text(), item);
            menu->close();
        }
        check.addWidget(QStringLiteral("main window"), f.window());
        QVERIFY(check.count() > 100);
        QVERIFY2(check.offending().isEmpty(), qPrintable(check.offending().join(u'\n')));
    }

    // Brings up the playlist editor, the find sheet and the restore sheet in turn, each dismissed
    // before the next is requested, and checks them all with one TextCheck.
    void sheets()
    {
        ShellFixture f;
        f.show();
        TextCheck check;

        f.content().setShowPlaylistEditor(true);
        QPointer<PlaylistEditorView> editor = f.content().sheets()->playlistEditor();
        QVERIFY(editor);
        check.addWidget(QStringLiteral("playlist editor"), editor);
        f.content().setShowPlaylistEditor(false);

        f.loadStack(2);
        NotificationCenter::defaultCenter().post(AppCommandNames::showFindReplace);
        // Read straight after the post, so the command's handler must have created the sheet by
        // the time post returns.
        QPointer<FindReplaceView> find = f.content().sheets()->findReplaceSheet();
        QVERIFY(find);
        check.addWidget(QStringLiteral("find and replace"), find);
        QTest::keyClick(find, Qt::Key_Escape);
        // The QPointer turns null when the sheet is deleted, which may take further turns of the
        // event loop. The next command waits for that.
        QTRY_VERIFY(!find);

        // An untitled document: the restore sheet shows its empty state and where to look.
        NotificationCenter::defaultCenter().post(AppCommandNames::restoreFromBackup);
        QPointer<RestoreFromBackupView> restore = f.window()->findChild<RestoreFromBackupView *>();
        QVERIFY(restore);
        // The empty state may arrive after the sheet itself, so its label is polled for before the
        // texts are read.
        QTRY_VERIFY(restore->findChild<QLabel *>(QStringLiteral("emptyMessage")));
        check.addWidget(QStringLiteral("restore sheet"), restore);
        // The message for no document is also checked straight from its source, apart from what
        // the label holds.
        check.add(QStringLiteral("restore sheet empty message"),
                  RestoreFromBackupView::emptyMessage(std::nullopt));
        QVERIFY(restore->findChildren<QLabel *>().size() > 5);
        restore->reject();

        QVERIFY2(check.offending().isEmpty(), qPrintable(check.offending().join(u'\n')));
    }

    // The windows and sheets of the settings, printing, CSV export and the Show View, with
    // every pane and menu they hold.
    void settingsPrintCSVAndShowView()
    {
        ShellFixture f;
        f.show();
        f.content().document()->openSampleShowOnFirstLaunch();
        TextCheck check;

        QWidget *settings = f.app->settingsWindow();
        QVERIFY(settings);
        // Nothing here has to show the window or switch its panes: the walk takes in hidden
        // widgets as well.
        check.addWidget(QStringLiteral("settings window"), settings);

        f.content().setShowPrintSheet(true);
        QPointer<PrintSettingsView> print = f.content().sheets()->printSheet();
        QVERIFY(print);
        check.addWidget(QStringLiteral("print sheet"), print);
        f.content().setShowPrintSheet(false);
        // Waits for the sheet's deletion, so the CSV sheet opens over a window that no longer
        // holds this one.
        QTRY_VERIFY(!print);

        f.content().setShowCSVExportSheet(true);
        QPointer<CSVExportSheetInline> csv = f.content().sheets()->csvExportSheet();
        QVERIFY(csv);
        check.addWidget(QStringLiteral("CSV export sheet"), csv);
        f.content().setShowCSVExportSheet(false);
        QTRY_VERIFY(!csv);

        QTest::keyClick(f.window(), Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
        ShowView *showView = f.app->showViewWindow().window();
        QVERIFY(showView);
        check.addWidget(QStringLiteral("Show View"), showView);
        showView->window()->close();

        QVERIFY(check.count() > 50);
        QVERIFY2(check.offending().isEmpty(), qPrintable(check.offending().join(u'\n')));
    }

    // Opens the console through its menu item, as a user would, then checks the window that
    // appears.
    void debugConsole()
    {
        ShellFixture f;
        f.show();
        QAction *open = nullptr;
        const QList<QAction *> menus = f.window()->menuBar()->actions();
        for (QAction *entry : menus) {
            // Both titles are compared exactly, so a renamed entry, or one with a mnemonic such as
            // "&Window", leaves open null and the test stops before the trigger.
            if (entry->menu() && entry->text() == QStringLiteral("Window")) {
                const QList<QAction *> items = entry->menu()->actions();
                for (QAction *item : items) {
                    if (item->text() == QStringLiteral("Debug Console"))
                        open = item;
                }
            }
        }
        QVERIFY(open);
        open->trigger();
        QTRY_VERIFY(DebugWindow::shared().window());
        DebugWindowView *console = DebugWindow::shared().window();
        TextCheck check;
        check.addWidget(QStringLiteral("debug console"), console);
        QVERIFY(check.count() > 10);
        QVERIFY2(check.offending().isEmpty(), qPrintable(check.offending().join(u'\n')));
        // The console is reached through a shared object and not through the fixture, so the test
        // closes it itself.
        console->close();
    }

    // Each alert follows one pattern: arm the answer, raise the flag, wait until seen has grown by
    // one, then wait until the flag is down again. The list is kept across all four alerts, so the
    // expected sizes run 1, 2, 3, 4.
    void alerts()
    {
        ShellFixture f;
        f.show();
        DocumentController &document = *f.content().document();
        TextCheck check;
        QList<SeenMessageBox> seen;

        document.setLastSavedURL(f.dir.filePath(QStringLiteral("Show.cuestack")));
        // Armed before the flag is raised, because the box needs its answer ready when it appears.
        answerNextMessageBox(QStringLiteral("Cancel"), &seen);
        document.setShowConflictAlert(true);
        QTRY_COMPARE(seen.size(), 1);
        QTRY_VERIFY(!document.showConflictAlert());

        // The test never creates the folder "gone", so the path names a file that does not exist.
        document.setPendingConflictURL(f.dir.filePath(QStringLiteral("gone/Show.cuestack")));
        answerNextMessageBox(QStringLiteral("Continue Without a File"), &seen);
        document.setShowMissingFileAlert(true);
        QTRY_COMPARE(seen.size(), 2);
        QTRY_VERIFY(!document.showMissingFileAlert());

        document.setBackupWarningDetail(QStringLiteral("Library: disk full"));
        answerNextMessageBox(QStringLiteral("OK"), &seen);
        document.setShowBackupWarning(true);
        QTRY_COMPARE(seen.size(), 3);
        QTRY_VERIFY(!document.showBackupWarning());

        // Opening a file that is no show file.
        const QString notAShow = f.dir.filePath(QStringLiteral("notes.cuestack"));
        QFile file(notAShow);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a show");
        // Closing flushes the ten bytes to disk before openURL reads the file.
        file.close();
        answerNextMessageBox(QStringLiteral("OK"), &seen);
        document.openURL(notAShow);
        QTRY_COMPARE(seen.size(), 4);
        // Index 3 is the fourth box; its text proves that the failed open raised it and not some
        // other alert.
        QCOMPARE(seen.at(3).text, QStringLiteral("Error Opening File"));
        check.addAlerts(QStringLiteral("alert"), seen);

        // The messages of the save and backup errors those alerts show.
        using StoreKind = DocumentStore::DocumentStoreError::Kind;
        // The kinds are listed by hand, so a new one is covered only once it is added here. The
        // underlying text "x" matches nothing in the pattern, which means a hit comes from the
        // description's own wording.
        for (StoreKind kind :
             {StoreKind::backupFailed, StoreKind::verificationFailed, StoreKind::writeFailed,
              StoreKind::readFailed, StoreKind::decodeFailed, StoreKind::encodeFailed,
              StoreKind::appSupportUnavailable, StoreKind::fileSystemFailed}) {
            DocumentStore::DocumentStoreError error;
            error.kind = kind;
            error.underlying = QStringLiteral("x");
            check.add(QStringLiteral("store error"), error.description());
        }
        using BackupKind = BackupManager::BackupError::Kind;
        for (BackupKind kind :
             {BackupKind::writeFailed, BackupKind::verifyFailed, BackupKind::collision,
              BackupKind::empty, BackupKind::appSupportUnavailable, BackupKind::noMainFile}) {
            BackupManager::BackupError error;
            error.kind = kind;
            error.tier = BackupManager::libraryTierName;
            error.underlying = QStringLiteral("x");
            check.add(QStringLiteral("backup error"), error.description());
        }
        // The third label is a prefix completed with a folder name, here "Show". Each snapshot
        // gets nothing but its label, so both location texts are read with the other fields at
        // their defaults.
        for (const QString &tier :
             {BackupManager::libraryTierLabel, BackupManager::olderLibraryTierLabel,
              BackupManager::librarySubfolderTierPrefix + QStringLiteral("Show")}) {
            BackupManager::Snapshot snapshot;
            snapshot.tierLabel = tier;
            check.add(QStringLiteral("backup tier"), tier);
            check.add(QStringLiteral("backup place"), snapshot.locationLabel());
            check.add(QStringLiteral("backup place"), snapshot.locationDescription());
        }
        QVERIFY2(check.offending().isEmpty(), qPrintable(check.offending().join(u'\n')));
    }
};

QTEST_MAIN(tst_ShellTexts)
#include "tst_ShellTexts.moc"
