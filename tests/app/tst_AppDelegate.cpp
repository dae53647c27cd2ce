/*
 * Drives an AppDelegate on its own, without the main application object, through launch, quitting,
 * opening files, activation and its debug console window. Each test, and each data row, starts
 * with a new delegate on a defaults file that init() sets up and cleanup() removes. Results are
 * read from the delegate's state, its terminationApproved signal, notifications on the default
 * center and captured standard output. The quit tests install a hook that is handed a completion
 * callback, and check both when the hook runs and what its answer changes.
 */
#include "StdoutCapture.h"
#include "app/AppCommandNames.h"
#include "app/AppDelegate.h"
#include "app/MainWindowCloseInterceptor.h"
#include "app/ScrollJumpRecorder.h"
#include "diagnostics/LogManager.h"
#include "diagnostics/PrintInterceptor.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class tst_AppDelegate : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Declared before the delegate, which is constructed on it, so that member destruction also
    // takes the delegate down first.
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<AppDelegate> m_delegate;

    // The lambda keeps only the pointer, so the list must stay in place while notifications are
    // being posted.
    QStringList observed(const QString &name, QObject *context, QVariantList *objects)
    {
        NotificationCenter::defaultCenter().observe(
            name, context, [objects](const Notification &n) { objects->append(n.object); });
        return {};
    }

private Q_SLOTS:
    void init()
    {
        // The flag is static and outlives the delegate: a row of openFiles() that set it to true
        // would otherwise carry over into the next test.
        AppDelegate::setMainWindowReady(false);
        m_defaults
            = std::make_unique<UserDefaults>(m_dir.filePath(QStringLiteral("defaults.json")));
        m_delegate = std::make_unique<AppDelegate>(*m_defaults);
    }
    void cleanup()
    {
        m_delegate.reset();
        m_defaults.reset();
        // m_dir lives as long as the test object, so without this the next test would read
        // whatever values this one had saved.
        QFile::remove(m_dir.filePath(QStringLiteral("defaults.json")));
    }

    void launchSteps()
    {
        m_delegate->applicationDidFinishLaunching();
        // Printed after the capture started, so the debug console's log holds it.
        QVERIFY(PrintInterceptor::shared().isIntercepting());
        // Fetches the log anew on each call, so it can be polled, and searches all of it because
        // other messages may be logged around this one.
        auto logged = []() {
            const QList<LogEntry> &logs = LogManager::shared().logs();
            return std::any_of(logs.cbegin(), logs.cend(), [](const LogEntry &entry) {
                return entry.message == QLatin1String("Brevant app launched");
            });
        };
        QTRY_VERIFY(logged());
        // An empty optional does not equal one holding false, so a value that was not set fails
        // here just as true does.
        QCOMPARE(m_defaults->boolValue(QStringLiteral("NSFullScreenMenuItemEverywhere")),
                 std::optional<bool>(false));
        // Under the test harness the scroll-jump recorder stays off and writes nothing.
        QVERIFY(!ScrollJumpRecorder::shared().isStarted());
        QVERIFY(!QFile::exists(ScrollJumpRecorder::defaultLogPath()));
    }

    void quitWithoutHookEndsAtOnce()
    {
        // In place before the query, so the single signal counted below covers both calls: had
        // applicationShouldTerminate() emitted as well, there would be two.
        QSignalSpy approved(m_delegate.get(), &AppDelegate::terminationApproved);
        QCOMPARE(m_delegate->applicationShouldTerminate(),
                 AppDelegate::TerminateReply::terminateNow);
        m_delegate->terminate();
        QCOMPARE(approved.count(), 1);
        QVERIFY(m_delegate->isTerminating());
    }

    // The hook runs on a later turn, never inside the request, and its answer decides.
    void quitAsksTheHookLater_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("document may close") << true;
        QTest::newRow("user cancelled") << false;
    }

    void quitAsksTheHookLater()
    {
        QFETCH(bool, answer);
        QSignalSpy approved(m_delegate.get(), &AppDelegate::terminationApproved);
        int hookCalls = 0;
        m_delegate->setPrepareForTermination([&](std::function<void(bool)> completion) {
            ++hookCalls;
            completion(answer);
        });
        m_delegate->terminate();
        // Checked before the event loop has turned: the hook is only scheduled, and the pending
        // flag covers the time until it has answered.
        QCOMPARE(hookCalls, 0);
        QVERIFY(m_delegate->isTerminationPending());
        QTRY_COMPARE(hookCalls, 1);
        QCOMPARE(approved.count(), answer ? 1 : 0);
        QCOMPARE(m_delegate->isTerminating(), answer);
        QVERIFY(!m_delegate->isTerminationPending());
        if (!answer) {
            // Cancelled: a later Quit asks again.
            m_delegate->terminate();
            // The refusal must have ended the first request, because a request made while another
            // is open is dropped, as secondQuitWhileAskingIsIgnored() shows.
            QTRY_COMPARE(hookCalls, 2);
        }
    }

    void secondQuitWhileAskingIsIgnored()
    {
        int hookCalls = 0;
        std::function<void(bool)> pending;
        // Stores the completion instead of calling it, which holds the first quit open while the
        // second arrives.
        m_delegate->setPrepareForTermination([&](std::function<void(bool)> completion) {
            ++hookCalls;
            pending = completion;
        });
        m_delegate->terminate();
        QTRY_COMPARE(hookCalls, 1);
        m_delegate->terminate();
        // The hook runs on a later turn, so a second call would not show up in an immediate check;
        // the wait gives it time to happen.
        QTest::qWait(20);
        QCOMPARE(hookCalls, 1);
        QSignalSpy approved(m_delegate.get(), &AppDelegate::terminationApproved);
        pending(true);
        QCOMPARE(approved.count(), 1);
    }

    void quitCommitsTheFieldBeingEdited()
    {
        QWidget window;
        auto *field = new QLineEdit(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("Opening"));
        QSignalSpy finished(field, &QLineEdit::editingFinished);
        bool committedBeforeHook = false;
        m_delegate->setPrepareForTermination([&](std::function<void(bool)> completion) {
            // Sampled inside the hook to prove the order: the field has to be committed before the
            // application is asked whether it may close.
            committedBeforeHook = finished.count() == 1;
            completion(false);
        });
        m_delegate->terminate();
        // No waiting here: QLineEdit emits editingFinished when it loses focus, and terminate()
        // brings that about before it returns.
        QCOMPARE(finished.count(), 1);
        QTRY_VERIFY(committedBeforeHook);
        QVERIFY(!field->hasFocus());
    }

    void closingTheMainWindowRunsTheQuitProtocol()
    {
        QMainWindow window;
        // The first callback starts the quit when a close is attempted; the second tells whether
        // the close may go through.
        new MainWindowCloseInterceptor(
            &window, [this]() { m_delegate->terminate(); },
            [this]() { return m_delegate->isTerminating(); });
        QCOMPARE(trackedMainWindow(), &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        std::function<void(bool)> pending;
        m_delegate->setPrepareForTermination(
            [&](std::function<void(bool)> completion) { pending = completion; });
        // QWidget::close() returns false when the close event was refused. The window then has to
        // stay up until the hook has answered.
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        QTRY_VERIFY(bool(pending));
        pending(false);
        QVERIFY(window.isVisible());
        QVERIFY(!m_delegate->isTerminating());
        // Once the application agreed, the window closes.
        m_delegate->setPrepareForTermination({});
        // With the hook replaced by an empty function approval is immediate, so the close below
        // already finds isTerminating() true.
        m_delegate->terminate();
        QVERIFY(m_delegate->isTerminating());
        QVERIFY(window.close());
    }

    void trackedMainWindowIsWeak()
    {
        {
            QMainWindow window;
            new MainWindowCloseInterceptor(&window, {}, {});
            QCOMPARE(trackedMainWindow(), &window);
        }
        // The window was destroyed at the end of the block, and the tracked pointer has to read as
        // null afterwards instead of dangling.
        QCOMPARE(trackedMainWindow(), nullptr);
    }

    void openFiles_data()
    {
        // An empty `pending` means no file is kept, and an empty `printed` means no output at all.
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<QString>("pending");
        QTest::addColumn<QVariantList>("posted");
        QTest::addColumn<QString>("printed");
        QTest::newRow("before the window is ready: kept")
            << QStringList {"/shows/Show.cuestack"} << false << "/shows/Show.cuestack"
            << QVariantList {} << "";
        // The path stays pending even though it is posted as well; readiness decides only about
        // the notification.
        QTest::newRow("after: posted with the path")
            << QStringList {"/shows/Show.cuestack"} << true << "/shows/Show.cuestack"
            << QVariantList {QStringLiteral("/shows/Show.cuestack")} << "";
        QTest::newRow("plain JSON is a document")
            << QStringList {"/shows/Show.json"} << true << "/shows/Show.json"
            << QVariantList {QStringLiteral("/shows/Show.json")} << "";
        QTest::newRow("only the first of several")
            << QStringList {"/a/One.cuestack", "/a/Two.cuestack"} << true << "/a/One.cuestack"
            << QVariantList {QStringLiteral("/a/One.cuestack")} << "";
        QTest::newRow("backup refused")
            << QStringList {"/shows/Show.backup.cuestack"} << true << "" << QVariantList {}
            << "Ignored open request for non-document file: Show.backup.cuestack";
        // The name alone would pass, as the first row shows; the parent folder is what gets it
        // refused. The message gives the file name without its folder.
        QTest::newRow("file in a backups folder refused")
            << QStringList {"/shows/Show.backups/Show.cuestack"} << false << "" << QVariantList {}
            << "Ignored open request for non-document file: Show.cuestack";
        QTest::newRow("other type refused")
            << QStringList {"/shows/notes.txt"} << true << "" << QVariantList {}
            << "Ignored open request for non-document file: notes.txt";
    }

    void openFiles()
    {
        QFETCH(QStringList, paths);
        QFETCH(bool, ready);
        QFETCH(QString, pending);
        QFETCH(QVariantList, posted);
        QFETCH(QString, printed);
        AppDelegate::setMainWindowReady(ready);
        QObject context;
        QVariantList objects;
        observed(AppCommandNames::openFile, &context, &objects);
        StdoutCapture capture;
        m_delegate->openFiles(paths);
        const QStringList lines = capture.finish();
        // Turns "no pending file" into the empty string that the refused rows expect.
        QCOMPARE(m_delegate->pendingFileToOpen().value_or(QString()), pending);
        QCOMPARE(objects, posted);
        QCOMPARE(lines, printed.isEmpty() ? QStringList() : QStringList {printed});
    }

    void openFileAnswersWhetherItIsADocument()
    {
        StdoutCapture capture;
        QVERIFY(m_delegate->openFile(QStringLiteral("/x/Show.cuestack")));
        // Plain .json files are accepted in openFiles(), so this refusal depends on the name and
        // not on the extension.
        QVERIFY(!m_delegate->openFile(QStringLiteral("/x/Manifest.json")));
        // A refused file leaves the earlier pending one.
        QCOMPARE(m_delegate->pendingFileToOpen(), std::optional<QString>("/x/Show.cuestack"));
    }

    void becomingActiveIsAnnounced()
    {
        QObject context;
        QVariantList objects;
        observed(AppCommandNames::didBecomeActive, &context, &objects);
        m_delegate->applicationDidBecomeActive();
        // Exactly one notification, carrying an invalid QVariant because there is no object to
        // pass.
        QCOMPARE(objects, QVariantList {QVariant()});
    }

    void debugConsoleIsOneWindow()
    {
        m_delegate->showDebugConsole();
        // A QPointer becomes null when the window is deleted, which is how the test notices below
        // that closing destroyed it.
        QPointer<QWidget> first = m_delegate->debugWindow();
        QVERIFY(first);
        QCOMPARE(first->windowTitle(), QStringLiteral("Debug Console"));
        QVERIFY(QTest::qWaitForWindowExposed(first));
        m_delegate->showDebugConsole();
        QCOMPARE(m_delegate->debugWindow(), first.data());
        first->close();
        QTRY_VERIFY(!first);
        QCOMPARE(m_delegate->debugWindow(), nullptr);
        m_delegate->showDebugConsole();
        QVERIFY(m_delegate->debugWindow());
        m_delegate->debugWindow()->close();
    }
};

QTEST_MAIN(tst_AppDelegate)
#include "tst_AppDelegate.moc"
