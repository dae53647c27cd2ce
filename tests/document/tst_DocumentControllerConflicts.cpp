/*
 * Checks the ways out of a clash between edits in memory and the show file on disk: reading the
 * file again, writing the edits over it, carrying on without a file, or choosing a file in the
 * open panel. The reload and keep tests start from conflictedFile, which leaves the controller
 * dirty with a conflict pending on the path it returns. The tests of a missing file save one,
 * remove it, and set the pending path and alert flag by hand. Afterwards the hub's cue stacks, the
 * controller's flags and paths, and the file itself are compared, as these must agree. Where an
 * action fails, edits and prompt must still be there.
 */
#include "ControllerFixture.h"
#include "DocumentFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

// The newest pre-save snapshot of a document in the store's snapshot folder.
QString newestSnapshot(const ControllerFixture &fixture, const QString &baseName)
{
    // The folder is named after the document without its suffix: Show.cuestack has its snapshots
    // in Backups/Show.
    const QDir folder(fixture.supportFolder() + QStringLiteral("/Backups/") + baseName);
    // Sorted by name, so the last entry is the newest as long as snapshot names sort in the order
    // they were made.
    const QStringList names = folder.entryList(QDir::Files, QDir::Name);
    // A folder that is missing or empty gives an empty string; last() must not be called on an
    // empty list.
    return names.isEmpty() ? QString() : folder.filePath(names.last());
}

// An open file, edited in memory, then rewritten by another program with the stacks given;
// the conflict is raised as an activation finds it.
QString conflictedFile(ControllerFixture &fixture, const QStringList &theirStacks)
{
    const QString path = fixture.path(QStringLiteral("Show.cuestack"));
    ControllerFixture::writeShowFile(path, ControllerFixture::document({"Original"}));
    // The open has to come before the outside rewrite: it gives the controller a state to compare
    // with, and otherwise it would simply load their version.
    fixture.open(path);
    fixture.edit();
    ControllerFixture::writeShowFile(path, ControllerFixture::document(theirStacks, 3));
    ControllerFixture::changeOutside(path);
    // With a window of zero, no change on disk is taken for the echo of the store's own write. The
    // setting stays for the rest of the test.
    fixture.store->setSelfWriteSettleWindow(0);
    // Called directly, so the conflict is up when this helper returns, without waiting for the
    // watcher or an event loop.
    fixture.controller->checkForOutsideChanges();
    return path;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for its
// namesake. Each test builds its own fixture, so none depends on what another left behind.
class TestDocumentControllerConflicts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void reloadTakesTheFile();
    void reloadThatCannotRead();
    void keepMyVersionWritesOverTheirs();
    void keepMyVersionWatchesTheNewFile();
    void keepMyVersionReloadsInstead_data();
    void keepMyVersionReloadsInstead();
    void keepMyVersionThatCannotWrite();
    void continueWithoutAFile();
    void locateFile_data();
    void locateFile();
    void locateFileSavesFirst();
};

void TestDocumentControllerConflicts::reloadTakesTheFile()
{
    ControllerFixture fixture;
    const QString path = conflictedFile(fixture, {"Theirs A", "Theirs B"});
    DocumentController &controller = *fixture.controller;
    QVERIFY(controller.showConflictAlert());
    QVERIFY(controller.isDirty());
    // The file first opened had one stack, theirs has two. Index 1 is therefore "Theirs B" after
    // the reload, and a selection reset to 0 would show.
    fixture.data.setSelectedCueStackIndex(1);

    controller.reloadFromDisk();
    fixture.settle();

    QCOMPARE(stackNames(fixture.data.cueStacks()), (QStringList {"Theirs A", "Theirs B"}));
    QVERIFY(!controller.isDirty());
    QVERIFY(!controller.documentChangedExternally());
    QVERIFY(!controller.pendingConflictURL());
    QCOMPARE(controller.lastSavedURL(), std::optional<QString>(path));
    // The same file: the selection stays. Undo starts afresh from the file.
    QCOMPARE(fixture.data.selectedCueStackIndex(), 1);
    QCOMPARE(fixture.editor->history().snapshots().size(), 1);
    // The reload must also remember the state of the file it read, or the next check would report
    // the same change again.
    QVERIFY(fixture.store->rememberedDiskState() == fixture.store->diskState(path).value());
    QVERIFY(!controller.fileChangedOnDisk(path));
}

void TestDocumentControllerConflicts::reloadThatCannotRead()
{
    ControllerFixture fixture;
    const QString path = conflictedFile(fixture, {"Theirs"});
    QFile file(path);
    // Broken after the conflict was raised, so it is the reload itself that meets content it
    // cannot decode.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{ broken");
    file.close();
    const QList<CueStack> mine = fixture.data.cueStacks();

    fixture.controller->reloadFromDisk();

    QCOMPARE(fixture.ui.alertTitles(), QStringList {QStringLiteral("Error Opening File")});
    // A failed reload must not touch the hub, and the conflict stays pending so that the user can
    // still choose to keep the edits.
    QCOMPARE(fixture.data.cueStacks(), mine);
    QVERIFY(fixture.controller->isDirty());
    QVERIFY(fixture.controller->documentChangedExternally());
    QCOMPARE(fixture.controller->pendingConflictURL(), std::optional<QString>(path));
}

void TestDocumentControllerConflicts::keepMyVersionWritesOverTheirs()
{
    ControllerFixture fixture;
    const QString path = conflictedFile(fixture, {"Theirs"});
    // Read before keepMyVersion replaces the file; afterwards these bytes exist only in the
    // snapshot.
    const QByteArray theirs = bytesOf(path);
    const QList<CueStack> mine = fixture.data.cueStacks();
    int notified = 0;
    fixture.controller->setNotifyWebClients([&notified] { ++notified; });

    fixture.controller->keepMyVersion();

    QCOMPARE(ControllerFixture::readShowFile(path).cueStacks, mine);
    // The other program's version survives as the newest pre-save snapshot.
    QCOMPARE(bytesOf(newestSnapshot(fixture, QStringLiteral("Show"))), theirs);
    DocumentController &controller = *fixture.controller;
    QVERIFY(!controller.isDirty());
    QVERIFY(!controller.documentChangedExternally());
    QVERIFY(!controller.pendingConflictURL());
    QVERIFY(controller.lastSaveDate());
    QCOMPARE(notified, 1);
    // The state remembered is that of the controller's own write, so this save is not taken for
    // another outside change.
    QVERIFY(fixture.store->rememberedDiskState() == fixture.store->diskState(path).value());
    QVERIFY(fixture.ui.alerts.isEmpty());
}

void TestDocumentControllerConflicts::keepMyVersionWatchesTheNewFile()
{
    ControllerFixture fixture;
    const QString path = conflictedFile(fixture, {"Theirs"});
    // Kept for its address only: the save may destroy this watcher, so it is compared below but
    // never dereferenced.
    const FileWatcher *before = fixture.controller->fileWatcher();
    QVERIFY(before);

    fixture.controller->keepMyVersion();

    // A fresh watcher, as after every save; the write replaced the file it followed.
    const FileWatcher *after = fixture.controller->fileWatcher();
    QVERIFY(after);
    QVERIFY(after != before);
    QVERIFY(after->isWatching());
    QCOMPARE(after->url(), std::optional<QString>(path));

    // A second outside change shows that the new watcher really follows the replaced file. The
    // test does not call checkForOutsideChanges this time; QTRY_VERIFY runs the event loop until
    // the flag is set or the wait times out.
    ControllerFixture::writeShowFile(path, ControllerFixture::document({"Again"}, 4));
    ControllerFixture::changeOutside(path);
    QTRY_VERIFY(fixture.controller->documentChangedExternally());
}

void TestDocumentControllerConflicts::keepMyVersionReloadsInstead_data()
{
    // In both rows writing would do harm: an empty hub would wipe out their stacks, and a prompt
    // about another file would put this show over an unrelated one. keepMyVersion has to fall back
    // to reading.
    QTest::addColumn<bool>("emptyHub");
    QTest::addColumn<bool>("promptAboutAnotherFile");
    QTest::newRow("no cue stacks in memory") << true << false;
    QTest::newRow("prompt about a file that is not the open one") << false << true;
}

void TestDocumentControllerConflicts::keepMyVersionReloadsInstead()
{
    QFETCH(bool, emptyHub);
    QFETCH(bool, promptAboutAnotherFile);
    ControllerFixture fixture;
    QString target = conflictedFile(fixture, {"Theirs"});
    const QString open = target;
    if (promptAboutAnotherFile) {
        target = fixture.path(QStringLiteral("Other.cuestack"));
        ControllerFixture::writeShowFile(target, ControllerFixture::document({"Other"}));
        // The pending path now names Other.cuestack while the open document is still
        // Show.cuestack.
        fixture.controller->setPendingConflictURL(target);
    }
    if (emptyHub)
        fixture.data.setCueStacks({});
    const QByteArray onDisk = bytesOf(open);

    fixture.controller->keepMyVersion();

    // Nothing written: the prompt's file was read instead.
    QCOMPARE(bytesOf(open), onDisk);
    QCOMPARE(
        stackNames(fixture.data.cueStacks()),
        QStringList {promptAboutAnotherFile ? QStringLiteral("Other") : QStringLiteral("Theirs")});
    // The document follows the file that was read, so in the second row it moves from
    // Show.cuestack to Other.cuestack.
    QCOMPARE(fixture.controller->lastSavedURL(), std::optional<QString>(target));
    QVERIFY(!fixture.controller->isDirty());
    QVERIFY(!fixture.controller->pendingConflictURL());
}

void TestDocumentControllerConflicts::keepMyVersionThatCannotWrite()
{
    ControllerFixture fixture;
    const QString path = conflictedFile(fixture, {"Theirs"});
    // The written file does not read back: the store's verification fails.
    fixture.store->setAfterWriteHook([](const QString &written) {
        // Runs between the store's write and its check, on whatever path the store has just
        // written.
        QFile file(written);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write("garbage");
    });

    fixture.controller->keepMyVersion();

    QCOMPARE(fixture.ui.alertTitles(), QStringList {QStringLiteral("Error Saving File")});
    // Still dirty and still in conflict, so the user can try again or reload.
    QVERIFY(fixture.controller->isDirty());
    QVERIFY(fixture.controller->documentChangedExternally());
    QCOMPARE(fixture.controller->pendingConflictURL(), std::optional<QString>(path));
}

void TestDocumentControllerConflicts::continueWithoutAFile()
{
    ControllerFixture fixture;
    const QString path = fixture.path(QStringLiteral("Moved.cuestack"));
    fixture.data.setCueStacks(ControllerFixture::document({"Mine"}).cueStacks);
    // A real save first, so that there is a watcher, a bookmark and a remembered disk state for
    // the detach to clear.
    QVERIFY(fixture.controller->saveToURL(path));
    QVERIFY(QFile::remove(path));
    fixture.controller->setPendingConflictURL(path);
    fixture.controller->setShowMissingFileAlert(true);
    const QList<CueStack> mine = fixture.data.cueStacks();

    fixture.controller->detachFromMissingFile();

    DocumentController &controller = *fixture.controller;
    QCOMPARE(fixture.data.cueStacks(), mine);
    QCOMPARE(controller.fileName(), QStringLiteral("Untitled"));
    QVERIFY(controller.isDirty());
    QVERIFY(fixture.ui.edited);
    QVERIFY(fixture.ui.title.startsWith(QStringLiteral("Untitled — Edited - ")));
    QVERIFY(!controller.lastSavedURL());
    QVERIFY(!controller.pendingConflictURL());
    QVERIFY(!controller.fileWatcher());
    // Launch looks for the last document under these keys; one left behind could bring the missing
    // file back.
    for (const QString &key : {DocumentStore::lastDocumentBookmarkKey,
                               DocumentStore::diskStateDefaultsKey, DocumentStore::lastSavedURLKey})
        QVERIFY2(!fixture.defaults->contains(key), qPrintable(key));

    // Untitled now: auto-save goes to a recovery file.
    controller.autosave();
    QVERIFY(controller.lastRecoveryURL());
}

void TestDocumentControllerConflicts::locateFile_data()
{
    QTest::addColumn<QString>("answer"); // empty: the panel is cancelled
    QTest::addColumn<bool>("opens");
    QTest::newRow("cancelled") << QString() << false;
    QTest::newRow("the moved show file") << "Found/Show.cuestack" << true;
    // A backup can be picked but is not opened as the document: the stacks and the saved path stay
    // as they were.
    QTest::newRow("a backup file") << "Found/Show.backup.json" << false;
}

void TestDocumentControllerConflicts::locateFile()
{
    QFETCH(QString, answer);
    QFETCH(bool, opens);
    ControllerFixture fixture;
    const QString missing = fixture.path(QStringLiteral("Show.cuestack"));
    fixture.data.setCueStacks(ControllerFixture::document({"Mine"}).cueStacks);
    QVERIFY(fixture.controller->saveToURL(missing));
    QVERIFY(QDir(fixture.dir.path()).mkpath(QStringLiteral("Found")));
    for (const QString &name :
         {QStringLiteral("Found/Show.cuestack"), QStringLiteral("Found/Show.backup.json")})
        ControllerFixture::writeShowFile(fixture.path(name),
                                         ControllerFixture::document({"Found"}));
    QVERIFY(QFile::remove(missing));
    fixture.controller->setPendingConflictURL(missing);
    fixture.controller->setShowMissingFileAlert(true);
    // The fake panel takes its answer from this queue, so it is filled before the panel is shown;
    // nullopt stands for a cancel.
    fixture.ui.openAnswers.push_back(answer.isEmpty() ? std::nullopt
                                                      : std::optional(fixture.path(answer)));

    fixture.controller->showOpenPanel();
    fixture.settle();

    QCOMPARE(fixture.ui.openPanels.size(), 1);
    QCOMPARE(fixture.ui.openPanels.first().startFolder, QFileInfo(missing).absolutePath());
    // Alert and pending path are cleared whatever the answer, even on a cancel.
    QVERIFY(!fixture.controller->showMissingFileAlert());
    QVERIFY(!fixture.controller->pendingConflictURL());
    // This flag follows the choice, not its success: the backup row sets it although nothing is
    // opened.
    QCOMPARE(fixture.controller->hasExplicitlyOpenedFile(), !answer.isEmpty());
    const QString expected = opens ? fixture.path(answer) : missing;
    QCOMPARE(fixture.controller->lastSavedURL(), std::optional<QString>(expected));
    QCOMPARE(stackNames(fixture.data.cueStacks()),
             QStringList {opens ? QStringLiteral("Found") : QStringLiteral("Mine")});
}

void TestDocumentControllerConflicts::locateFileSavesFirst()
{
    ControllerFixture fixture;
    const QString open = fixture.path(QStringLiteral("Open.cuestack"));
    const QString found = fixture.path(QStringLiteral("Found.cuestack"));
    fixture.data.setCueStacks(ControllerFixture::document({"Mine"}).cueStacks);
    QVERIFY(fixture.controller->saveToURL(open));
    ControllerFixture::writeShowFile(found, ControllerFixture::document({"Found"}));
    fixture.edit();
    // Copied now, because opening the located file replaces the hub's stacks.
    const QList<CueStack> edited = fixture.data.cueStacks();
    fixture.ui.openAnswers.push_back(found);

    fixture.controller->showOpenPanel();

    // The save-first guard wrote the edits before the located file was opened.
    QCOMPARE(ControllerFixture::readShowFile(open).cueStacks, edited);
    QCOMPARE(fixture.controller->lastSavedURL(), std::optional<QString>(found));
}

// No GUI application is needed, as alerts and panels go to the fake presenter. The generated moc
// file is included below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestDocumentControllerConflicts)
#include "tst_DocumentControllerConflicts.moc"
