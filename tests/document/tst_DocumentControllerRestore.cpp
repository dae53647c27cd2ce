/*
 * Checks how a DocumentController restores a backup. The controller first writes a recovery copy
 * of the stacks in memory, then decodes the backup, and only then replaces the data; with a file
 * open it also saves the result over that file. The tests break this chain at different steps and
 * check what survives in memory, on disk and in the alerts. The last test covers which path is
 * shown when the user asks to see the backups.
 */
#include "ControllerFixture.h"
#include "DocumentFiles.h"
#include "StdoutCapture.h"

#include "storage/BackupManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

// Sorted by name so that lists can be compared directly. QDir gives an empty list for a folder
// that does not exist, so no recovery copy and no folder look the same to the callers.
QStringList recoveryFiles(const ControllerFixture &fixture)
{
    return QDir(fixture.supportFolder() + QStringLiteral("/Recovery"))
        .entryList(QDir::Files, QDir::Name);
}

// The file name is fixed, because one test expects it in the restored document's name. A second
// call on the same fixture would overwrite the first backup.
QString backupFile(ControllerFixture &fixture, const QStringList &stacks)
{
    const QString path = fixture.path(QStringLiteral("Show.backup.cuestack"));
    ControllerFixture::writeShowFile(path, ControllerFixture::document(stacks, 3));
    return path;
}

// Writes the open file's verification garbage, so that the save over it fails.
void failSavesTo(ControllerFixture &fixture, const QString &path)
{
    // The path is captured by value since the hook runs long after this function has returned.
    // Writes to other paths are left alone, so the failure hits the open file and not the recovery
    // copy.
    fixture.store->setAfterWriteHook([path](const QString &written) {
        if (written != path)
            return;
        QFile file(written);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write("garbage");
    });
}

} // namespace

// The slots ending in _data supply the rows for the test of the same name; the others run once,
// each with a fixture of its own.
class TestDocumentControllerRestore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void intoTheOpenFile();
    void intoAnUntitledDocument();
    void saveOverTheOpenFileFails();
    void recoveryCopyFails_data();
    void recoveryCopyFails();
    void emptyBackup();
    void unreadableBackup();
    void nothingInMemoryMakesNoRecoveryCopy();
    void revealBackups_data();
    void revealBackups();
};

// The document is saved and then edited, so the recovery copy can be told apart from the file: it
// must hold the edited stacks, not the saved ones.
void TestDocumentControllerRestore::intoTheOpenFile()
{
    ControllerFixture fixture;
    const QString open = fixture.path(QStringLiteral("Show.cuestack"));
    fixture.data.setCueStacks(ControllerFixture::document({"Mine"}).cueStacks);
    QVERIFY(fixture.controller->saveToURL(open));
    fixture.edit();
    const QList<CueStack> edited = fixture.data.cueStacks();
    const QString backup = backupFile(fixture, {"Backup A", "Backup B"});

    // Standard output is captured only around the restore, and the lines are taken before
    // settling, so the recovery message must be printed during the call itself.
    StdoutCapture capture;
    fixture.controller->restoreFromBackup(backup);
    const QStringList lines = capture.finish();
    fixture.settle();

    // First the recovery copy of what was in memory, under its own name and this launch's stamp.
    const QString recoveryName = QStringLiteral("PreRestore-Show-")
        + fixture.store->recoverySessionStamp() + QStringLiteral(".json");
    QCOMPARE(recoveryFiles(fixture), QStringList {recoveryName});
    const QString recovery = fixture.supportFolder() + QStringLiteral("/Recovery/") + recoveryName;
    QCOMPARE(ControllerFixture::readShowFile(recovery).cueStacks, edited);
    QVERIFY(lines.contains(QStringLiteral("📦 Pre-restore recovery saved at ") + recovery));

    // Then the backup, written over the open file at once.
    QCOMPARE(stackNames(fixture.data.cueStacks()), (QStringList {"Backup A", "Backup B"}));
    QCOMPARE(stackNames(ControllerFixture::readShowFile(open).cueStacks),
             (QStringList {"Backup A", "Backup B"}));
    DocumentController &controller = *fixture.controller;
    // The open file stays the save target and the backup does not take its place. Since the
    // restored content is safely in that file, the document is clean and no recovery file is on
    // offer any more.
    QCOMPARE(controller.lastSavedURL(), std::optional<QString>(open));
    QVERIFY(!controller.isDirty());
    QVERIFY(!controller.lastRecoveryURL());
    QVERIFY(fixture.ui.alerts.isEmpty());
}

// Without an open file there is nowhere to save the restored stacks, so they stay in memory as a
// dirty document, and the recovery copy is named after Untitled.
void TestDocumentControllerRestore::intoAnUntitledDocument()
{
    ControllerFixture fixture;
    fixture.data.setCueStacks(ControllerFixture::document({"Unsaved"}).cueStacks);
    const QString backup = backupFile(fixture, {"Backup"});

    fixture.controller->restoreFromBackup(backup);
    fixture.settle();

    DocumentController &controller = *fixture.controller;
    QCOMPARE(recoveryFiles(fixture),
             QStringList {QStringLiteral("PreRestore-Untitled-")
                          + fixture.store->recoverySessionStamp() + QStringLiteral(".json")});
    QCOMPARE(stackNames(fixture.data.cueStacks()), QStringList {QStringLiteral("Backup")});
    QCOMPARE(controller.fileName(), QStringLiteral("Restored from Show.backup.cuestack"));
    QVERIFY(controller.isDirty());
    // The backup does not become the open file; Save asks where to go.
    QVERIFY(!controller.lastSavedURL());
    QVERIFY(!controller.fileWatcher());
    // With no save target, save has to bring up the save panel, which is the visible proof that it
    // will not write into the backup.
    controller.save();
    QCOMPARE(fixture.ui.savePanels.size(), 1);
}

void TestDocumentControllerRestore::saveOverTheOpenFileFails()
{
    ControllerFixture fixture;
    const QString open = fixture.path(QStringLiteral("Show.cuestack"));
    fixture.data.setCueStacks(ControllerFixture::document({"Mine"}).cueStacks);
    QVERIFY(fixture.controller->saveToURL(open));
    const QString backup = backupFile(fixture, {"Backup"});
    // Installed after the first save, which has to succeed to make the document titled, and before
    // the restore, whose save is the one meant to fail.
    failSavesTo(fixture, open);

    fixture.controller->restoreFromBackup(backup);
    fixture.settle();

    // The restored content lives only in memory: it must count as unsaved, so quitting saves
    // it or asks.
    QCOMPARE(fixture.ui.alertTitles(), QStringList {QStringLiteral("Error Saving File")});
    QCOMPARE(stackNames(fixture.data.cueStacks()), QStringList {QStringLiteral("Backup")});
    QVERIFY(fixture.controller->isDirty());
    QVERIFY(fixture.ui.edited);
}

// Both rows must refuse the restore; titled adds the check that the open file is left alone.
void TestDocumentControllerRestore::recoveryCopyFails_data()
{
    QTest::addColumn<bool>("titled");
    QTest::newRow("dirty titled document") << true;
    QTest::newRow("dirty untitled document") << false;
}

void TestDocumentControllerRestore::recoveryCopyFails()
{
    QFETCH(bool, titled);
    ControllerFixture fixture;
    const QString open = fixture.path(QStringLiteral("Show.cuestack"));
    fixture.data.setCueStacks(ControllerFixture::document({"Mine"}).cueStacks);
    if (titled)
        QVERIFY(fixture.controller->saveToURL(open));
    fixture.edit();
    // Taken after the edit, so for a titled document these stacks differ from the ones on disk,
    // and each side can be checked against its own earlier content.
    const QList<CueStack> edited = fixture.data.cueStacks();
    const QList<CueStack> saved
        = titled ? ControllerFixture::readShowFile(open).cueStacks : QList<CueStack>();
    // A file where the recovery folder should be: the recovery copy cannot be written.
    QVERIFY(QDir().mkpath(fixture.supportFolder()));
    // The folder may be there already, and a file cannot be created under its name until it is
    // gone. Opening the blocker for writing is enough to create it, empty as it is.
    QDir(fixture.supportFolder() + QStringLiteral("/Recovery")).removeRecursively();
    QFile blocker(fixture.supportFolder() + QStringLiteral("/Recovery"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString backup = backupFile(fixture, {"Backup"});

    fixture.controller->restoreFromBackup(backup);
    fixture.settle();

    // Nothing restored, and the user is told why.
    QCOMPARE(fixture.ui.alertTitles(), QStringList {QStringLiteral("Backup Not Restored")});
    QVERIFY(fixture.ui.alerts.first().message.contains(QStringLiteral("recovery file")));
    // Without a recovery copy the edit in memory is the only one there is, so the restore must
    // stop before replacing it.
    QCOMPARE(fixture.data.cueStacks(), edited);
    QVERIFY(fixture.controller->isDirty());
    if (titled)
        QCOMPARE(ControllerFixture::readShowFile(open).cueStacks, saved);
    // The name must not turn into the "Restored from" form, which would claim a restore that did
    // not happen.
    QCOMPARE(fixture.controller->fileName(),
             titled ? QStringLiteral("Show.cuestack") : QStringLiteral("Untitled"));
}

// A backup that decodes but has no stacks is turned down with its own alert, since restoring it
// would wipe the stacks in memory.
void TestDocumentControllerRestore::emptyBackup()
{
    ControllerFixture fixture;
    fixture.data.setCueStacks(ControllerFixture::document({"Mine"}).cueStacks);
    const QList<CueStack> mine = fixture.data.cueStacks();
    const QString backup = fixture.path(QStringLiteral("Empty.backup.json"));
    ControllerFixture::writeShowFile(backup, ControllerFixture::document({}));

    fixture.controller->restoreFromBackup(backup);

    QCOMPARE(fixture.ui.alerts.size(), 1);
    QCOMPARE(fixture.ui.alerts.first().title, QStringLiteral("That backup is empty"));
    QCOMPARE(fixture.ui.alerts.first().message,
             QStringLiteral("Empty.backup.json decoded successfully but contains no cue stacks. "
                            "Nothing was restored."));
    QCOMPARE(fixture.data.cueStacks(), mine);
    // The recovery copy made first stays.
    QCOMPARE(recoveryFiles(fixture).size(), 1);
    QVERIFY(fixture.controller->lastRecoveryURL());
}

void TestDocumentControllerRestore::unreadableBackup()
{
    ControllerFixture fixture;
    fixture.data.setCueStacks(ControllerFixture::document({"Mine"}).cueStacks);
    const QList<CueStack> mine = fixture.data.cueStacks();
    const QString backup = fixture.path(QStringLiteral("Broken.backup.json"));
    QFile file(backup);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // JSON cut off in the middle of the first stack, so decoding fails. By then the recovery copy
    // has been made, and it stays on disk although the stacks in memory were not touched.
    file.write("{ \"cueStacks\": [ {");
    file.close();

    fixture.controller->restoreFromBackup(backup);

    QCOMPARE(fixture.ui.alertTitles(), QStringList {QStringLiteral("Error Opening File")});
    QCOMPARE(fixture.data.cueStacks(), mine);
    QVERIFY(fixture.controller->lastRecoveryURL());
    QVERIFY(QFileInfo::exists(*fixture.controller->lastRecoveryURL()));
}

// No stacks are put into memory before the restore, so there is nothing to rescue: the recovery
// step is skipped without blocking the restore, unlike a recovery copy that fails.
void TestDocumentControllerRestore::nothingInMemoryMakesNoRecoveryCopy()
{
    ControllerFixture fixture;
    const QString backup = backupFile(fixture, {"Backup"});

    fixture.controller->restoreFromBackup(backup);

    QVERIFY(recoveryFiles(fixture).isEmpty());
    QCOMPARE(stackNames(fixture.data.cueStacks()), QStringList {QStringLiteral("Backup")});
}

// An empty expected value stands for the library folder itself. It applies to an untitled document
// and also to a titled one that has no copy in the library yet.
void TestDocumentControllerRestore::revealBackups_data()
{
    QTest::addColumn<bool>("titled");
    QTest::addColumn<bool>("withLibraryCopy");
    QTest::addColumn<QString>("expected"); // relative to the backup library folder
    QTest::newRow("untitled: the library") << false << false << "";
    QTest::newRow("titled with a library copy") << true << true << "/Show.backup.cuestack";
    QTest::newRow("titled without one") << true << false << "";
}

void TestDocumentControllerRestore::revealBackups()
{
    QFETCH(bool, titled);
    QFETCH(bool, withLibraryCopy);
    QFETCH(QString, expected);
    ControllerFixture fixture;
    // Uses the fixture's support folder, so the manager writes into the same library that the
    // expected path is built from. The controller is given a pointer to this local object.
    BackupManager manager(fixture.supportFolder());
    fixture.controller->setBackupManager(&manager);
    const QString library = fixture.supportFolder() + QStringLiteral("/Backups");
    if (titled) {
        const QString open = fixture.path(QStringLiteral("Show.cuestack"));
        ControllerFixture::writeShowFile(open, ControllerFixture::document({"Mine"}));
        // Makes the document titled directly, without opening or saving through the controller, so
        // the library holds a copy only when the row asks for one.
        fixture.controller->setLastSavedURL(open);
        if (withLibraryCopy) {
            QFile file(open);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The copy's name is derived from the path passed along with the bytes: Show.cuestack
            // becomes Show.backup.cuestack, the name expected in the second row.
            QVERIFY(manager.writeLibraryTier(file.readAll(), open).succeeded);
        }
    }

    fixture.controller->revealBackupsInFinder();

    QCOMPARE(fixture.ui.revealed, QStringList {library + expected});
}

// No GUI application is needed here, as alerts, panels and reveal requests are recorded by the
// fixture's ui object.
QTEST_GUILESS_MAIN(TestDocumentControllerRestore)
#include "tst_DocumentControllerRestore.moc"
