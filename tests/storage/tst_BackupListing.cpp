/*
 * Checks how BackupManager lists backups, judges their content and names their places, using real
 * files in an environment made afresh for each run. init() builds the environment and then a
 * manager over its support folder, and cleanup() takes them down in reverse order. Most listing
 * tests write files, ask the manager for snapshots and compare them as short text lines made by
 * row() and rows(). Where order matters, modification times are set by hand, which has to happen
 * after the content is written. Further tests cover the place to reveal, the display texts,
 * background listing and a support folder that cannot be created.
 */
#include "IsolatedEnvironment.h"
#include "StorageTestSupport.h"
#include "storage/BackupManager.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace StorageTest;

namespace {

// One listed record, readably: "tier|file name|valid|verified".
QString row(const BackupManager::Snapshot &snapshot)
{
    // The manifest check has three outcomes, and "-" for no result must stay apart from a failed
    // check. The optional is therefore tested for a value before it is read.
    const QString verified = !snapshot.manifestVerified ? QStringLiteral("-")
        : *snapshot.manifestVerified                    ? QStringLiteral("verified")
                                                        : QStringLiteral("mismatch");
    return QStringLiteral("%1|%2|%3|%4")
        .arg(snapshot.tierLabel, QFileInfo(snapshot.url).fileName(),
             snapshot.isValid ? QStringLiteral("valid") : QStringLiteral("bad file"), verified);
}

QStringList rows(const QList<BackupManager::Snapshot> &snapshots)
{
    QStringList lines;
    for (const auto &snapshot : snapshots)
        lines << row(snapshot);
    return lines;
}

// Builds a manifest with a single entry. The digest comes from hashed and the length from
// byteCount, each given on its own, so a test can make just one of the two disagree with the file.
QByteArray manifestWith(const QString &filename, const QByteArray &hashed, qint64 byteCount,
                        const QString &timestamp = QStringLiteral("2026-03-01T10:00:00Z"))
{
    const QJsonObject entry {
        {QStringLiteral("byteCount"), byteCount},
        {QStringLiteral("filename"), filename},
        {QStringLiteral("sha256"),
         sha256Hex(QCryptographicHash::hash(hashed, QCryptographicHash::Sha256))},
        {QStringLiteral("timestamp"), timestamp},
    };
    return QJsonDocument(QJsonObject {{QStringLiteral("entries"), QJsonArray {entry}}}).toJson();
}

// A fixed moment in UTC, so that neither the clock nor the local time zone affects the order of
// files dated from it.
const QDateTime base = QDateTime(QDate(2026, 3, 1), QTime(12, 0), QTimeZone::utc());

} // namespace

// Qt Test calls init() and cleanup() around each test function and also around each row of a data
// table, so files written for one row are not there for the next.
class TestBackupListing : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void libraryCopyIsCheckedAgainstTheManifest_data();
    void libraryCopyIsCheckedAgainstTheManifest();
    void documentBackupsAreGatheredNewestFirst();
    void equalDatesKeepGatheringOrder();
    void folderListsOnlyShowFiles();
    void wholeLibraryIsListed();
    void namesFollowTheDocument_data();
    void namesFollowTheDocument();
    void untitledDocumentListsNothing();
    void revealTargetFallsBack();
    void locationTexts_data();
    void locationTexts();
    void displayPathsShortenTheHomeFolder();
    void listingInTheBackgroundReportsOnTheMainThread();
    void withoutLibraryFolderOnlyLegacyPlacesAreListed();

private:
    // Members are destroyed in reverse order, so the manager goes before the environment that
    // holds its folders, just as in cleanup().
    std::unique_ptr<IsolatedEnvironment> m_env;
    std::unique_ptr<BackupManager> m_manager;
    QString m_library; // the library folder
    QString m_documents; // the user's document folder
};

void TestBackupListing::init()
{
    m_env = std::make_unique<IsolatedEnvironment>();
    const QString support = m_env->path(QStringLiteral("support/Brevant"));
    m_manager = std::make_unique<BackupManager>(support);
    // The tests build paths below this folder by hand, so "Backups" has to match the name the
    // manager uses.
    m_library = support + QStringLiteral("/Backups");
    m_documents = m_env->path(QStringLiteral("home/Shows"));
    QVERIFY(QDir().mkpath(m_documents));
}

void TestBackupListing::cleanup()
{
    m_manager.reset();
    m_env.reset();
}

void TestBackupListing::libraryCopyIsCheckedAgainstTheManifest_data()
{
    QTest::addColumn<QByteArray>(
        "fileNow"); // what the backup file holds when listed; null: as written
    QTest::addColumn<QByteArray>("manifest"); // null: the one the backup run wrote
    QTest::addColumn<QString>("expected");

    const QByteArray written = bytesOf(show(QStringLiteral("Gala")));
    const QString name = QStringLiteral("Gala.backup.cuestack");
    // A null array means that the file on disk is left alone. QByteArray("") is empty but not
    // null, so it makes the test write an empty file.
    const QByteArray asWritten;

    QTest::newRow("matches the manifest")
        << asWritten << asWritten << "~/.local/share|" + name + "|valid|verified";
    // Half of the JSON cannot be decoded, and its length and digest no longer fit the manifest, so
    // both parts of the result turn bad.
    QTest::newRow("corrupted after the run") << written.left(written.size() / 2) << asWritten
                                             << "~/.local/share|" + name + "|bad file|mismatch";
    QTest::newRow("emptied after the run")
        << QByteArray("") << asWritten << "~/.local/share|" + name + "|bad file|mismatch";
    // The content is untouched and the digest is right, but the entry states one byte more. The
    // length must therefore be compared as well, and the file stays valid because it can still be
    // read.
    QTest::newRow("same digest, other length")
        << asWritten << manifestWith(name, written, written.size() + 1)
        << "~/.local/share|" + name + "|valid|mismatch";
    // The digest is taken from as many x bytes as the file is long. The length agrees, so only the
    // digest can cause the mismatch.
    QTest::newRow("other digest, same length")
        << asWritten << manifestWith(name, QByteArray(written.size(), 'x'), written.size())
        << "~/.local/share|" + name + "|valid|mismatch";
    QTest::newRow("no entry for the file")
        << asWritten
        << manifestWith(QStringLiteral("Other.backup.cuestack"), written, written.size())
        << "~/.local/share|" + name + "|valid|-";
    // Names are compared with case. An entry for "gala" does not speak for "Gala", which gives no
    // result rather than a mismatch.
    QTest::newRow("entry name differs in case")
        << asWritten
        << manifestWith(QStringLiteral("gala.backup.cuestack"), written, written.size())
        << "~/.local/share|" + name + "|valid|-";
    QTest::newRow("manifest not JSON")
        << asWritten << QByteArray("{entries") << "~/.local/share|" + name + "|valid|-";
    // Digest and length are right here, yet a timestamp that cannot be parsed keeps the entry from
    // being used, so the result is "-" and not "verified".
    QTest::newRow("manifest timestamp not ISO-8601")
        << asWritten << manifestWith(name, written, written.size(), QStringLiteral("yesterday"))
        << "~/.local/share|" + name + "|valid|-";
    // This manifest is a bare array without an object holding entries, so it gives no result. The
    // cut-off file is then judged by its content alone.
    QTest::newRow("corrupted, manifest not JSON")
        << QByteArray("{\"cueStacks\": [") << QByteArray("[]")
        << "~/.local/share|" + name + "|bad file|-";
}

void TestBackupListing::libraryCopyIsCheckedAgainstTheManifest()
{
    QFETCH(QByteArray, fileNow);
    QFETCH(QByteArray, manifest);
    QFETCH(QString, expected);

    // Only the path matters here. The document itself is not written; the name of the backup is
    // derived from it.
    const QString document = m_documents + QStringLiteral("/Gala.cuestack");
    const SavedData saved = show(QStringLiteral("Gala"));
    // This has to come first, because it creates both the backup and its manifest entry. The two
    // overwrites below then replace one or the other.
    const auto tier = m_manager->writeLibraryTier(bytesOf(saved), document);
    QVERIFY(tier.succeeded);
    if (!fileNow.isNull())
        QVERIFY(writeFile(*tier.url, fileNow));
    if (!manifest.isNull())
        QVERIFY(writeFile(m_library + QStringLiteral("/Manifest.json"), manifest));

    const QList<BackupManager::Snapshot> listed = m_manager->snapshots(document);
    QCOMPARE(rows(listed), QStringList {expected});
    const BackupManager::Snapshot &snapshot = listed.first();
    QCOMPARE(snapshot.id, *tier.url);
    QCOMPARE(snapshot.url, *tier.url);
    // Size and date are those of the file as it is now, after an overwrite, and not the values in
    // the manifest.
    QCOMPARE(snapshot.byteCount, QFileInfo(*tier.url).size());
    QCOMPARE(snapshot.date, QFileInfo(*tier.url).lastModified().toUTC());
}

void TestBackupListing::documentBackupsAreGatheredNewestFirst()
{
    const QString document = m_documents + QStringLiteral("/Show.cuestack");
    const QByteArray good = bytesOf(show(QStringLiteral("Show")));
    // Writing a file sets its time to now, so the wanted time is put on afterwards. With
    // minutesAgo at 20, for example, the file is dated 11:40.
    const auto place = [&](const QString &path, const QByteArray &bytes, int minutesAgo) {
        QVERIFY(writeFile(path, bytes));
        QVERIFY(setModified(path, base.addSecs(-60 * minutesAgo)));
    };
    QVERIFY(m_manager->writeLibraryTier(good, document).succeeded);
    // 600 seconds put this copy at 11:50, between the snapshots of 11:55 and 11:40. It is still
    // expected as verified, so a changed file time must not upset the manifest check.
    QVERIFY(setModified(m_library + QStringLiteral("/Show.backup.cuestack"), base.addSecs(-600)));
    place(m_library + QStringLiteral("/Show/2026-03-01 11-40-00.cuestack"), good, 20);
    place(m_library + QStringLiteral("/Show/2026-03-01 11-55-00.cuestack"), "not json", 5);
    // At one minute old this file would head the list if it were taken in. Its extension keeps it
    // out.
    place(m_library + QStringLiteral("/Show/notes.txt"), good, 1);
    // Name and bytes are the same as those of the library copy, yet the expected line ends in "-":
    // the manifest entry is not applied to a file outside the library.
    place(m_documents + QStringLiteral("/Show.backup.cuestack"), good, 30);
    place(m_documents + QStringLiteral("/Show.backup.json"), good, 2);
    place(m_documents + QStringLiteral("/Show.backups/old.json"), good, 40);
    // Another document's backups stay out.
    place(m_library + QStringLiteral("/Other.backup.cuestack"), good, 0);
    place(m_library + QStringLiteral("/Other/x.cuestack"), good, 0);

    QCOMPARE(rows(m_manager->snapshots(document)),
             (QStringList {
                 "Legacy \u2014 next to file|Show.backup.json|valid|-",
                 "~/.local/share (older)|2026-03-01 11-55-00.cuestack|bad file|-",
                 "~/.local/share|Show.backup.cuestack|valid|verified",
                 "~/.local/share (older)|2026-03-01 11-40-00.cuestack|valid|-",
                 "Legacy \u2014 next to file|Show.backup.cuestack|valid|-",
                 "Legacy \u2014 nearby history|old.json|valid|-",
             }));
}

void TestBackupListing::equalDatesKeepGatheringOrder()
{
    const QString document = m_documents + QStringLiteral("/Show.cuestack");
    const QByteArray good = bytesOf(show(QStringLiteral("Show")));
    // The files are written in the reverse of the expected order and then given the same time, so
    // neither creation order nor date can explain the result. What remains is the order in which
    // the places are gathered, which sorting by date must leave intact.
    for (const QString &path : {m_documents + QStringLiteral("/Show.backups/b.json"),
                                m_documents + QStringLiteral("/Show.backup.json"),
                                m_library + QStringLiteral("/Show/a.json"),
                                m_library + QStringLiteral("/Show.backup.cuestack")}) {
        QVERIFY(writeFile(path, good));
        QVERIFY(setModified(path, base));
    }
    // A link to nothing has no modification date: it sorts last.
    QVERIFY(QFile::link(m_env->path(QStringLiteral("gone.json")),
                        m_library + QStringLiteral("/Show/dangling.json")));

    const QList<BackupManager::Snapshot> listed = m_manager->snapshots(document);
    QCOMPARE(rows(listed),
             (QStringList {
                 "~/.local/share|Show.backup.cuestack|valid|-",
                 "~/.local/share (older)|a.json|valid|-",
                 "Legacy \u2014 next to file|Show.backup.json|valid|-",
                 "Legacy \u2014 nearby history|b.json|valid|-",
                 "~/.local/share (older)|dangling.json|bad file|-",
             }));
    // The missing date is replaced by the first day of year 1, earlier than the time of a real
    // file, which is what puts the link at the end.
    QCOMPARE(listed.last().date, QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc()));
    QCOMPARE(listed.last().byteCount, 0);
}

void TestBackupListing::folderListsOnlyShowFiles()
{
    const QString folder = m_env->path(QStringLiteral("folder"));
    // Manifest.json is left out by its exact name, while manifest.json is listed like a backup, so
    // this pair needs a file system that tells case apart. The extension is matched without case,
    // so a.JSON counts. Hidden files and names that merely contain .cuestack do not.
    for (const char *name : {"Manifest.json", "manifest.json", "a.JSON", "b.cuestack",
                             ".hidden.json", "c.txt", "d.cuestack.bak"})
        QVERIFY(writeFile(folder + QLatin1Char('/') + QLatin1String(name), "{}"));
    QStringList names;
    for (const auto &snapshot : m_manager->snapshotsInFolder(folder, QStringLiteral("T"), folder))
        names << QFileInfo(snapshot.url).fileName();
    names.sort();
    QCOMPARE(names, (QStringList {"a.JSON", "b.cuestack", "manifest.json"}));
    QVERIFY(m_manager
                ->snapshotsInFolder(m_env->path(QStringLiteral("missing")), QStringLiteral("T"),
                                    std::nullopt)
                .isEmpty());
}

void TestBackupListing::wholeLibraryIsListed()
{
    const QByteArray gala = bytesOf(show(QStringLiteral("Gala")));
    QVERIFY(m_manager->writeLibraryTier(gala, m_documents + QStringLiteral("/Gala.cuestack"))
                .succeeded);
    // A second run, for a document in another folder. Both copies are expected as verified below,
    // so this run must keep the manifest entry written by the first.
    QVERIFY(
        m_manager->writeLibraryTier(gala, m_env->path(QStringLiteral("Keynote.json"))).succeeded);
    QVERIFY(setModified(m_library + QStringLiteral("/Gala.backup.cuestack"), base.addSecs(-60)));
    QVERIFY(setModified(m_library + QStringLiteral("/Keynote.backup.json"), base.addSecs(-120)));
    // For a file in a sub-folder the tier label carries the folder name, here Show, and the
    // description checked at the end repeats it.
    QVERIFY(writeFile(m_library + QStringLiteral("/Show/s.cuestack"), gala));
    QVERIFY(setModified(m_library + QStringLiteral("/Show/s.cuestack"), base));
    QVERIFY(writeFile(m_library + QStringLiteral("/readme.txt"), "x"));

    const QList<BackupManager::Snapshot> listed = m_manager->allLibrarySnapshots();
    QCOMPARE(rows(listed),
             (QStringList {
                 "~/.local/share \u2014 Show|s.cuestack|valid|-",
                 "~/.local/share|Gala.backup.cuestack|valid|verified",
                 "~/.local/share|Keynote.backup.json|valid|verified",
             }));
    QCOMPARE(listed.first().locationLabel(), QStringLiteral("App backup library (older)"));
    QCOMPARE(listed.first().locationDescription(),
             QStringLiteral("Older backup library folder for \u00ABShow\u00BB."));
}

void TestBackupListing::namesFollowTheDocument_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("libraryFile");
    QTest::addColumn<QStringList>("legacy");
    QTest::addColumn<QString>("history");
    QTest::addColumn<QString>("snapshotFolder"); // in the library folder

    // A .cuestack document has two legacy names, one for each extension, while the .json document
    // further down has just one.
    QTest::newRow("cuestack") << "Show.cuestack"
                              << "Show.backup.cuestack"
                              << QStringList {"Show.backup.cuestack", "Show.backup.json"}
                              << "Show.backups"
                              << "Show";
    // The extension is recognised without regard to case, and the backup name gets it in lower
    // case.
    QTest::newRow("upper-case extension")
        << "Show.CueStack"
        << "Show.backup.cuestack" << QStringList {"Show.backup.cuestack", "Show.backup.json"}
        << "Show.backups"
        << "Show";
    QTest::newRow("no extension") << "Show"
                                  << "Show.backup.json" << QStringList {"Show.backup.json"}
                                  << "Show.backups"
                                  << "Show";
    QTest::newRow("json") << "Show.json"
                          << "Show.backup.json" << QStringList {"Show.backup.json"}
                          << "Show.backups"
                          << "Show";
    // Only the last extension is cut off, so ".2026" stays part of the name in each place.
    QTest::newRow("dots in the name")
        << "Gala.2026.cuestack"
        << "Gala.2026.backup.cuestack"
        << QStringList {"Gala.2026.backup.cuestack", "Gala.2026.backup.json"} << "Gala.2026.backups"
        << "Gala.2026";
    // The snapshot folder is the one the document store writes for such names.
    QTest::newRow("hidden name") << ".hidden.cuestack"
                                 << ".hidden.backup.cuestack"
                                 << QStringList {".hidden.backup.cuestack", ".hidden.backup.json"}
                                 << ".hidden.backups"
                                 << "_.hidden";
    // This name is ".." followed by ".cuestack". Used unchanged as a folder name, ".." would lead
    // to the parent of the library folder; the "_" in front makes it an ordinary name.
    QTest::newRow("dot dot") << "...cuestack"
                             << "...backup.cuestack"
                             << QStringList {"...backup.cuestack", "...backup.json"} << "...backups"
                             << "_..";
}

void TestBackupListing::namesFollowTheDocument()
{
    QFETCH(QString, document);
    QFETCH(QString, libraryFile);
    QFETCH(QStringList, legacy);
    QFETCH(QString, history);
    QFETCH(QString, snapshotFolder);

    const QString path = m_documents + QLatin1Char('/') + document;
    QCOMPARE(BackupManager::libraryBackupURL(path, m_library),
             m_library + QLatin1Char('/') + libraryFile);
    QCOMPARE(BackupManager::perDocumentFolderName(path), snapshotFolder);
    QStringList candidates;
    for (const QString &candidate : BackupManager::legacySiblingBackupCandidates(path))
        candidates << candidate.mid(m_documents.size() + 1);
    QCOMPARE(candidates, legacy);

    // Each place is found where the names say.
    const QByteArray good = bytesOf(show(QStringLiteral("Show")));
    const QString snapshots = m_library + QLatin1Char('/') + snapshotFolder;
    QVERIFY(writeFile(snapshots + QStringLiteral("/2026-03-01_10-00-00.cuestack"), good));
    // This has to be asked before the library file exists, because that file takes precedence over
    // the snapshot folder once it is there.
    QCOMPARE(m_manager->revealTarget(path), std::optional<QString>(snapshots));
    QVERIFY(writeFile(m_library + QLatin1Char('/') + libraryFile, good));
    for (const QString &name : legacy)
        QVERIFY(writeFile(m_documents + QLatin1Char('/') + name, good));
    QVERIFY(writeFile(m_documents + QLatin1Char('/') + history + QStringLiteral("/h.json"), good));
    const QList<BackupManager::Snapshot> listed = m_manager->snapshots(path);
    // The three beyond the legacy files are the library copy, the snapshot and the history file.
    // Show.cuestack gives 2 + 3 = 5 and Show.json gives 1 + 3 = 4.
    QCOMPARE(listed.size(), legacy.size() + 3);
    // Exactly one older entry shows that the library copy is not picked up a second time as a
    // snapshot. The cast gives QCOMPARE the same type on both sides.
    QCOMPARE(int(std::count_if(listed.cbegin(), listed.cend(),
                               [](const BackupManager::Snapshot &snapshot) {
                                   return snapshot.tierLabel
                                       == BackupManager::olderLibraryTierLabel;
                               })),
             1);
}

void TestBackupListing::untitledDocumentListsNothing()
{
    // Even with this file in the library, a document without a path has no backups listed. The
    // library folder itself is still offered as the place to reveal.
    QVERIFY(writeFile(m_library + QStringLiteral("/_Untitled.backup.json"), "{}"));
    QVERIFY(m_manager->snapshots(std::nullopt).isEmpty());
    QCOMPARE(m_manager->revealTarget(std::nullopt), std::optional<QString>(m_library));
}

// Goes from the least specific place to the most specific: the library folder, the document's
// snapshot folder, then its library file. Each step adds one place and keeps the earlier ones, so
// each answer shows which place wins.
void TestBackupListing::revealTargetFallsBack()
{
    const QString document = m_documents + QStringLiteral("/Show.cuestack");
    QCOMPARE(m_manager->revealTarget(document), std::optional<QString>(m_library));
    QVERIFY(QDir().mkpath(m_library + QStringLiteral("/Show")));
    QCOMPARE(m_manager->revealTarget(document),
             std::optional<QString>(m_library + QStringLiteral("/Show")));
    QVERIFY(writeFile(m_library + QStringLiteral("/Show.backup.cuestack"), "{}"));
    QCOMPARE(m_manager->revealTarget(document),
             std::optional<QString>(m_library + QStringLiteral("/Show.backup.cuestack")));
}

void TestBackupListing::locationTexts_data()
{
    QTest::addColumn<QString>("tier");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("description");

    // <data>: the data folder by its path.
    QTest::newRow("library") << "~/.local/share"
                             << "App backup library"
                             << "Latest copy in Brevant's backup library under <data>/. Kept "
                                "even if you move the document.";
    QTest::newRow("older") << "~/.local/share (older)"
                           << "App backup library"
                           << "Timestamped snapshot taken before a save, in Brevant's backup "
                              "library.";
    QTest::newRow("next to file")
        << "Legacy \u2014 next to file"
        << "Legacy \u2014 next to file"
        << "Older backup saved next to your document. Brevant no longer writes these.";
    QTest::newRow("nearby history") << "Legacy \u2014 nearby history"
                                    << "Legacy \u2014 nearby history"
                                    << "Older backups from a .backups folder next to your "
                                       "document. Brevant no longer writes these.";
    QTest::newRow("library sub-folder") << "~/.local/share \u2014 Gala"
                                        << "App backup library (older)"
                                        << "Older backup library folder for \u00ABGala\u00BB.";
    // A label that fits none of the known forms is shown as it stands, with a general description.
    QTest::newRow("other") << "Somewhere"
                           << "Somewhere"
                           << "Backup file saved on disk.";
}

void TestBackupListing::locationTexts()
{
    QFETCH(QString, tier);
    QFETCH(QString, label);
    QFETCH(QString, description);

    // The test's data folder lies outside its home folder, so no "~" shortens it.
    description.replace(
        QStringLiteral("<data>"),
        QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)));
    BackupManager::Snapshot snapshot;
    snapshot.tierLabel = tier;
    QCOMPARE(snapshot.locationLabel(), label);
    QCOMPARE(snapshot.locationDescription(), description);
}

void TestBackupListing::displayPathsShortenTheHomeFolder()
{
    const QString home = QDir::homePath();
    BackupManager::Snapshot snapshot;
    snapshot.url = home + QStringLiteral("/Shows/Show.backup.json");
    QCOMPARE(snapshot.displayPath(), QStringLiteral("~/Shows/Show.backup.json"));
    QCOMPARE(snapshot.displayFolder(), QStringLiteral("~/Shows"));
    snapshot.url = home + QStringLiteral("/Show.backup.json");
    QCOMPARE(snapshot.displayFolder(), home); // the home folder itself, no "/" after it
    // This folder only starts with the same letters as the home folder: for a home of /home/u the
    // path is /home/ux/Show.backup.json. The match has to end at a slash before "~" may replace
    // it.
    snapshot.url = home + QStringLiteral("x/Show.backup.json");
    QCOMPARE(snapshot.displayPath(), snapshot.url);
    snapshot.url = QStringLiteral("/srv/Show.backup.json");
    QCOMPARE(snapshot.displayPath(), QStringLiteral("/srv/Show.backup.json"));
}

void TestBackupListing::listingInTheBackgroundReportsOnTheMainThread()
{
    const QString document = m_documents + QStringLiteral("/Gala.cuestack");
    QVERIFY(m_manager->writeLibraryTier(bytesOf(show(QStringLiteral("Gala"))), document).succeeded);

    QObject context;
    // The optionals tell "not reported yet" from an empty list, so the wait below ends only after
    // both callbacks have run.
    std::optional<QList<BackupManager::Snapshot>> forDocument;
    std::optional<QList<BackupManager::Snapshot>> forLibrary;
    bool onMain = true;
    m_manager->snapshotsInBackground(document, &context, [&](const auto &found) {
        // With &= a call on the wrong thread stays visible, since a later call on the right one
        // cannot set the flag back to true.
        onMain &= QThread::currentThread() == QCoreApplication::instance()->thread();
        forDocument = found;
    });
    m_manager->allLibrarySnapshotsInBackground(&context, [&](const auto &found) {
        onMain &= QThread::currentThread() == QCoreApplication::instance()->thread();
        forLibrary = found;
    });
    // The macro runs the event loop while it waits, which a result queued for this thread needs in
    // order to arrive.
    QTRY_VERIFY(forDocument && forLibrary);
    QVERIFY(onMain);
    QCOMPARE(rows(*forDocument),
             QStringList {"~/.local/share|Gala.backup.cuestack|valid|verified"});
    // The library holds just the copy of this one document, so both listings must agree.
    QCOMPARE(rows(*forLibrary), rows(*forDocument));

    // A listing whose receiver went away delivers nothing.
    bool delivered = false;
    {
        // This receiver is destroyed at the closing brace, before control returns to the event
        // loop, so a result queued for it cannot have been delivered by then.
        QObject gone;
        m_manager->snapshotsInBackground(document, &gone, [&](const auto &) { delivered = true; });
    }
    // Waiting for the pool lets its work finish, and the 50 ms of event loop afterwards give a
    // queued result the chance to arrive. Without these, the flag could be false merely because it
    // was read too early.
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(50);
    QVERIFY(!delivered);
}

void TestBackupListing::withoutLibraryFolderOnlyLegacyPlacesAreListed()
{
    // The application-support folder lies under a plain file, so no library folder can be made.
    const QString blocker = m_env->path(QStringLiteral("blocker"));
    QVERIFY(writeFile(blocker, "x"));
    // A second manager is needed because the one from init() has a usable support folder. A path
    // below a plain file cannot be created even by a user whom permissions would not stop.
    BackupManager manager(blocker + QStringLiteral("/Brevant"));
    const QString document = m_documents + QStringLiteral("/Show.cuestack");
    QVERIFY(writeFile(m_documents + QStringLiteral("/Show.backup.json"),
                      bytesOf(show(QStringLiteral("Show")))));

    QCOMPARE(rows(manager.snapshots(document)),
             QStringList {"Legacy \u2014 next to file|Show.backup.json|valid|-"});
    QVERIFY(manager.allLibrarySnapshots().isEmpty());
    // The legacy copy next to the document is listed but is not a place to reveal, so without a
    // library folder the answer is empty.
    QCOMPARE(manager.revealTarget(document), std::nullopt);
    QCOMPARE(manager.revealTarget(std::nullopt), std::nullopt);
}

// A QCoreApplication is enough here, and the background test depends on it for the main thread and
// the event loop.
QTEST_GUILESS_MAIN(TestBackupListing)
#include "tst_BackupListing.moc"
