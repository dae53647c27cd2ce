/*
 * Follows one launch in order: a file handed over before the window exists is kept as pending, the
 * first appearance of the window opens it, and files handed over later go straight to the
 * document. The steps share state that lasts for the whole process, such as the ready window and
 * the finished launch restore, so they form a single test and cannot be reordered.
 */
#include "ShellFixture.h"
#include "StdoutCapture.h"
#include "app/AppDelegate.h"
#include "app/ContentViewLifecycleModifiers.h"
#include "app/KeyDownMonitor.h"
#include "document/DocumentController.h"

// The launch restore runs once per process, so this executable is one launch from start to end.
class tst_LaunchSequence : public QObject
{
    Q_OBJECT

private:
    QString copyShow(const QTemporaryDir &dir, const QString &name)
    {
        const QString path = dir.filePath(name);
        QFile::copy(QStringLiteral(BREVANT_TEST_DATA "/model/full-show.cuestack"), path);
        // QFile::copy() carries the source's permissions over, so a copy of read-only test data
        // could not be written without this.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

private Q_SLOTS:
    void fileHandedOverAtLaunchIsOpened()
    {
        ShellFixture f;
        const QString show = copyShow(f.dir, QStringLiteral("Show.cuestack"));
        const QString backup = copyShow(f.dir, QStringLiteral("Show.backup.cuestack"));
        AppDelegate &delegate = f.app->appDelegate();
        QVERIFY(!AppDelegate::isMainWindowReady());

        StdoutCapture capture;
        QVERIFY(!delegate.openFile(backup));
        const QStringList lines = capture.finish();
        QCOMPARE(lines,
                 QStringList {"Ignored open request for non-document file: "
                              "Show.backup.cuestack"});
        QVERIFY(!delegate.pendingFileToOpen());

        QVERIFY(delegate.openFile(show));
        QCOMPARE(delegate.pendingFileToOpen(), std::optional<QString>(show));
        QVERIFY(!ContentViewLifecycleModifiers::isLaunchRestoreDone());

        f.show();
        QVERIFY(ContentViewLifecycleModifiers::isLaunchRestoreDone());
        QVERIFY(KeyDownMonitor::isInstalled());
        DocumentController &document = *f.content().document();
        QVERIFY(document.hasExplicitlyOpenedFile());
        QVERIFY(!delegate.pendingFileToOpen());
        QTRY_COMPARE(document.fileName(), QStringLiteral("Show.cuestack"));
        QCOMPARE(document.lastSavedURL(), std::optional<QString>(show));
        QVERIFY(!f.hub().cueStacks().isEmpty());
        QCOMPARE(f.app->currentFileName(), QStringLiteral("Show.cuestack"));
        QVERIFY(f.window()->windowTitle().startsWith(QLatin1String("Show")));

        // Once the window is ready, a handed file goes straight to the window.
        const QString other = copyShow(f.dir, QStringLiteral("Other.cuestack"));
        delegate.openFiles({other});
        QTRY_COMPARE(document.fileName(), QStringLiteral("Other.cuestack"));
        QVERIFY(!delegate.pendingFileToOpen());

        // A later appearance neither reopens anything nor adds a second key handler: one arrow
        // key moves the selection one cue.
        f.window()->hide();
        // With the launch restore done, showing the window must leave this pending file alone. The
        // wait below gives a wrong open the time to happen.
        delegate.setPendingFileToOpen(show);
        f.show();
        QTest::qWait(50);
        QCOMPARE(document.fileName(), QStringLiteral("Other.cuestack"));
        f.loadStack(4);
        // Starting at 0, one handler moves the selection to 1; a second handler would take it to
        // 2, which the four loaded cues leave room for.
        f.hub().setSelectedCueIndex(0);
        QTest::keyClick(f.window(), Qt::Key_Down);
        QCOMPARE(f.hub().selectedCueIndex(), 1);
    }
};

QTEST_MAIN(tst_LaunchSequence)
#include "tst_LaunchSequence.moc"
