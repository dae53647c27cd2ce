/*
 * Drives a document controller against real files and checks when it treats the open file as
 * changed or gone. Writes, date changes and removals go straight to disk; news of them reaches the
 * controller through its file watcher, through the posted activation notification, or through
 * direct calls to the same handlers. The verdict depends on the disk state the store remembers
 * from the last open or save, and on a settle window after the controller's own writes. Several
 * tests therefore set that window or wait a chosen time before they look at the alerts.
 */
#include "ControllerFixture.h"
#include "DocumentFiles.h"

#include "platform/NotificationCenter.h"

#include <QFile>
#include <QPointer>
#include <QTest>

namespace {
// Rewrites the file in place with other bytes of the same length.
void rewriteSameSize(const QString &path)
{
    // "Cue Stack" and "Cue Stick" are both nine bytes, so the size stays equal. Reading leaves the
    // position at the end, and without the seek the write would append and double the file.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    bytes.replace("Cue Stack", "Cue Stick");
    QVERIFY(file.seek(0));
    file.write(bytes);
}

void becomeActive()
{
    NotificationCenter::defaultCenter().post(QStringLiteral("appDelegateDidBecomeActive"));
}
} // namespace

class TestDocumentControllerWatching : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fileChangedOnDisk_data();
    void fileChangedOnDisk();
    void outsideWriteIsNoticedThenRaisedOnActivation();
    void sameSecondSameSizeIsNoChange();
    void deletionRaisesTheMissingFileAlert();
    void activationFindsTheFileGone();
    void fileBackBeforeTheDelayedTest();
    void removalSoonAfterOwnWriteIsNotReported();
    void activationWithinOwnWriteWindowDoesNothing();
    void watcherFollowsTheOpenFile();
    void retiredWatcherGoesWithTheController();
};

void TestDocumentControllerWatching::fileChangedOnDisk_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("expected");
    QTest::newRow("unchanged") << "none" << false;
    QTest::newRow("another location") << "other" << false;
    QTest::newRow("file gone") << "delete" << false;
    QTest::newRow("nothing remembered") << "forget" << false;
    QTest::newRow("size changed") << "size" << true;
    QTest::newRow("whole second changed") << "second" << true;
    QTest::newRow("only a fraction changed") << "fraction" << false;
    QTest::newRow("size changed within own-write window") << "own-window" << false;
}

// Each row opens the same file, disturbs one thing, then asks about `tested`, which is the opened
// path in every row but "other".
void TestDocumentControllerWatching::fileChangedOnDisk()
{
    QFETCH(QString, change);
    QFETCH(bool, expected);

    ControllerFixture fixture;
    const QString path = fixture.path(QStringLiteral("Show.json"));
    ControllerFixture::writeShowFile(path, ControllerFixture::document({"A"}));
    // A date about a minute back keeps the remembered second well apart from any write made during
    // the test.
    setModified(path, QDateTime::currentDateTimeUtc().addSecs(-60).addMSecs(-400));
    fixture.open(path);
    const auto remembered = fixture.store->rememberedDiskState();
    QVERIFY(remembered);
    // With no settle window, a false result comes from the comparison itself and not from a recent
    // own write. Only the "own-window" row turns the window back on.
    fixture.store->setSelfWriteSettleWindow(0);

    QString tested = path;
    if (change == QLatin1String("other")) {
        tested = fixture.path(QStringLiteral("Other.json"));
        ControllerFixture::writeShowFile(tested, ControllerFixture::document({"B"}));
    } else if (change == QLatin1String("delete")) {
        QVERIFY(QFile::remove(path));
    } else if (change == QLatin1String("forget")) {
        // The file really does change here, but with the remembered state removed there is nothing
        // to compare it with, so the answer is false.
        fixture.defaults->remove(DocumentStore::diskStateDefaultsKey);
        ControllerFixture::changeOutside(path);
    } else if (change == QLatin1String("size")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        file.write(" ");
        file.close();
        // Appending moved the date as well; putting the remembered one back leaves the extra byte
        // as the only difference.
        setModified(path, remembered->modificationDate);
    } else if (change == QLatin1String("second")) {
        setModified(path, remembered->modificationDate.addSecs(1));
    } else if (change == QLatin1String("fraction")) {
        rewriteSameSize(path);
        const QDateTime date = remembered->modificationDate;
        // Shifts the date by 300 ms without leaving its second: .450 becomes .750, and .700
        // becomes .400. Always adding would carry .700 into the next second and count as a change.
        setModified(path, date.addMSecs(date.time().msec() < 500 ? 300 : -300));
    } else if (change == QLatin1String("own-window")) {
        fixture.store->setSelfWriteSettleWindow(2.0);
        fixture.edit();
        // The save starts the window, and the outside change follows at once, so it falls inside
        // and is not reported.
        QVERIFY(fixture.controller->saveToURL(path));
        ControllerFixture::changeOutside(path);
    }
    QCOMPARE(fixture.controller->fileChangedOnDisk(tested), expected);
}

// Noticing and alerting are two stages: the watcher only marks the document and keeps the path,
// and the alert waits until the application becomes active.
void TestDocumentControllerWatching::outsideWriteIsNoticedThenRaisedOnActivation()
{
    ControllerFixture fixture;
    const QString path = fixture.path(QStringLiteral("Show.json"));
    ControllerFixture::writeShowFile(path, ControllerFixture::document({"A"}));
    fixture.open(path);
    QVERIFY(fixture.controller->fileWatcher() && fixture.controller->fileWatcher()->isWatching());

    QTest::qWait(1100); // the outside write lands in another second
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    file.write("\n");
    file.close();
    QTRY_VERIFY(fixture.controller->documentChangedExternally());
    QCOMPARE(fixture.controller->pendingConflictURL(), std::optional<QString>(path));
    QVERIFY(!fixture.controller->showConflictAlert());

    becomeActive();
    QTRY_VERIFY(fixture.controller->showConflictAlert());
    fixture.edit();
    // While the conflict is unanswered, a save to the same path is refused.
    QVERIFY(!fixture.controller->saveToURL(path));
}

void TestDocumentControllerWatching::sameSecondSameSizeIsNoChange()
{
    ControllerFixture fixture;
    const QString path = fixture.path(QStringLiteral("Show.json"));
    ControllerFixture::writeShowFile(path, ControllerFixture::document({"A"}));
    fixture.open(path);
    const QDateTime modified = fixture.store->rememberedDiskState()->modificationDate;
    rewriteSameSize(path);
    setModified(path, modified);
    // Longer than the watcher's 0.25 debounce, so its report has had time to arrive before
    // activation makes the second check. Both routes must stay silent.
    QTest::qWait(600);
    becomeActive();
    QTest::qWait(100);
    QVERIFY(!fixture.controller->documentChangedExternally());
    QVERIFY(!fixture.controller->showConflictAlert());
}

void TestDocumentControllerWatching::deletionRaisesTheMissingFileAlert()
{
    ControllerFixture fixture;
    const QString path = fixture.path(QStringLiteral("Show.json"));
    ControllerFixture::writeShowFile(path, ControllerFixture::document({"A"}));
    fixture.open(path);
    QVERIFY(QFile::remove(path));
    // Unlike a changed file, a missing one raises its alert without any activation.
    QTRY_VERIFY(fixture.controller->showMissingFileAlert());
    QCOMPARE(fixture.controller->pendingConflictURL(), std::optional<QString>(path));
    QVERIFY(!fixture.controller->showConflictAlert());
}

void TestDocumentControllerWatching::activationFindsTheFileGone()
{
    ControllerFixture fixture;
    const QString path = fixture.path(QStringLiteral("Gone.json"));
    fixture.controller->setLastSavedURL(path); // watching a file that is not there watches nothing
    becomeActive();
    QTest::qWait(200);
    // Activation does not raise the alert at once: after 200 ms it is still down, and it comes up
    // only when the delayed test finds the file still absent.
    QVERIFY(!fixture.controller->showMissingFileAlert());
    QTRY_VERIFY(fixture.controller->showMissingFileAlert());
    QCOMPARE(fixture.controller->pendingConflictURL(), std::optional<QString>(path));
}

void TestDocumentControllerWatching::fileBackBeforeTheDelayedTest()
{
    ControllerFixture fixture;
    const QString path = fixture.path(QStringLiteral("Gone.json"));
    fixture.controller->setLastSavedURL(path);
    becomeActive();
    QTest::qWait(100);
    // The file returns about 100 ms after activation, before the delayed test looks, so that test
    // finds nothing missing.
    ControllerFixture::writeShowFile(path, ControllerFixture::document({"A"}));
    QTest::qWait(800);
    QVERIFY(!fixture.controller->showMissingFileAlert());

    // Another file opened meanwhile: the test about the old one does nothing.
    QVERIFY(QFile::remove(path));
    becomeActive();
    QTest::qWait(100);
    fixture.controller->setLastSavedURL(fixture.path(QStringLiteral("Other.json")));
    // A late report that names the old path must be dropped too, since the controller now follows
    // Other.json.
    fixture.controller->fileWatcherMissing(path);
    QTest::qWait(800);
    QVERIFY(!fixture.controller->showMissingFileAlert());
}

void TestDocumentControllerWatching::removalSoonAfterOwnWriteIsNotReported()
{
    ControllerFixture fixture;
    const QString path = fixture.path(QStringLiteral("Show.json"));
    fixture.edit();
    QVERIFY(fixture.controller->saveToURL(path));
    QVERIFY(QFile::remove(path));
    // Calling the handlers directly, in the order change then missing, puts both reports inside
    // the settle window without depending on the watcher's timing.
    fixture.controller->fileWatcherChanged(FileWatcher::Reason::delete_);
    fixture.controller->fileWatcherMissing(path);
    QTest::qWait(300);
    QVERIFY(!fixture.controller->showMissingFileAlert());
    QVERIFY(fixture.controller->fileWatcher()); // a new watcher is tried on the path
}

void TestDocumentControllerWatching::activationWithinOwnWriteWindowDoesNothing()
{
    ControllerFixture fixture;
    const QString path = fixture.path(QStringLiteral("Show.json"));
    fixture.edit();
    QVERIFY(fixture.controller->saveToURL(path));
    ControllerFixture::changeOutside(path);
    fixture.controller->checkForOutsideChanges();
    QVERIFY(!fixture.controller->showConflictAlert());
    fixture.store->setSelfWriteSettleWindow(0);
    // The same change is found once the window is closed, so the skipped check must not have taken
    // the new disk state as the remembered one.
    fixture.controller->checkForOutsideChanges();
    QVERIFY(fixture.controller->showConflictAlert());
}

void TestDocumentControllerWatching::watcherFollowsTheOpenFile()
{
    ControllerFixture fixture;
    const QString path = fixture.path(QStringLiteral("Show.json"));
    ControllerFixture::writeShowFile(path, ControllerFixture::document({"A"}));
    fixture.open(path);
    FileWatcher *first = fixture.controller->fileWatcher();
    QVERIFY(first);
    QCOMPARE(first->debounceInterval(), 0.25);
    QCOMPARE(first->url(), std::optional<QString>(path));
    fixture.controller->setLastSavedURL(path);
    // Setting the same path again keeps the existing watcher; the pointer comparison would catch a
    // needless replacement.
    QCOMPARE(fixture.controller->fileWatcher(), first);

    fixture.edit();
    QVERIFY(fixture.controller->saveToURL(path));
    // After a save only a working watcher is required, not the same object as before.
    QVERIFY(fixture.controller->fileWatcher());
    QVERIFY(fixture.controller->fileWatcher()->isWatching());

    fixture.controller->setLastSavedURL(std::nullopt);
    QVERIFY(!fixture.controller->fileWatcher());
}

QTEST_GUILESS_MAIN(TestDocumentControllerWatching)
void TestDocumentControllerWatching::retiredWatcherGoesWithTheController()
{
    auto fixture = std::make_unique<ControllerFixture>();
    const QString first = fixture->path(QStringLiteral("A.json"));
    const QString second = fixture->path(QStringLiteral("B.json"));
    ControllerFixture::writeShowFile(first, ControllerFixture::document({"A"}));
    ControllerFixture::writeShowFile(second, ControllerFixture::document({"B"}));
    fixture->open(first);
    // QPointer turns null when the watcher is destroyed, which lets the test observe its lifetime
    // without owning it.
    const QPointer<FileWatcher> retired = fixture->controller->fileWatcher();
    QVERIFY(retired);
    // Opening another file retires the first watcher, to be freed on a later turn.
    fixture->open(second);
    QVERIFY(fixture->controller->fileWatcher() != retired.data());
    // No event loop turn has run since the second open, so the retired watcher still exists.
    QVERIFY(retired);
    // Its thread calls the store's self-write test; the store may go right after the controller.
    fixture->controller.reset();
    // Checked without processing events: destroying the controller has to free the retired watcher
    // itself and cannot leave it to a deferred deletion.
    QVERIFY(retired.isNull());
}

#include "tst_DocumentControllerWatching.moc"
