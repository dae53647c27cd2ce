/*
 * Drives the complete main window and checks that keys, menus, notifications, alerts and sheets
 * end in the right state. A test acts on the window, the document controller or the content view,
 * then reads the hub, the document or the file panels recorded by the fixture. The first f.show()
 * creates the document controller and the timer engine, so tests that use either must call it
 * before. Alerts are modal and need a queued helper to answer them, and effects that arrive on a
 * later turn of the event loop are awaited with the QTRY macros.
 */
#include "ShellFixture.h"
#include "app/AppCommandNames.h"
#include "app/AppDelegate.h"
#include "app/EditMenuCommands.h"
#include "app/MainWindowCloseInterceptor.h"
#include "app/MainWindowLayout.h"
#include "app/MainWindowSheets.h"
#include "app/TimerServerBox.h"
#include "document/AutoSaveTrigger.h"
#include "document/DocumentController.h"
#include "document/RestoreFromBackupView.h"
#include "editing/CueEditorController.h"
#include "editing/FindReplaceView.h"
#include "editing/PaintedCheckList.h"
#include "model/StackRestoreRequest.h"
#include "platform/NotificationCenter.h"
#include "printing/PrintDialogRunner.h"
#include "printing/PrintSettingsView.h"
#include "stacks/CueRowList.h"
#include "stacks/CueStackDetailView.h"
#include "stacks/CueStackListView.h"
#include "storage/BackupManager.h"
#include "timers/PlaylistEditorView.h"
#include "timers/TopSectionView.h"
#include "timers/engine/AuthoritativeTimerServer.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Looks the button up by its exact visible text and returns the first match. The result is null
// when the window has no top bar or no button has that text, so callers check it before clicking.
QAbstractButton *topBarButton(QWidget *window, const QString &text)
{
    auto *bar = window->findChild<TopSectionView *>();
    if (!bar)
        return nullptr;
    const QList<QAbstractButton *> buttons = bar->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

using Role = QMessageBox::ButtonRole;

class tst_MainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The comparisons are between addresses: view, editor and document controller must share one
    // hub, not hold equal copies. Before the first show there is neither a controller nor a timer
    // box.
    void constructionOrder()
    {
        ShellFixture f;
        ContentView &content = f.content();
        // Hub and editor come with the view; the editor works on that hub.
        QCOMPARE(&content.editor().data(), &content.dataSyncManager());
        QVERIFY(!content.document());
        QVERIFY(!content.timerBox());
        f.show();
        // Installing the state made the controller over the same hub and editor, then the
        // engine, whose ticker runs at once.
        QVERIFY(content.document());
        QCOMPARE(&content.document()->data(), &content.dataSyncManager());
        QCOMPARE(&content.document()->editor(), &content.editor());
        QVERIFY(content.timerBox());
        QVERIFY(content.timerBox()->server().isTickerActive());
        DocumentController *document = content.document();
        TimerServerBox *box = content.timerBox();
        // A second appearance must keep the same objects. New ones would lose the open document
        // and the running timers.
        f.window()->hide();
        f.show();
        QCOMPARE(content.document(), document);
        QCOMPARE(content.timerBox(), box);
    }

    void windowShape()
    {
        ShellFixture f;
        QCOMPARE(f.window()->objectName(), QStringLiteral("main"));
        QCOMPARE(f.window()->windowTitle(), QStringLiteral("Brevant Xeda"));
        f.show();
        QCOMPARE(trackedMainWindow(), f.window());
        QVERIFY(AppDelegate::isMainWindowReady());
        // The document controller titles the window once it is shown.
        QCOMPARE(f.window()->windowTitle(),
                 QStringLiteral("Untitled - Brevant Xeda ") + appVersionString());
        QCOMPARE(f.content().minimumSize(), QSize(1200, 600));
        // The request is below the minimum of 1200 by 600, so the content must keep at least that
        // size.
        f.window()->resize(800, 400);
        QVERIFY(f.content().width() >= 1200);
        QVERIFY(f.content().height() >= 600);
        QCOMPARE(f.app->currentFileName(), QStringLiteral("Untitled"));
    }

    // Covers both directions of the view's bindings to the hub. Without a valid selection the
    // stack getter returns a placeholder, and writing that placeholder back must not add a stack
    // to the hub.
    void selectedStackAndCueBindings()
    {
        ShellFixture f;
        ContentView &content = f.content();
        QCOMPARE(content.selectedStackName(), QStringLiteral("None"));
        CueStack placeholder = content.selectedCueStack();
        QCOMPARE(placeholder.name, QStringLiteral("Invalid"));
        placeholder.name = QStringLiteral("Edited");
        content.setSelectedCueStack(placeholder);
        QVERIFY(f.hub().cueStacks().isEmpty());

        f.loadStack(3);
        QCOMPARE(content.selectedStackName(), QStringLiteral("Main"));
        f.hub().setSelectedCueStackIndex(1); // one past the end
        QCOMPARE(content.selectedStackName(), QStringLiteral("None"));
        f.hub().setSelectedCueStackIndex(0);
        // The getter gives a copy, so the new name reaches the hub only through
        // setSelectedCueStack().
        CueStack stack = content.selectedCueStack();
        stack.name = QStringLiteral("Renamed");
        content.setSelectedCueStack(stack);
        QCOMPARE(f.hub().cueStacks().at(0).name, QStringLiteral("Renamed"));

        // No selection is nullopt in the view and -1 in the hub; the binding translates between
        // the two.
        QCOMPARE(content.selectedCueIndex(), std::nullopt);
        content.setSelectedCueIndex(0);
        QCOMPARE(f.hub().selectedCueIndex(), 0);
        content.setSelectedCueIndex(std::nullopt);
        QCOMPARE(f.hub().selectedCueIndex(), -1);
    }

    // No answer is queued here, because a document without changes closes without a question.
    // Approval is observed as a signal.
    void closingCleanDocumentQuits()
    {
        ShellFixture f;
        f.show();
        QSignalSpy approved(&f.app->appDelegate(), &AppDelegate::terminationApproved);
        f.window()->close();
        QTRY_COMPARE(approved.count(), 1);
    }

    void closingDirtyUntitledAsks_data()
    {
        // Each row gives the button to press, whether the quit is then approved, and how many save
        // panels must have opened. An untitled document has no file to write to, so Save… needs a
        // panel, and cancelling that panel cancels the quit too.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("quits");
        QTest::addColumn<int>("savePanels");
        QTest::newRow("Cancel keeps running") << "Cancel" << false << 0;
        QTest::newRow("Don't Save quits") << "Don't Save" << true << 0;
        QTest::newRow("Save… with the panel cancelled keeps running") << "Save…" << false << 1;
    }

    void closingDirtyUntitledAsks()
    {
        QFETCH(QString, answer);
        QFETCH(bool, quits);
        QFETCH(int, savePanels);
        ShellFixture f;
        f.show();
        f.loadStack(2);
        f.content().document()->setDirty(true);
        QSignalSpy approved(&f.app->appDelegate(), &AppDelegate::terminationApproved);
        QList<SeenMessageBox> asked;
        // Queued before close(), since the question is modal and waits for an answer.
        answerNextMessageBox(answer, &asked);
        f.window()->close();
        QTRY_COMPARE(asked.size(), 1);
        QCOMPARE(asked.at(0).text,
                 QStringLiteral("Do you want to save the changes to “Untitled”?"));
        // The answer is worked through after the box has closed. Only when the termination is no
        // longer pending does an approval count of 0 prove that the quit was refused.
        QTRY_VERIFY(!f.app->appDelegate().isTerminationPending());
        QCOMPARE(approved.count(), quits ? 1 : 0);
        QCOMPARE(f.panels.savePanels.size(), savePanels);
        // The window stays visible in all three rows, the approved quit included: close() starts
        // the question and does not hide the window by itself.
        QCOMPARE(f.window()->isVisible(), true);
    }

    // Ctrl+Q must ask the same question as closing the window. After Cancel, neither the pending
    // nor the terminating state may remain.
    void quitMenuRunsTheSameProtocol()
    {
        ShellFixture f;
        f.show();
        QCOMPARE(f.app->quitAction()->menuRole(), QAction::QuitRole);
        f.content().document()->setDirty(true);
        QList<SeenMessageBox> asked;
        answerNextMessageBox(QStringLiteral("Cancel"), &asked);
        QTest::keyClick(f.window(), Qt::Key_Q, Qt::ControlModifier);
        QTRY_COMPARE(asked.size(), 1);
        QTRY_VERIFY(!f.app->appDelegate().isTerminationPending());
        QVERIFY(!f.app->appDelegate().isTerminating());
    }

    // --- Document alerts

    void conflictAlert_data()
    {
        QTest::addColumn<QString>("pending");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("name");
        QTest::newRow("pending conflict file") << "Show.cuestack"
                                               << ""
                                               << "Show.cuestack";
        QTest::newRow("falls back to the saved file") << ""
                                                      << "Other.json"
                                                      << "Other.json";
        QTest::newRow("no file: the display name") << ""
                                                   << ""
                                                   << "Untitled";
    }

    // Each data row goes through the alert twice: once to show the file, once to cancel. The name
    // in the text comes from the pending conflict file, then the saved file, then the display
    // name.
    void conflictAlert()
    {
        QFETCH(QString, pending);
        QFETCH(QString, saved);
        QFETCH(QString, name);
        ShellFixture f;
        f.show();
        DocumentController &document = *f.content().document();
        const QString folder = f.dir.filePath(QStringLiteral("shows"));
        if (!pending.isEmpty())
            document.setPendingConflictURL(folder + QLatin1Char('/') + pending);
        if (!saved.isEmpty())
            document.setLastSavedURL(folder + QLatin1Char('/') + saved);

        // "Show in File Manager" opens the folder of the file and brings the alert back; Cancel
        // then only lowers the flag.
        QList<SeenMessageBox> seen;
        answerNextMessageBox(QStringLiteral("Show in File Manager"), &seen);
        document.setShowConflictAlert(true);
        QTRY_COMPARE(seen.size(), 1);
        // The helper answers one box only, so the second appearance needs its own. Both add to the
        // same list, and a size of 2 proves that the alert came back.
        answerNextMessageBox(QStringLiteral("Cancel"), &seen);
        QTRY_COMPARE(seen.size(), 2);
        QTRY_VERIFY(!document.showConflictAlert());

        for (const SeenMessageBox &box : std::as_const(seen)) {
            QCOMPARE(box.windowTitle, QStringLiteral("This file changed outside of Brevant"));
            QCOMPARE(box.text, QStringLiteral("This file changed outside of Brevant"));
            QCOMPARE(box.informativeText,
                     name
                         + QStringLiteral(
                             " was modified by another program since you last saved. Reloading "
                             "replaces your unsaved edits with the on-disk version. Keeping your "
                             "version overwrites the on-disk version (a backup is kept in "
                             "~/.local/share)."));
            // Compared as a map from text to role: a button with the wrong role fails, while the
            // order on screen is not checked.
            const QMap<QString, Role> buttons {{"Reload from Disk", Role::DestructiveRole},
                                               {"Keep My Version", Role::ActionRole},
                                               {"Show in File Manager", Role::ActionRole},
                                               {"Cancel", Role::RejectRole}};
            QCOMPARE(box.buttons, buttons);
        }
        // The file itself is shown, selected in its folder.
        const QString shown = folder + QLatin1Char('/') + (pending.isEmpty() ? saved : pending);
        QCOMPARE(f.panels.revealedFiles,
                 pending.isEmpty() && saved.isEmpty() ? QStringList() : QStringList {shown});
        QVERIFY(f.panels.openedFolders.isEmpty());
        // Cancel lowers the flag but does not settle the conflict, so a pending URL that was set
        // is still there.
        QCOMPARE(document.pendingConflictURL().has_value(), !pending.isEmpty());
        // Gives a third alert the time to appear if the flag were raised again by mistake.
        QTest::qWait(20);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Tries the two buttons that lead to a file panel, one after the other. Save As… must open a
    // save panel with its own prompt, Locate File… an open panel.
    void missingFileAlert()
    {
        ShellFixture f;
        f.show();
        DocumentController &document = *f.content().document();
        const QString path = f.dir.filePath(QStringLiteral("gone/Show.cuestack"));
        document.setPendingConflictURL(path);
        QList<SeenMessageBox> seen;
        answerNextMessageBox(QStringLiteral("Save As…"), &seen);
        document.setShowMissingFileAlert(true);
        QTRY_COMPARE(f.panels.savePanels.size(), 1);
        QCOMPARE(f.panels.savePanels.at(0),
                 QStringLiteral("Choose a location to save your cue stack."));
        // The choice lowers the flag, which lets the second half raise the same alert afresh.
        QVERIFY(!document.showMissingFileAlert());
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.at(0).text, QStringLiteral("Couldn't find your file"));
        QCOMPARE(seen.at(0).informativeText,
                 QStringLiteral("Show.cuestack couldn't be located at ") + path
                     + QStringLiteral(". It may have been moved, renamed, or deleted in the "
                                      "file manager or another app."));
        const QMap<QString, Role> buttons {{"Locate File…", Role::ActionRole},
                                           {"Save As…", Role::ActionRole},
                                           {"Continue Without a File", Role::RejectRole}};
        QCOMPARE(seen.at(0).buttons, buttons);

        answerNextMessageBox(QStringLiteral("Locate File…"));
        document.setShowMissingFileAlert(true);
        QTRY_COMPARE(f.panels.openPanels, 1);
    }

    // With neither a pending nor a saved file, the alert falls back to the display name and to
    // "(unknown)" for the place, so the sentence still reads whole.
    void missingFileAlertWithoutLocation()
    {
        ShellFixture f;
        f.show();
        DocumentController &document = *f.content().document();
        QList<SeenMessageBox> seen;
        answerNextMessageBox(QStringLiteral("Continue Without a File"), &seen);
        document.setShowMissingFileAlert(true);
        QTRY_COMPARE(seen.size(), 1);
        QCOMPARE(seen.at(0).informativeText,
                 QStringLiteral("Untitled couldn't be located at (unknown). It may have been "
                                "moved, renamed, or deleted in the file manager or another app."));
        QTRY_VERIFY(!document.showMissingFileAlert());
    }

    // The closing sentence only promises a remaining backup when one was written.
    void backupWarning_data()
    {
        // One entry per backup destination, true when its copy was written.
        QTest::addColumn<QList<bool>>("tiers");
        QTest::addColumn<QString>("closing");
        QTest::newRow("one of two failed")
            << QList<bool> {true, false}
            << "\n\nYour data is still protected by the remaining backup.";
        QTest::newRow("every destination failed")
            << QList<bool> {false, false} << "\n\nNo backup copy was written.";
    }

    void backupWarning()
    {
        QFETCH(QList<bool>, tiers);
        QFETCH(QString, closing);
        ShellFixture f;
        f.show();
        DocumentController &document = *f.content().document();
        BackupManager::Report report;
        // The counts are filled in by hand and must agree with the tiers. For {true, false} the
        // total is 2 and the written count 1; for {false, false} the written count is 0, which
        // calls for the other closing sentence.
        report.totalCount = tiers.size();
        for (bool succeeded : tiers) {
            BackupManager::TierResult tier;
            tier.tier
                = succeeded ? QStringLiteral("Application Support") : QStringLiteral("Library");
            tier.succeeded = succeeded;
            report.writtenCount += succeeded ? 1 : 0;
            report.tiers.append(tier);
        }
        document.setLatestBackupReport(report);
        // The tags and the line break must come out unchanged in the alert.
        const QString detail = QStringLiteral("Library: disk full\n<b>Second</b> line");
        document.setBackupWarningDetail(detail);
        QList<SeenMessageBox> seen;
        answerNextMessageBox(QStringLiteral("OK"), &seen);
        // Raised last, because the alert's text is made from the report and the detail set above.
        document.setShowBackupWarning(true);
        QTRY_COMPARE(seen.size(), 1);
        QCOMPARE(seen.at(0).text, QStringLiteral("Some backup destinations were unavailable"));
        QCOMPARE(seen.at(0).informativeText,
                 QStringLiteral("Your file saved successfully, but one or both backup copies "
                                "reported an error:\n\n")
                     + detail + closing);
        // Shown as typed, never as markup.
        QCOMPARE(seen.at(0).informativeFormat, Qt::PlainText);
        const QMap<QString, Role> buttons {{"OK", Role::ActionRole},
                                           {"Show in File Manager", Role::ActionRole}};
        QCOMPARE(seen.at(0).buttons, buttons);
        QTRY_VERIFY(!document.showBackupWarning());
        QVERIFY(f.panels.openedFolders.isEmpty());
    }

    // Return takes the alert's default answer, never a destructive one; Escape its cancel.
    void returnAndEscapeInEveryAlert_data()
    {
        QTest::addColumn<QString>("alert");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("chosen");
        // Kept as plain ints because a test data value must have exactly the type of its column,
        // and Qt::Key is a type of its own.
        const int ret = Qt::Key_Return;
        const int esc = Qt::Key_Escape;
        QTest::newRow("conflict, Return") << "conflict" << ret << "Cancel";
        QTest::newRow("conflict, Escape") << "conflict" << esc << "Cancel";
        QTest::newRow("missing file, Return") << "missing" << ret << "Continue Without a File";
        QTest::newRow("missing file, Escape") << "missing" << esc << "Continue Without a File";
        QTest::newRow("backup warning, Return") << "backup" << ret << "OK";
        QTest::newRow("backup warning, Escape") << "backup" << esc << "OK";
        QTest::newRow("quit, Return") << "quit" << ret << "Save…";
        QTest::newRow("quit, Escape") << "quit" << esc << "Cancel";
        QTest::newRow("stack deletion, Return") << "delete stack" << ret << "Cancel";
        QTest::newRow("stack deletion, Escape") << "delete stack" << esc << "Cancel";
        QTest::newRow("stack version, Return") << "stack version" << ret << "Restore";
        QTest::newRow("stack version, Escape") << "stack version" << esc << "Cancel";
        QTest::newRow("open error, Return") << "open error" << ret << "OK";
        QTest::newRow("open error, Escape") << "open error" << esc << "OK";
    }

    // Raises the alert named by the row through its usual trigger, presses one real key in it and
    // checks which button that key chose.
    void returnAndEscapeInEveryAlert()
    {
        QFETCH(QString, alert);
        QFETCH(int, key);
        QFETCH(QString, chosen);
        ShellFixture f;
        f.show();
        f.loadStack(2);
        DocumentController &document = *f.content().document();
        QString clicked;
        // Queued before the alert is raised, since a modal box could keep the code below from
        // going on.
        pressInNextMessageBox(key, &clicked);
        if (alert == QLatin1String("conflict")) {
            document.setShowConflictAlert(true);
        } else if (alert == QLatin1String("missing")) {
            document.setShowMissingFileAlert(true);
        } else if (alert == QLatin1String("backup")) {
            document.setShowBackupWarning(true);
        } else if (alert == QLatin1String("quit")) {
            document.setDirty(true);
            f.window()->close();
        } else if (alert == QLatin1String("delete stack")) {
            // The copy needs a new id to be a stack of its own. With two stacks present, a
            // deletion that went ahead would show as a size of 1.
            QList<CueStack> stacks = f.hub().cueStacks();
            stacks.append(stacks.at(0));
            stacks.last().id = QUuid::createUuid();
            f.hub().setCueStacks(stacks);
            f.content().mainWindowLayout()->sidebar()->requestDelete(0);
        } else if (alert == QLatin1String("stack version")) {
            const CueStack stack = f.hub().cueStacks().at(0);
            // The version id is freshly generated and belongs to no stored version, so the row for
            // Return tests the choice of Restore without putting older cues in place.
            f.content().setPendingRestore(StackRestoreRequest {
                stack.id, stack.name, QUuid::createUuid(), QStringLiteral("Before import"),
                QDateTime::currentDateTime()});
        } else {
            document.showOpenError(QStringLiteral("The file is not a show."));
        }
        QTRY_COMPARE(clicked, chosen);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // The answer ran: nothing destructive happened to the stacks.
        QCOMPARE(f.hub().cueStacks().size(), alert == QLatin1String("delete stack") ? 2 : 1);
    }

    // The command is posted twice on purpose. The second post finds the flag already up, so it
    // must neither signal a change nor put a second sheet on the window.
    void restoreFromBackupCommandRaisesTheSheetFlag()
    {
        ShellFixture f;
        f.show();
        QSignalSpy raised(&f.content(), &ContentView::showRestoreSheetChanged);
        NotificationCenter::defaultCenter().post(AppCommandNames::restoreFromBackup);
        NotificationCenter::defaultCenter().post(AppCommandNames::restoreFromBackup);
        QVERIFY(f.content().showRestoreSheet());
        QCOMPARE(raised.count(), 1);
        // One sheet, on the main window, about the open document.
        const QList<RestoreFromBackupView *> sheets
            = f.window()->findChildren<RestoreFromBackupView *>();
        QCOMPARE(sheets.size(), 1);
        // A QPointer turns null when its object is deleted. Waiting for that, here and in the
        // other sheet tests, proves that the sheet is destroyed and not merely hidden.
        QPointer<RestoreFromBackupView> sheet = sheets.at(0);
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        QCOMPARE(sheet->mainFileURL(), f.content().document()->lastSavedURL());
        // Cancelling lowers the flag and closes the sheet.
        sheet->reject();
        QVERIFY(!f.content().showRestoreSheet());
        QTRY_VERIFY(!sheet);
    }

    // "Reveal in File Manager" in the sheet selects the backup file, not just its folder.
    void restoreSheetRevealsTheBackupFile()
    {
        ShellFixture f;
        f.show();
        // The backup is placed in the user's data folder, one of the places the sheet searches.
        // Its name, Show.backup.cuestack, matches the document name Show.cuestack set below.
        const QString library
            = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral("/Brevant/Backups");
        QVERIFY(QDir().mkpath(library));
        const QString backup = library + QStringLiteral("/Show.backup.cuestack");
        QFile file(backup);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{}");
        file.close();
        f.content().document()->setLastSavedURL(f.dir.filePath(QStringLiteral("Show.cuestack")));
        f.content().setShowRestoreSheet(true);
        QPointer<RestoreFromBackupView> sheet = f.window()->findChild<RestoreFromBackupView *>();
        QVERIFY(sheet);
        // Loading may go on after the sheet has opened, so the selection is read only once it has
        // ended. This wait has a longer limit than the default of QTRY_VERIFY.
        QTRY_VERIFY_WITH_TIMEOUT(!sheet->isLoading(), 10000);
        // Nothing was clicked so far: the sheet selects a backup by itself, and here that must be
        // the file just written.
        QVERIFY(sheet->selected());
        QCOMPARE(sheet->selected()->url, backup);
        QPushButton *reveal = nullptr;
        for (QPushButton *button : sheet->findChildren<QPushButton *>()) {
            if (button->text() == QLatin1String("Reveal in File Manager"))
                reveal = button;
        }
        QVERIFY(reveal);
        QTest::mouseClick(reveal, Qt::LeftButton);
        QCOMPARE(f.panels.revealedFiles, QStringList {backup});
        QVERIFY(f.panels.openedFolders.isEmpty());
        sheet->reject();
        QTRY_VERIFY(!sheet);
    }

    // --- Lifecycle

    void autoSaveTrigger()
    {
        ShellFixture f;
        f.show();
        auto *trigger = f.content().findChild<AutoSaveTrigger *>();
        QVERIFY(trigger);
        QCOMPARE(trigger->interval(), 30'000);
        f.loadStack(1);
        DocumentController &document = *f.content().document();
        document.setDirty(true);
        // Posted by hand, so the save is tested without waiting for the trigger's interval to run
        // out.
        NotificationCenter::defaultCenter().post(QStringLiteral("autoSaveRequested"));
        // An untitled document goes to its recovery file.
        QTRY_VERIFY(document.lastRecoveryURL().has_value());
        QVERIFY(QFile::exists(*document.lastRecoveryURL()));
    }

    void playlistNotificationsReachTheHub_data()
    {
        // The playlist starts at index 0, so an expected 0 means that the index ends where it
        // began.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariantMap>("userInfo");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("advanced") << "PlaylistAdvanced" << QVariantMap {{"newIndex", 2}}
                                  << qint64(2);
        QTest::newRow("index changed")
            << "PlaylistIndexChanged" << QVariantMap {{"newIndex", 1}} << qint64(1);
        QTest::newRow("no user info") << "PlaylistAdvanced" << QVariantMap {} << qint64(0);
        // The index must be a number; text is not converted, even when it reads as a valid index.
        QTest::newRow("text index ignored")
            << "PlaylistAdvanced" << QVariantMap {{"newIndex", QStringLiteral("2")}} << qint64(0);
        // Three entries allow the indices 0 to 2. An index of 7 is ignored, not cut down to the
        // last entry.
        QTest::newRow("out of range left alone")
            << "PlaylistAdvanced" << QVariantMap {{"newIndex", 7}} << qint64(0);
    }

    void playlistNotificationsReachTheHub()
    {
        QFETCH(QString, name);
        QFETCH(QVariantMap, userInfo);
        QFETCH(qint64, expected);
        ShellFixture f;
        f.show();
        CountdownPlaylist playlist;
        for (const char *time : {"09:00:00", "10:00:00", "11:00:00"})
            playlist.entries.append(
                PlaylistEntry {QUuid::createUuid(), QString::fromLatin1(time), {}});
        playlist.currentIndex = 0;
        f.hub().setCountdownPlaylist(playlist);
        NotificationCenter::defaultCenter().post(name, {}, userInfo);
        // A fixed wait, because the rows that expect 0 would satisfy a polling check before the
        // notification had any chance to act.
        QTest::qWait(20);
        QCOMPARE(f.hub().countdownPlaylist().currentIndex, std::optional<qint64>(expected));
        // The engine follows every change of the document's playlist.
        QCOMPARE(f.content().timerBox()->server().playlistState(), f.hub().countdownPlaylist());
    }

    void playlistCompletedActivatesThePlaylist()
    {
        ShellFixture f;
        f.show();
        CountdownPlaylist playlist;
        playlist.entries.append(
            PlaylistEntry {QUuid::createUuid(), QStringLiteral("10:00:00"), {}});
        // Starts inactive so that the change can be seen. The test sets no current index either;
        // the completed notification has to bring the playlist to entry 0.
        playlist.isActive = false;
        f.hub().setCountdownPlaylist(playlist);
        NotificationCenter::defaultCenter().post(QStringLiteral("PlaylistCompleted"));
        QTRY_VERIFY(f.hub().countdownPlaylist().isActive);
        QCOMPARE(f.hub().countdownPlaylist().currentIndex, std::optional<qint64>(0));
    }

    void selectingAnotherStackClearsTheCueSelection()
    {
        ShellFixture f;
        f.show();
        f.loadStack(3);
        QList<CueStack> stacks = f.hub().cueStacks();
        // The second stack has the same cues under a new id. The selected indices 0 and 1 would
        // therefore be valid in it too, and only an explicit clearing leaves the selection empty.
        CueStack second = stacks.at(0);
        second.id = QUuid::createUuid();
        second.name = QStringLiteral("Second");
        stacks.append(second);
        f.hub().setCueStacks(stacks);
        f.content().editor().setSelectedCueIndices({0, 1});
        f.content().editor().setMultiSelectMode(true);
        // Emptied so that the comparison at the end can succeed only if changing the stack copies
        // the rules from the settings again.
        f.hub().setHighlightColors({});
        f.hub().setSelectedCueStackIndex(1);
        QVERIFY(f.content().editor().selectedCueIndices().isEmpty());
        QVERIFY(!f.content().editor().isMultiSelectMode());
        // The settings' highlight rules came back into the document at once.
        QCOMPARE(f.hub().highlightColors(), f.app->settingsManager().settings().highlightColors);
    }

    // --- Sheets

    void playlistEditorFollowsItsFlag()
    {
        ShellFixture f;
        f.show();
        QAbstractButton *playlist = topBarButton(f.window(), QStringLiteral("Playlist"));
        QVERIFY(playlist);
        QTest::mouseClick(playlist, Qt::LeftButton);
        QVERIFY(f.content().showPlaylistEditor());
        QPointer<PlaylistEditorView> editor = f.content().sheets()->playlistEditor();
        QVERIFY(editor);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->parentWidget(), f.window());
        QCOMPARE(editor->windowModality(), Qt::WindowModal);
        // Closing the sheet lowers the flag and the sheet goes away.
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(!f.content().showPlaylistEditor());
        QTRY_VERIFY(!editor);

        // The shortcut's id presents a fresh sheet; lowering the flag closes it.
        NotificationCenter::defaultCenter().post(AppCommandNames::showCommand,
                                                 QStringLiteral("countdownPlaylist"));
        QPointer<PlaylistEditorView> second = f.content().sheets()->playlistEditor();
        QVERIFY(second);
        QVERIFY(second->isVisible());
        f.content().setShowPlaylistEditor(false);
        QTRY_VERIFY(!second);
        // Counts the children of the window as well, so that no editor from either round is left
        // behind unseen.
        QCOMPARE(f.window()->findChildren<PlaylistEditorView *>().size(), 0);
    }

    void playlistEditorSaveReachesHubAndEngine()
    {
        ShellFixture f;
        f.show();
        f.content().setShowPlaylistEditor(true);
        PlaylistEditorView *editor = f.content().sheets()->playlistEditor();
        QVERIFY(editor);
        // Searched without a name, so this relies on the loop option being the first checkbox
        // found in the editor.
        auto *loop = editor->findChild<QCheckBox *>();
        QVERIFY(loop);
        // The old value is read first and its opposite expected later, which keeps the test
        // independent of the default.
        const bool looped = f.hub().countdownPlaylist().loopPlaylist;
        loop->click();
        editor->save();
        QVERIFY(!f.content().showPlaylistEditor());
        // Saving also closes the sheet, and the keyboard has to return to the cue table.
        QTRY_COMPARE(QApplication::focusWidget(),
                     f.content().mainWindowLayout()->cueTable()->rowList());
        QCOMPARE(f.hub().countdownPlaylist().loopPlaylist, !looped);
        // The hub has the new value as soon as save() returns, while the engine is allowed to
        // follow a little later.
        QTRY_COMPARE(f.content().timerBox()->server().playlistState().loopPlaylist, !looped);
    }

    void findReplaceSheetFollowsItsFlag()
    {
        ShellFixture f;
        f.show();
        f.loadStack(2);
        NotificationCenter::defaultCenter().post(AppCommandNames::showFindReplace);
        // The sheet exists as soon as the post returns, so its pointer can be taken without
        // waiting.
        QPointer<FindReplaceView> sheet = f.content().sheets()->findReplaceSheet();
        QVERIFY(sheet);
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        QTest::keyClick(sheet, Qt::Key_Escape);
        QVERIFY(!f.content().showFindReplace());
        QTRY_VERIFY(!sheet);
        // The keys go back to the window's cue table.
        QWidget *table = f.content().mainWindowLayout()->cueTable()->rowList();
        QTRY_COMPARE(QApplication::focusWidget(), table);
        QCOMPARE(QApplication::activeWindow(), f.window());
    }

    // The first keys typed after opening go to the Find field, whichever way it was opened.
    void findReplaceOpensOnItsFindField_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("Ctrl+Alt+F") << false;
        QTest::newRow("Edit menu") << true;
    }

    void findReplaceOpensOnItsFindField()
    {
        QFETCH(bool, fromMenu);
        ShellFixture f;
        f.show();
        f.loadStack(2);
        if (fromMenu) {
            // The menu is opened and clicked for real, not triggered through its action. A popup
            // holds the keyboard while it is open, and the sheet has to get the focus although the
            // menu is just closing.
            QMenu *menu = f.app->editMenuCommands()->menu();
            menu->popup(f.window()->mapToGlobal(QPoint(40, 40)));
            QTRY_VERIFY(menu->isVisible());
            QAction *find = nullptr;
            for (QAction *action : menu->actions()) {
                if (action->text() == QStringLiteral("Find and Replace…"))
                    find = action;
            }
            QVERIFY(find);
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(find).center());
            QTRY_VERIFY(!menu->isVisible());
        } else {
            QTest::keyClick(f.window(), Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
        }
        QPointer<FindReplaceView> sheet = f.content().sheets()->findReplaceSheet();
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->isActiveWindow());
        auto *findField = sheet->findChild<QLineEdit *>(QStringLiteral("findField"));
        QTRY_COMPARE(QApplication::focusWidget(), findField);
        // The keys go to whatever has the focus, not to a field picked by the test, so a wrong
        // focus or tab order shows up in the two texts compared below.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Mic"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Radio mic"));
        QCOMPARE(sheet->findText(), QStringLiteral("Mic"));
        QCOMPARE(sheet->replaceText(), QStringLiteral("Radio mic"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!sheet);
    }

    void applyingFindReplaceIsOneUndoStep()
    {
        ShellFixture f;
        f.show();
        f.loadStack(3);
        // Records the loaded stack, so that the undo at the end has a state to go back to.
        f.content().editor().pushHistory();
        f.hub().setSelectedCueIndex(1);
        f.hub().setActiveCueIndex(2);
        const int stepsBefore = f.content().editor().history().index();
        const CueStack stack = f.hub().cueStacks().at(0);

        // Cue index 1 is the second cue, and column 1 is values.at(1), which holds "Cue 2". The
        // stale edit points at the same cell but expects a text that is not there.
        CueEdit edit;
        edit.stackID = stack.id;
        edit.cueID = stack.cues.at(1).id;
        edit.column = 1;
        edit.oldText = QStringLiteral("Cue 2");
        edit.newText = QStringLiteral("Blackout");
        CueEdit stale = edit;
        stale.oldText = QStringLiteral("changed since the search");

        // An edit whose cell changed since the search applies nothing and records nothing.
        QCOMPARE(f.content().applyFindReplace({stale}), qint64(0));
        QCOMPARE(f.hub().cueStacks().at(0).cues.at(1).values.at(1), QStringLiteral("Cue 2"));
        QCOMPARE(f.content().editor().history().index(), stepsBefore);

        // An open cell editor would still show the old text, so applying has to end the editing.
        f.content().setEditingCueIndex(1);
        // The result counts the edits that were written: one of the two matches its cell, so it is
        // 1, and the history grows by one step.
        QCOMPARE(f.content().applyFindReplace({edit, stale}), qint64(1));
        QCOMPARE(f.hub().cueStacks().at(0).cues.at(1).values.at(1), QStringLiteral("Blackout"));
        QVERIFY(!f.content().editingCueIndex());
        // Replacing text must not move the selected cue or the active one.
        QCOMPARE(f.hub().selectedCueIndex(), 1);
        QCOMPARE(f.hub().activeCueIndex(), 2);
        QCOMPARE(f.content().editor().history().index(), stepsBefore + 1);
        f.content().editor().undo();
        QCOMPARE(f.hub().cueStacks().at(0).cues.at(1).values.at(1), QStringLiteral("Cue 2"));
    }

    // Through the real sheet over the window: the document takes exactly the ticked proposals,
    // and the sheet with its list of proposals is gone once it closes.
    void findReplaceWritesTheTickedCellsAndGoes()
    {
        ShellFixture f;
        f.show();
        // Forty cues whose second value runs from "Cue 1" to "Cue 40", so a search for "Cue" gives
        // one proposal for each.
        f.loadStack(40);
        f.content().editor().pushHistory();
        QTest::keyClick(f.window(), Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
        QPointer<FindReplaceView> sheet = f.content().sheets()->findReplaceSheet();
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->isActiveWindow());
        QTRY_COMPARE(QApplication::focusWidget(), sheet->findChild<QLineEdit *>("findField"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Cue"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Scene"));
        // Return in the replace field runs the search; nothing is written to the document yet.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QPointer<PaintedCheckList> list = sheet->findChild<PaintedCheckList *>("proposalList");
        QVERIFY(list);
        QCOMPARE(list->rowCount(), 40);
        // Untick the second by its tick and the fourth by Space.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->tickRect(1).center());
        // Rows count from 0. This click lands beside the tick of the third row and only makes it
        // current; Down then moves to the fourth, where Space takes the tick away. Two of 40 are
        // now unticked, which leaves 38.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->rowRect(2).center() + QPoint(60, 0));
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(sheet->findChild<QPushButton *>("applyButton")->text(), "Apply 38 Changes");
        // Ctrl+Return applies from within the list, where Space and the arrow keys have their own
        // meaning.
        QTest::keyClick(list, Qt::Key_Return, Qt::ControlModifier);

        const QList<Cue> cues = f.hub().cueStacks().at(0).cues;
        for (int i = 0; i < cues.size(); ++i) {
            // Indices 1 and 3 keep "Cue 2" and "Cue 4"; the others become "Scene 1", "Scene 3",
            // "Scene 5" and so on.
            const QString expected
                = (i == 1 || i == 3 ? QStringLiteral("Cue %1") : QStringLiteral("Scene %1"))
                      .arg(i + 1);
            QCOMPARE(cues.at(i).values.at(1), expected);
        }
        QVERIFY(!f.content().showFindReplace());
        QTRY_VERIFY(!sheet);
        QVERIFY(!list);
        // The 38 changes were recorded as a whole, so one undo brings the first cue back.
        f.content().editor().undo();
        QCOMPARE(f.hub().cueStacks().at(0).cues.at(0).values.at(1), QStringLiteral("Cue 1"));
    }

    void settingsButtonOpensTheGeneralPane()
    {
        ShellFixture f;
        f.show();
        // Another pane is stored first, so the button has to choose the general pane itself and
        // cannot just reopen the last one used.
        f.defaults->setValue(QStringLiteral("settings.selectedTab"), QStringLiteral("shortcuts"));
        auto *settings = f.window()->findChild<QAbstractButton *>(QStringLiteral("settingsButton"));
        QVERIFY(settings);
        // The second press comes while the settings window is already open and must work in the
        // same way. The flag acts as a pulse: if it stayed up, the next press would change
        // nothing.
        for (int press = 0; press < 2; ++press) {
            QTest::mouseClick(settings, Qt::LeftButton);
            // Each press opens the window; the flag is down again at once.
            QVERIFY(!f.content().showSettings());
            QCOMPARE(f.defaults->stringValue(QStringLiteral("settings.selectedTab")),
                     std::optional<QString>(QStringLiteral("general")));
            QVERIFY(f.app->settingsWindow()->isVisible());
        }
    }

    void newDocumentResetsTheTimers()
    {
        ShellFixture f;
        f.show();
        AuthoritativeTimerServer &server = f.content().timerBox()->server();
        // The countdown is set and started first, so that the reset has both a time and a running
        // state to clear.
        TimerCommand set {QStringLiteral("setCountdownTime")};
        set.countdownTime = 300;
        server.handle(set);
        server.handle(TimerCommand {QStringLiteral("start")});
        QVERIFY(server.countdownRunning());
        NotificationCenter::defaultCenter().post(AppCommandNames::newFile);
        QTRY_VERIFY(!server.countdownRunning());
        QCOMPARE(server.countdownTime(), qint64(0));
        QVERIFY(!server.countUpRunning());
    }

    // Print… reached by its key in the window raises the sheet's flag once; when the flag is
    // lowered the keys go back to the cue table.
    void printKeyRaisesThePrintSheetAndFocusReturns()
    {
        ShellFixture f;
        // Added before the window is shown, so it appears along with it and can take the focus. A
        // text field handles many keys itself, and Ctrl+P must still get through to the print
        // command.
        auto *field = new QLineEdit(&f.content());
        f.show();
        f.loadStack(2);
        QSignalSpy raised(&f.content(), &ContentView::showPrintSheetChanged);
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClick(field, Qt::Key_P, Qt::ControlModifier);
        QVERIFY(f.content().showPrintSheet());
        // Exactly one change: a key handled both by the menu and by the window would show here or
        // leave the flag down.
        QCOMPARE(raised.count(), 1);
        f.content().setShowPrintSheet(false);
        QTRY_COMPARE(QApplication::focusWidget(),
                     f.content().mainWindowLayout()->cueTable()->rowList());
    }

    // The sheet opens on the selected stack, lowers the flag however it closes, and its Print
    // runs the job through the print dialog on the next turn.
    void printSheetPresentsAndPrints()
    {
        // Takes the place of the print dialog: it counts the calls, directs the printer to a PDF
        // file and reports the dialog as accepted, so the job runs without a user or a real
        // printer.
        struct PdfRunner : PrintDialogRunner
        {
            QString path;
            int dialogs = 0;
            bool runPrintDialog(QPrinter &printer, int, QWidget *) override
            {
                ++dialogs;
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(path);
                return true;
            }
            bool runPageSetup(QPrinter &, QWidget *) override { return false; }
            std::optional<QColor> chooseColor(const QColor &, QWidget *) override { return {}; }
        };
        ShellFixture f;
        f.loadStack(2);
        f.show();
        QTemporaryDir dir;
        PdfRunner runner;
        runner.path = dir.filePath(QStringLiteral("printed.pdf"));
        // Has to be set before anything is printed, or the real dialog would open and wait.
        f.content().sheets()->setPrintDialogRunner(runner);
        NotificationCenter::defaultCenter().post(AppCommandNames::triggerPrint);
        QPointer<PrintSettingsView> sheet = f.content().sheets()->printSheet();
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->isVisible());
        const CueStack selected = f.hub().cueStacks().at(f.hub().selectedCueStackIndex());
        // The stack selected in the hub is the only one ticked when the sheet opens.
        QCOMPARE(sheet->configuration().stackIDs, QSet<QUuid> {selected.id});
        QTest::keyClick(sheet, Qt::Key_Escape);
        QVERIFY(!f.content().showPrintSheet());
        QTRY_VERIFY(!sheet);

        NotificationCenter::defaultCenter().post(AppCommandNames::triggerPrint);
        sheet = f.content().sheets()->printSheet();
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->isVisible());
        QTest::keyClick(sheet, Qt::Key_Return);
        QVERIFY(!f.content().showPrintSheet());
        // The count covers both rounds. A value of 1 therefore also shows that leaving the first
        // sheet with Escape opened no print dialog.
        QTRY_COMPARE(runner.dialogs, 1);
        // The file is written after the dialog has been accepted, so its size is polled until
        // there is some content.
        QTRY_VERIFY(QFileInfo(runner.path).size() > 0);
    }
};

QTEST_MAIN(tst_MainWindow)
#include "tst_MainWindow.moc"
