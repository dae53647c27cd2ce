/*
 * Checks how BackupManager copies a saved document into a library folder and records the copy in a
 * manifest. The usual path hands makeReport the encoded bytes, the document's path and the decoded
 * value, then compares the returned report with what stands on disk under Backups. Static helpers
 * for naming, manifest decoding and writing are called without a manager. The tests share only
 * m_root, which is replaced before every run, so files prepared by one are not seen by the next.
 */
#include "StorageTestSupport.h"
#include "storage/BackupManager.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace StorageTest;

class TestBackupManager : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void libraryBackupIsByteIdenticalAndRecorded();
    void savingAgainKeepsOneEntryAtTheEnd();
    void backupNames_data();
    void backupNames();
    void emptyDocumentTouchesNothing();
    void unreadableManifestStartsAfresh_data();
    void unreadableManifestStartsAfresh();
    void readableManifestKeepsOtherEntries_data();
    void readableManifestKeepsOtherEntries();
    void readOnlyBackupBecomesWritable();
    void linkedBackupIsNotChmodded();
    void undecodableCopyFailsVerification();
    void unwritableFolderFailsTheTier();
    void reportArrivesOnTheMainThread();

private:
    QString backups() const { return m_root->path() + QStringLiteral("/Backups"); }
    // Reads the manifest anew from disk at each call. A missing or unparsable file gives an empty
    // array, because the QJson classes answer with empty values instead of failing, so the size
    // checks in the tests report it.
    QJsonArray manifestEntries() const
    {
        return QJsonDocument::fromJson(readAll(backups() + QStringLiteral("/Manifest.json")))
            .object()
            .value(QStringLiteral("entries"))
            .toArray();
    }

    std::unique_ptr<QTemporaryDir> m_root;
};

// QtTest calls this before each test function and each data row. The assignment destroys the
// previous QTemporaryDir, which deletes its folder.
void TestBackupManager::init()
{
    m_root = std::make_unique<QTemporaryDir>();
}

void TestBackupManager::libraryBackupIsByteIdenticalAndRecorded()
{
    BackupManager manager(m_root->path());
    const QByteArray bytes = bytesOf(show(QStringLiteral("A")));
    // The stamp in the manifest has whole seconds, so it can lie before the moment of the call: a
    // backup at 12:00:05.700 is recorded as 12:00:05. One second of slack keeps the comparison
    // below from failing on that.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    const auto report = manager.makeReport(bytes, QStringLiteral("/shows/Gala.cuestack"),
                                           show(QStringLiteral("A")));
    QCOMPARE(report.writtenCount, 1);
    QCOMPARE(report.totalCount, 1);
    QCOMPARE(report.tiers.size(), 1);
    const auto &tier = report.tiers.first();
    QCOMPARE(tier.tier, QStringLiteral("Library"));
    QVERIFY(tier.succeeded);
    QVERIFY(!tier.error);
    const QString backup = backups() + QStringLiteral("/Gala.backup.cuestack");
    QCOMPARE(tier.url, std::optional<QString>(backup));
    QCOMPARE(readAll(backup), bytes);

    const QByteArray manifestBytes = readAll(backups() + QStringLiteral("/Manifest.json"));
    const QJsonArray entries = manifestEntries();
    QCOMPARE(entries.size(), 1);
    const QJsonObject entry = entries.first().toObject();
    // keys() returns the names sorted, so the expected list is alphabetical; comparing the whole
    // list also catches an additional key.
    QCOMPARE(entry.keys(), (QStringList {"byteCount", "filename", "sha256", "timestamp"}));
    QCOMPARE(entry.value("filename").toString(), QStringLiteral("Gala.backup.cuestack"));
    QCOMPARE(entry.value("byteCount").toInteger(), qint64(bytes.size()));
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(readAll(backup), QCryptographicHash::Sha256).toHex());
    QCOMPARE(entry.value("sha256").toString(), digest);
    QCOMPARE(entry.value("sha256").toString().size(), 64);
    const QString stamp = entry.value("timestamp").toString();
    // Whole seconds and a closing Z: a fraction such as 05.700Z or an offset such as +00:00 would
    // not match.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$"))
                 .match(stamp)
                 .hasMatch(),
             qPrintable(stamp));
    const QDateTime when = QDateTime::fromString(stamp, Qt::ISODate);
    QVERIFY(when >= before && when <= QDateTime::currentDateTimeUtc());
    // Pretty-printed, and it reads back as a manifest.
    QVERIFY(manifestBytes.contains("\n    \"entries\""));
    const auto decoded = BackupManager::decodeManifest(manifestBytes);
    QVERIFY(decoded);
    QCOMPARE(decoded->entries.first().sha256, digest);
}

// The manifest has one entry per file name, in the order of their latest backups. The five calls
// lead through A; A, B; B, A; A, B; and finally B, A: a repeated name loses its old entry and gets
// a new one at the end.
void TestBackupManager::savingAgainKeepsOneEntryAtTheEnd()
{
    BackupManager manager(m_root->path());
    const SavedData a = show(QStringLiteral("A"));
    const SavedData b = show(QStringLiteral("B"));
    manager.makeReport(bytesOf(a), QStringLiteral("/shows/A.cuestack"), a);
    manager.makeReport(bytesOf(b), QStringLiteral("/shows/B.cuestack"), b);
    SavedData changed = a;
    changed.cueStacks.first().name = QStringLiteral("A, later");
    manager.makeReport(bytesOf(changed), QStringLiteral("/shows/A.cuestack"), changed);
    // The same file name elsewhere shares the backup and its entry.
    manager.makeReport(bytesOf(b), QStringLiteral("/elsewhere/B.cuestack"), b);
    manager.makeReport(bytesOf(changed), QStringLiteral("/shows/A.cuestack"), changed);

    const QJsonArray entries = manifestEntries();
    QStringList names;
    for (const QJsonValue &entry : entries)
        names << entry.toObject().value("filename").toString();
    QCOMPARE(names, (QStringList {"B.backup.cuestack", "A.backup.cuestack"}));
    QCOMPARE(readAll(backups() + QStringLiteral("/A.backup.cuestack")), bytesOf(changed));
    QCOMPARE(QDir(backups()).entryList(QDir::Files).size(), 3);
}

// Each row gives a document path and the file name expected for its backup: base name, then
// .backup, then the extension in small letters, or json if there is none.
void TestBackupManager::backupNames_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("backup");
    QTest::newRow("show file") << "/s/Gala.cuestack"
                               << "Gala.backup.cuestack";
    QTest::newRow("extension lowered") << "/s/Gala.JSON"
                                       << "Gala.backup.json";
    QTest::newRow("no extension") << "/s/Gala"
                                  << "Gala.backup.json";
    QTest::newRow("last extension only") << "/s/Gala.v2.cuestack"
                                         << "Gala.v2.backup.cuestack";
    // The only dot comes first, so the base name is empty. Without a substitute the backup would
    // be .backup.cuestack, a hidden file on Unix.
    QTest::newRow("no base name") << "/s/.cuestack"
                                  << "_Untitled.backup.cuestack";
}

void TestBackupManager::backupNames()
{
    QFETCH(QString, document);
    QFETCH(QString, backup);
    QCOMPARE(BackupManager::libraryBackupURL(document, QStringLiteral("/lib")),
             QStringLiteral("/lib/") + backup);
}

// A refused document still yields a report with one failed tier: totalCount stays 1 while
// writtenCount is 0, and the tier has an error but no url.
void TestBackupManager::emptyDocumentTouchesNothing()
{
    BackupManager manager(m_root->path());
    const auto report = manager.makeReport("{}", QStringLiteral("/s/Gala.cuestack"), SavedData());
    QCOMPARE(report.writtenCount, 0);
    QCOMPARE(report.totalCount, 1);
    QCOMPARE(report.tiers.size(), 1);
    QCOMPARE(report.tiers.first().tier, QStringLiteral("Library"));
    QVERIFY(!report.tiers.first().succeeded);
    QVERIFY(!report.tiers.first().url);
    QCOMPARE(report.tiers.first().error->description(),
             QStringLiteral("Refusing to write a backup of an empty document."));
    // init() makes only the root, so a missing Backups folder shows that the refusal comes before
    // any folder is created.
    QVERIFY(!QFileInfo::exists(backups()));
}

// Manifests that must be rejected as a whole. Four of the five are valid JSON, and in three of
// them a single absent or malformed field is enough to discard the list.
void TestBackupManager::unreadableManifestStartsAfresh_data()
{
    QTest::addColumn<QByteArray>("manifest");
    QTest::newRow("not JSON") << QByteArray("{ nope");
    QTest::newRow("entry without timestamp") << QByteArray(
        R"({"entries":[{"filename":"Old.backup.cuestack","sha256":"00","byteCount":1}]})");
    QTest::newRow("timestamp not ISO") << QByteArray(
        R"({"entries":[{"filename":"Old.backup.cuestack","sha256":"00","byteCount":1,"timestamp":"yesterday"}]})");
    QTest::newRow("byte count not whole") << QByteArray(
        R"({"entries":[{"filename":"Old.backup.cuestack","sha256":"00","byteCount":1.5,"timestamp":"2024-01-01T00:00:00Z"}]})");
    QTest::newRow("no entries key") << QByteArray(R"({"items":[]})");
}

// A manifest that cannot be decoded does not fail the backup. It is replaced by one with just the
// new entry: Old.backup.cuestack from the rows is gone, hence a size of 1 and not 2.
void TestBackupManager::unreadableManifestStartsAfresh()
{
    QFETCH(QByteArray, manifest);
    QVERIFY(writeFile(backups() + QStringLiteral("/Manifest.json"), manifest));
    BackupManager manager(m_root->path());
    const SavedData a = show(QStringLiteral("A"));
    const auto report = manager.makeReport(bytesOf(a), QStringLiteral("/s/Gala.cuestack"), a);
    QVERIFY(report.tiers.first().succeeded);
    const QJsonArray entries = manifestEntries();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().toObject().value("filename").toString(),
             QStringLiteral("Gala.backup.cuestack"));
}

// Entries that must survive another document's backup. The row with an offset names the same
// instant as the first one: 02:00 at +02:00 is 00:00 UTC.
void TestBackupManager::readableManifestKeepsOtherEntries_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::newRow("as written") << QByteArray(
        R"({"filename":"Old.backup.cuestack","sha256":"00","byteCount":1,"timestamp":"2024-01-01T00:00:00Z"})");
    QTest::newRow("time zone offset") << QByteArray(
        R"({"filename":"Old.backup.cuestack","sha256":"00","byteCount":1,"timestamp":"2024-01-01T02:00:00+02:00"})");
    // A signed count: odd, but no reason to drop every other entry.
    QTest::newRow("negative byte count") << QByteArray(
        R"({"filename":"Old.backup.cuestack","sha256":"00","byteCount":-1,"timestamp":"2024-01-01T00:00:00Z"})");
}

// Counterpart of unreadableManifestStartsAfresh: the old entry keeps position 0 and the new one is
// appended at 1, since the two file names differ.
void TestBackupManager::readableManifestKeepsOtherEntries()
{
    QFETCH(QByteArray, entry);
    QVERIFY(writeFile(backups() + QStringLiteral("/Manifest.json"),
                      QByteArray(R"({"entries":[)") + entry + "]}"));
    BackupManager manager(m_root->path());
    const SavedData a = show(QStringLiteral("A"));
    const auto report = manager.makeReport(bytesOf(a), QStringLiteral("/s/Gala.cuestack"), a);
    QVERIFY(report.tiers.first().succeeded);
    const QJsonArray entries = manifestEntries();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0).toObject().value("filename").toString(),
             QStringLiteral("Old.backup.cuestack"));
    QCOMPARE(entries.at(1).toObject().value("filename").toString(),
             QStringLiteral("Gala.backup.cuestack"));
}

// Starts from a backup with mode 0444. Afterwards the owner may write, while others may still read
// but not write, as in 0644; the group's write bit is not checked.
void TestBackupManager::readOnlyBackupBecomesWritable()
{
    const QString backup = backups() + QStringLiteral("/Gala.backup.cuestack");
    QVERIFY(writeFile(backup, "old"));
    QVERIFY(QFile::setPermissions(
        backup, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    BackupManager manager(m_root->path());
    const SavedData a = show(QStringLiteral("A"));
    QVERIFY(manager.makeReport(bytesOf(a), QStringLiteral("/s/Gala.cuestack"), a)
                .tiers.first()
                .succeeded);
    QCOMPARE(readAll(backup), bytesOf(a));
    const auto permissions = QFile::permissions(backup);
    QVERIFY(permissions.testFlag(QFileDevice::WriteOwner));
    QVERIFY(permissions.testFlag(QFileDevice::ReadOther));
    QVERIFY(!permissions.testFlag(QFileDevice::WriteOther));
}

void TestBackupManager::linkedBackupIsNotChmodded()
{
    // A link in place of the backup, to a file whose folder takes no new files: the write fails,
    // and the linked file's permissions stay as they were.
    const QString elsewhere = m_root->filePath(QStringLiteral("elsewhere"));
    const QString target = elsewhere + QStringLiteral("/theirs.txt");
    QVERIFY(writeFile(target, "theirs"));
    QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner));
    const QString backup = backups() + QStringLiteral("/Gala.backup.cuestack");
    // QFile::link does not create missing folders, so Backups has to exist before the link.
    QVERIFY(QDir().mkpath(backups()));
    QVERIFY(QFile::link(target, backup));
    ReadOnlyFolder locked(elsewhere);
    if (!locked.usable())
        QSKIP("cannot make a folder read-only here");
    QVERIFY(!BackupManager::coordinatedWrite("new", backup));
    // Owner, group and others only: the "user" flags tell what we may do, which for root is all.
    const auto modeBits = QFileDevice::Permissions(0x7777) & ~QFileDevice::Permissions(0x0700);
    QCOMPARE(QFile::permissions(target) & modeBits, QFileDevice::ReadOwner);
    QCOMPARE(readAll(target), QByteArray("theirs"));
}

// The bytes and the decoded value disagree: the value has a cue stack, so the refusal of empty
// documents does not apply, and the error arises only when the written copy is decoded again.
void TestBackupManager::undecodableCopyFailsVerification()
{
    BackupManager manager(m_root->path());
    const auto report = manager.makeReport("not a show", QStringLiteral("/s/Gala.cuestack"),
                                           show(QStringLiteral("A")));
    QCOMPARE(report.writtenCount, 0);
    const auto &tier = report.tiers.first();
    QCOMPARE(tier.tier, QStringLiteral("Library"));
    QVERIFY(!tier.succeeded);
    QVERIFY(!tier.url);
    QCOMPARE(tier.error->kind, BackupManager::BackupError::Kind::verifyFailed);
    QVERIFY2(tier.error->description().startsWith(
                 QStringLiteral("Backup tier * verification failed after write: ")),
             qPrintable(tier.error->description()));
    // The copy stays; the manifest is not touched.
    QCOMPARE(readAll(backups() + QStringLiteral("/Gala.backup.cuestack")),
             QByteArray("not a show"));
    QVERIFY(!QFileInfo::exists(backups() + QStringLiteral("/Manifest.json")));
}

// Only the folder is locked, not the old backup in it. The expected failure shows that the write
// needs to create a file beside the old one, and that the old bytes survive when it cannot.
void TestBackupManager::unwritableFolderFailsTheTier()
{
    const QString backup = backups() + QStringLiteral("/Gala.backup.cuestack");
    QVERIFY(writeFile(backup, "previous"));
    ReadOnlyFolder locked(backups());
    if (!locked.usable())
        QSKIP("cannot make a folder read-only here");
    BackupManager manager(m_root->path());
    const SavedData a = show(QStringLiteral("A"));
    const auto report = manager.makeReport(bytesOf(a), QStringLiteral("/s/Gala.cuestack"), a);
    const auto &tier = report.tiers.first();
    QVERIFY(!tier.succeeded);
    QCOMPARE(tier.error->kind, BackupManager::BackupError::Kind::writeFailed);
    QVERIFY(tier.error->description().startsWith(
        QStringLiteral("Backup tier Library failed to write: ")));
    QCOMPARE(readAll(backup), QByteArray("previous"));
}

// The callback writes to locals captured by reference, so the test must not return before the
// report has arrived.
void TestBackupManager::reportArrivesOnTheMainThread()
{
    BackupManager manager(m_root->path());
    const SavedData a = show(QStringLiteral("A"));
    std::optional<BackupManager::Report> received;
    QThread *deliveredOn = nullptr;
    manager.backUp(bytesOf(a), QStringLiteral("/s/Gala.cuestack"), a,
                   [&](const BackupManager::Report &report) {
                       received = report;
                       deliveredOn = QThread::currentThread();
                   });
    // Runs the event loop while it polls. The main thread has to process events for the callback
    // to reach it; a plain blocking wait would hold the report up.
    QTRY_VERIFY(received.has_value());
    QCOMPARE(deliveredOn, QCoreApplication::instance()->thread());
    QCOMPARE(received->writtenCount, 1);
}

// Creates a QCoreApplication without a GUI, which the event loop and the thread comparison above
// need.
QTEST_GUILESS_MAIN(TestBackupManager)
#include "tst_BackupManager.moc"
