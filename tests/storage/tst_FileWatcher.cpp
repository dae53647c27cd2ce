#include "platform/UserDefaults.h"
#include "storage/DocumentStore.h"
#include "storage/FileWatcher.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstdio>
#include <unistd.h>

Q_DECLARE_METATYPE(FileWatcher::Reason)

namespace QTest {
template<> char *toString(const FileWatcher::Reason &reason)
{
    return qstrdup(description(reason).toUtf8().constData());
}
} // namespace QTest

namespace {

// What a watcher's owner sees: the reports, each checked to arrive on the main thread.
struct Reports
{
    QList<FileWatcher::Reason> reasons;
    bool allOnMainThread = true;

    std::function<void(FileWatcher::Reason)> callback()
    {
        return [this](FileWatcher::Reason reason) {
            allOnMainThread &= QThread::currentThread() == QCoreApplication::instance()->thread();
            reasons.append(reason);
        };
    }
};

// The owner's own-write test as a flag: raised before the test writes the file itself and
// lowered only once the watcher has asked about that write, so no window of time decides
// whether an event counts as the test's own. Each own write of these tests reaches the watcher
// as one event, which it reads and asks about at once.
struct SelfWrites
{
    std::atomic<bool> raised {false};
    std::atomic<int> asksWhileRaised {0};

    void raise()
    {
        asksWhileRaised.store(0);
        raised.store(true);
    }
    // Waits for the watcher's question about the own write, then lowers the flag.
    bool lowerOnceAsked()
    {
        const bool asked = QTest::qWaitFor([this] { return asksWhileRaised.load() > 0; }, 30000);
        raised.store(false);
        return asked;
    }
    std::function<bool()> test()
    {
        return [this] {
            const bool own = raised.load();
            if (own)
                asksWhileRaised.fetch_add(1);
            return own;
        };
    }
};

// Runs the owner's step just before the first hop to the main thread is handled: the report
// is then on its way, queued but not yet delivered, as when the main thread is busy past the
// quiet time.
class BeforeFirstHop : public QObject
{
public:
    explicit BeforeFirstHop(std::function<void()> step) : m_step(std::move(step))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool hasRun() const { return !m_step; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_step && watched == QCoreApplication::instance() && event->type() == QEvent::MetaCall)
            std::exchange(m_step, {})();
        return false;
    }

private:
    std::function<void()> m_step;
};

// Runs a shell script in another process with F set to the watched file and D to its folder.
void runOutside(const QString &script, const QString &file)
{
    QProcess sh;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("F"), file);
    env.insert(QStringLiteral("D"), QFileInfo(file).absolutePath());
    sh.setProcessEnvironment(env);
    sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    QVERIFY(sh.waitForFinished(10000));
    QCOMPARE(sh.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sh.exitCode(), 0);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Lets queued events run for a while, so that late or duplicate reports would show.
void settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QTest::qWait(20);
}

// An outside write after the test's own: once its report is in, the watcher has handled every
// event before it, so a report of the own write would have come first.
void fence(const Reports &reports, const QString &file)
{
    const qsizetype before = reports.reasons.size();
    runOutside(QStringLiteral("printf fence >> \"$F\""), file);
    QTRY_COMPARE_WITH_TIMEOUT(reports.reasons.size(), before + 1, 30000);
}

} // namespace

class TestFileWatcher : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();

    void reasonDescriptions();
    void outsideChangeIsReportedOnce_data();
    void outsideChangeIsReportedOnce();
    void burstIsMergedIntoOneReport_data();
    void burstIsMergedIntoOneReport();
    void replacedFileIsStillWatched();
    void ownSaveRaisesNothing_data();
    void ownSaveRaisesNothing();
    void selfWriteAtTheEventDropsTheReport();
    void documentStoreSaveRaisesNothing();
    void missingFileIsLoggedAndStaysStopped();
    void stopDropsPendingReports();
    void restartFollowsTheNewFile();
    void droppedWatcherReportsNothing();
    void reportUnderWayStillArrives_data();
    void reportUnderWayStillArrives();
    void removalUnderWayArrivesWhileTheWatcherLives_data();
    void removalUnderWayArrivesWhileTheWatcherLives();
    void ownerMayReplaceTheWatcherFromItsCallback_data();
    void ownerMayReplaceTheWatcherFromItsCallback();

private:
    QTemporaryDir m_dir;
    QString m_file;
};

void TestFileWatcher::init()
{
    QVERIFY(m_dir.isValid());
    m_file = m_dir.filePath(
        QStringLiteral("Gala-%1.cuestack").arg(QDateTime::currentMSecsSinceEpoch()));
    writeFile(m_file, "{\"cueStacks\":[]}");
}

void TestFileWatcher::reasonDescriptions()
{
    QCOMPARE(description(FileWatcher::Reason::write), QStringLiteral("write"));
    QCOMPARE(description(FileWatcher::Reason::rename), QStringLiteral("rename"));
    QCOMPARE(description(FileWatcher::Reason::delete_), QStringLiteral("delete"));
    QCOMPARE(description(FileWatcher::Reason::other), QStringLiteral("other"));
}

void TestFileWatcher::outsideChangeIsReportedOnce_data()
{
    QTest::addColumn<QString>("setup"); // run before the watch starts
    QTest::addColumn<QString>("script");
    QTest::addColumn<FileWatcher::Reason>("reason");
    QTest::addColumn<bool>("watchingAfter");

    const QString none;
    QTest::newRow("append") << none << "printf more >> \"$F\"" << FileWatcher::Reason::write
                            << true;
    QTest::newRow("in-place rewrite")
        << none << "printf other > \"$F\"" << FileWatcher::Reason::write << true;
    QTest::newRow("copy over") << "printf copy > \"$D/src\""
                               << "cp \"$D/src\" \"$F\"" << FileWatcher::Reason::write << true;
    QTest::newRow("attribute change")
        << none << "chmod 600 \"$F\"" << FileWatcher::Reason::write << true;
    QTest::newRow("rename-over replacement")
        << "printf new > \"$D/.tmp\""
        << "mv \"$D/.tmp\" \"$F\"" << FileWatcher::Reason::write << true;
    QTest::newRow("written and renamed over")
        << none << "printf new > \"$D/.tmp\" && mv \"$D/.tmp\" \"$F\"" << FileWatcher::Reason::write
        << true;
    QTest::newRow("delete") << none << "rm \"$F\"" << FileWatcher::Reason::delete_ << false;
    QTest::newRow("rename away") << none << "mv \"$F\" \"$D/moved.cuestack\""
                                 << FileWatcher::Reason::rename << false;
    // The file lives on under another name, so only its folder sees the deletion.
    QTest::newRow("delete, another link left")
        << "ln \"$F\" \"$D/link\""
        << "rm \"$F\"" << FileWatcher::Reason::delete_ << false;
}

void TestFileWatcher::outsideChangeIsReportedOnce()
{
    QFETCH(QString, setup);
    QFETCH(QString, script);
    QFETCH(FileWatcher::Reason, reason);
    QFETCH(bool, watchingAfter);

    if (!setup.isEmpty())
        runOutside(setup, m_file);
    Reports reports;
    SelfWrites selfWrites;
    FileWatcher watcher(0.25, selfWrites.test(), reports.callback());
    watcher.start(m_file);
    QVERIFY(watcher.isWatching());

    runOutside(script, m_file);
    QTRY_COMPARE_WITH_TIMEOUT(reports.reasons.size(), 1, 5000);
    settle(600);
    QCOMPARE(reports.reasons, QList<FileWatcher::Reason> {reason});
    QVERIFY(reports.allOnMainThread);
    QCOMPARE(watcher.isWatching(), watchingAfter);
    QCOMPARE(watcher.url().has_value(), watchingAfter);
}

void TestFileWatcher::burstIsMergedIntoOneReport_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("sleeps"); // milliseconds the script sleeps between its writes

    QTest::newRow("three writes") << "printf a >> \"$F\"; sleep 0.1; printf b >> \"$F\"; "
                                     "sleep 0.1; printf c >> \"$F\""
                                  << 200;
    QTest::newRow("attribute change, then write")
        << "chmod 600 \"$F\"; sleep 0.1; printf a >> \"$F\"" << 100;
}

void TestFileWatcher::burstIsMergedIntoOneReport()
{
    QFETCH(QString, script);
    QFETCH(int, sleeps);

    Reports reports;
    SelfWrites selfWrites;
    // A quiet time well above the gaps of the burst, so a slow machine still merges them.
    FileWatcher watcher(0.8, selfWrites.test(), reports.callback());
    watcher.start(m_file);

    QElapsedTimer sinceScriptStart;
    sinceScriptStart.start();
    runOutside(script, m_file);
    QTRY_COMPARE_WITH_TIMEOUT(reports.reasons.size(), 1, 5000);
    // The report waits for the quiet time after the last write, which came at least the
    // script's sleeps after it began; a slow machine only makes that later. A coarse timer may
    // end the quiet time a little early.
    QVERIFY2(sinceScriptStart.elapsed() >= sleeps + 700,
             qPrintable(QString::number(sinceScriptStart.elapsed())));
    settle(1000);
    QCOMPARE(reports.reasons, QList<FileWatcher::Reason> {FileWatcher::Reason::write});
}

void TestFileWatcher::replacedFileIsStillWatched()
{
    Reports reports;
    SelfWrites selfWrites;
    FileWatcher watcher(0.25, selfWrites.test(), reports.callback());
    watcher.start(m_file);

    runOutside(QStringLiteral("printf new > \"$D/.tmp\" && mv \"$D/.tmp\" \"$F\""), m_file);
    QTRY_COMPARE_WITH_TIMEOUT(reports.reasons.size(), 1, 5000);
    settle(400);
    // Changes of the file that now stands at the path are reported, also a second replacement.
    runOutside(QStringLiteral("printf more >> \"$F\""), m_file);
    QTRY_COMPARE_WITH_TIMEOUT(reports.reasons.size(), 2, 5000);
    settle(400);
    runOutside(QStringLiteral("printf again > \"$D/.tmp\" && mv \"$D/.tmp\" \"$F\""), m_file);
    QTRY_COMPARE_WITH_TIMEOUT(reports.reasons.size(), 3, 5000);
    settle(400);
    runOutside(QStringLiteral("rm \"$F\""), m_file);
    QTRY_COMPARE_WITH_TIMEOUT(reports.reasons.size(), 4, 5000);
    settle(400);
    QCOMPARE(
        reports.reasons,
        (QList<FileWatcher::Reason> {FileWatcher::Reason::write, FileWatcher::Reason::write,
                                     FileWatcher::Reason::write, FileWatcher::Reason::delete_}));
    QVERIFY(!watcher.isWatching());
}

void TestFileWatcher::ownSaveRaisesNothing_data()
{
    QTest::addColumn<bool>("atomic");
    QTest::newRow("atomic save") << true;
    QTest::newRow("write in place") << false;
}

void TestFileWatcher::ownSaveRaisesNothing()
{
    QFETCH(bool, atomic);

    Reports reports;
    SelfWrites selfWrites;
    FileWatcher watcher(0.25, selfWrites.test(), reports.callback());
    watcher.start(m_file);

    selfWrites.raise();
    if (atomic) {
        QSaveFile save(m_file);
        QVERIFY(save.open(QIODevice::WriteOnly));
        save.write("{\"cueStacks\":[{}]}");
        QVERIFY(save.commit());
    } else {
        // Over the old bytes in one write, so that it reaches the watcher as one event.
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::ReadWrite | QIODevice::Unbuffered));
        QCOMPARE(file.write("{\"cueStacks\":[{}]}"), 18);
    }
    QVERIFY(selfWrites.lowerOnceAsked());
    QVERIFY(watcher.isWatching());

    // Once the flag is down, outside changes of the saved file are reported again, and only
    // they are.
    fence(reports, m_file);
    QCOMPARE(reports.reasons, QList<FileWatcher::Reason> {FileWatcher::Reason::write});
}

void TestFileWatcher::selfWriteAtTheEventDropsTheReport()
{
    // The flag goes down as soon as the watcher has asked, long before the quiet time ends: the
    // event was the application's own all the same.
    const auto ownWrite = [this](SelfWrites &selfWrites) {
        selfWrites.raise();
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::ReadWrite | QIODevice::Unbuffered));
        QCOMPARE(file.write("own"), 3);
        file.close();
        QVERIFY(selfWrites.lowerOnceAsked());
    };
    Reports reports;
    {
        // It asks at the event: a watcher that asked only at the end of the quiet time would not
        // have asked before the wait gives up.
        SelfWrites selfWrites;
        FileWatcher watcher(3600, selfWrites.test(), reports.callback());
        watcher.start(m_file);
        ownWrite(selfWrites);
        if (QTest::currentTestFailed())
            return;
    }
    // The answer at the event holds: no report once the quiet time is over. On a slow machine
    // such a report could merge with the fence's and go unseen, but never fail the test.
    SelfWrites selfWrites;
    FileWatcher watcher(0.3, selfWrites.test(), reports.callback());
    watcher.start(m_file);
    ownWrite(selfWrites);
    settle(1000);
    fence(reports, m_file);
    QCOMPARE(reports.reasons, QList<FileWatcher::Reason> {FileWatcher::Reason::write});
}

void TestFileWatcher::documentStoreSaveRaisesNothing()
{
    QTemporaryDir support;
    UserDefaults defaults(support.filePath(QStringLiteral("defaults.json")));
    DocumentStore store(defaults, support.filePath(QStringLiteral("Brevant")), false);
    QVERIFY(!FileWatcher::recentSelfWriteTest(store)()); // never written yet
    // The first save of a show file also rewrites it once for its content type; that is done
    // before the watch, so the save below reaches the watcher as one event.
    QVERIFY(store.save(SavedData::defaultDocument({}), m_file).ok());
    // Open until the watcher has asked about the save below.
    store.setSelfWriteSettleWindow(3600);

    Reports reports;
    std::atomic<int> asks {0};
    const std::function<bool()> storeTest = FileWatcher::recentSelfWriteTest(store);
    FileWatcher watcher(
        0.25,
        [&asks, storeTest] {
            asks.fetch_add(1);
            return storeTest();
        },
        reports.callback());
    watcher.start(m_file);
    QVERIFY(store.save(SavedData::defaultDocument({}), m_file).ok());
    QVERIFY(FileWatcher::recentSelfWriteTest(store)());
    QVERIFY(QTest::qWaitFor([&asks] { return asks.load() > 0; }, 30000));
    store.setSelfWriteSettleWindow(0);
    QVERIFY(!FileWatcher::recentSelfWriteTest(store)());

    fence(reports, m_file);
    QCOMPARE(reports.reasons, QList<FileWatcher::Reason> {FileWatcher::Reason::write});
}

void TestFileWatcher::missingFileIsLoggedAndStaysStopped()
{
    const QString missing = m_dir.filePath(QStringLiteral("missing.cuestack"));
    Reports reports;
    SelfWrites selfWrites;
    FileWatcher watcher(0.25, selfWrites.test(), reports.callback());

    QTemporaryFile capture;
    QVERIFY(capture.open());
    std::fflush(stderr);
    const int savedStderr = ::dup(STDERR_FILENO);
    ::dup2(capture.handle(), STDERR_FILENO);
    watcher.start(missing);
    std::fflush(stderr);
    ::dup2(savedStderr, STDERR_FILENO);
    ::close(savedStderr);

    capture.seek(0);
    QCOMPARE(QString::fromUtf8(capture.readAll()),
             QStringLiteral("FileWatcher: failed to open %1 for watching: errno=2\n").arg(missing));
    QVERIFY(!watcher.isWatching());
    QVERIFY(!watcher.url());

    // Creating the file later does not start a watch by itself.
    writeFile(missing, "x");
    settle(500);
    QCOMPARE(reports.reasons, QList<FileWatcher::Reason> {});
}

void TestFileWatcher::stopDropsPendingReports()
{
    Reports reports;
    SelfWrites selfWrites;
    FileWatcher watcher(0.3, selfWrites.test(), reports.callback());
    watcher.stop(); // never started
    watcher.start(m_file);

    runOutside(QStringLiteral("printf more >> \"$F\""), m_file);
    watcher.stop();
    watcher.stop();
    QVERIFY(!watcher.isWatching());
    runOutside(QStringLiteral("rm \"$F\""), m_file);
    settle(800);
    QCOMPARE(reports.reasons, QList<FileWatcher::Reason> {});
}

void TestFileWatcher::restartFollowsTheNewFile()
{
    const QString other = m_dir.filePath(QStringLiteral("Other.cuestack"));
    writeFile(other, "{}");
    Reports reports;
    SelfWrites selfWrites;
    FileWatcher watcher(0.25, selfWrites.test(), reports.callback());
    watcher.start(m_file);
    watcher.start(other);
    QCOMPARE(watcher.url(), std::optional<QString>(other));

    runOutside(QStringLiteral("printf more >> \"$F\""), m_file);
    settle(600);
    QCOMPARE(reports.reasons, QList<FileWatcher::Reason> {});
    runOutside(QStringLiteral("printf more >> \"$F\""), other);
    QTRY_COMPARE_WITH_TIMEOUT(reports.reasons.size(), 1, 5000);
}

void TestFileWatcher::droppedWatcherReportsNothing()
{
    Reports reports;
    SelfWrites selfWrites;
    {
        FileWatcher watcher(0.2, selfWrites.test(), reports.callback());
        watcher.start(m_file);
        // Dropped while the write waits for its quiet time.
        runOutside(QStringLiteral("printf more >> \"$F\""), m_file);
        QTest::qWait(50);
    }
    settle(600);
    QCOMPARE(reports.reasons, QList<FileWatcher::Reason> {});
}

void TestFileWatcher::reportUnderWayStillArrives_data()
{
    QTest::addColumn<bool>("dropWatcher");
    QTest::newRow("stopped") << false;
    QTest::newRow("dropped") << true;
}

void TestFileWatcher::reportUnderWayStillArrives()
{
    QFETCH(bool, dropWatcher);
    Reports reports;
    SelfWrites selfWrites;
    auto watcher = std::make_unique<FileWatcher>(0.2, selfWrites.test(), reports.callback());
    watcher->start(m_file);
    BeforeFirstHop meanwhile([&] {
        if (dropWatcher)
            watcher.reset();
        else
            watcher->stop();
    });
    runOutside(QStringLiteral("printf more >> \"$F\""), m_file);
    QTRY_COMPARE_WITH_TIMEOUT(reports.reasons,
                              QList<FileWatcher::Reason> {FileWatcher::Reason::write}, 30000);
    QVERIFY(meanwhile.hasRun());
    settle(300);
    QCOMPARE(reports.reasons.size(), 1);
    QVERIFY(reports.allOnMainThread);
}

void TestFileWatcher::removalUnderWayArrivesWhileTheWatcherLives_data()
{
    QTest::addColumn<QString>("then"); // what the owner does meanwhile
    QTest::addColumn<QList<FileWatcher::Reason>>("expected");
    using Reasons = QList<FileWatcher::Reason>;
    QTest::newRow("stopped") << "stop" << Reasons {FileWatcher::Reason::delete_};
    QTest::newRow("restarted on another file")
        << "restart" << Reasons {FileWatcher::Reason::delete_, FileWatcher::Reason::write};
    QTest::newRow("dropped") << "drop" << Reasons {};
}

void TestFileWatcher::removalUnderWayArrivesWhileTheWatcherLives()
{
    QFETCH(QString, then);
    QFETCH(QList<FileWatcher::Reason>, expected);
    const QString other = m_dir.filePath(QStringLiteral("Other-%1.cuestack").arg(then));
    writeFile(other, "{}");
    Reports reports;
    SelfWrites selfWrites;
    auto watcher = std::make_unique<FileWatcher>(0.25, selfWrites.test(), reports.callback());
    watcher->start(m_file);
    // The removal is found on the watcher's thread and waits in the main thread's queue.
    BeforeFirstHop meanwhile([&] {
        if (then == QLatin1String("drop"))
            watcher.reset();
        else if (then == QLatin1String("stop"))
            watcher->stop();
        else
            watcher->start(other);
    });
    runOutside(QStringLiteral("rm \"$F\""), m_file);
    QTRY_VERIFY_WITH_TIMEOUT(meanwhile.hasRun(), 30000);
    settle(500);
    if (then == QLatin1String("restart")) {
        // The late removal left the new watch alone.
        QCOMPARE(watcher->url(), std::optional<QString>(other));
        runOutside(QStringLiteral("printf more >> \"$F\""), other);
        QTRY_COMPARE_WITH_TIMEOUT(reports.reasons.size(), 2, 3000);
    }
    settle(300);
    QCOMPARE(reports.reasons, expected);
}

void TestFileWatcher::ownerMayReplaceTheWatcherFromItsCallback_data()
{
    QTest::addColumn<QString>("script");
    QTest::newRow("write") << "printf more >> \"$F\"";
    QTest::newRow("delete") << "rm \"$F\"";
}

void TestFileWatcher::ownerMayReplaceTheWatcherFromItsCallback()
{
    QFETCH(QString, script);

    // As the document controller does: a report makes it start watching afresh.
    SelfWrites selfWrites;
    std::unique_ptr<FileWatcher> watcher;
    QList<FileWatcher::Reason> reasons;
    std::function<void(FileWatcher::Reason)> onChange = [&](FileWatcher::Reason reason) {
        reasons.append(reason);
        watcher = std::make_unique<FileWatcher>(0.25, selfWrites.test(), onChange);
        watcher->start(m_file);
    };
    watcher = std::make_unique<FileWatcher>(0.25, selfWrites.test(), onChange);
    watcher->start(m_file);
    runOutside(script, m_file);
    QTRY_COMPARE_WITH_TIMEOUT(reasons.size(), 1, 5000);
    settle(300);
    QCOMPARE(reasons.size(), 1);
    watcher.reset();
}

QTEST_GUILESS_MAIN(TestFileWatcher)
#include "tst_FileWatcher.moc"
