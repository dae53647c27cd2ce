/*
 * Checks DocumentStore from save to load: a save snapshots the file already on disk, writes the
 * new version, reads it back, repairs the content type if needed and may start a library backup
 * whose report arrives later as a notification. init() gives every run its own environment and
 * defaults, so the repair version starts absent. Stores built with std::nullopt and false start no
 * backup run, which keeps background work out of the tests of saving itself. setClock fixes the
 * snapshot times, and setAfterWriteHook steps in between writing and reading back.
 */
#include "IsolatedEnvironment.h"
#include "StorageTestSupport.h"
#include "platform/AppPaths.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "storage/CueStackDocumentType.h"
#include "storage/DocumentStore.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimeZone>
#include <QtTest>

using namespace StorageTest;
using Kind = DocumentStore::DocumentStoreError::Kind;

class TestDocumentStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void savesPrettySortedAndVerified();
    void snapshotsThePreviousVersion();
    void twoSavesInOneSecondGetClashSuffixes();
    void snapshotsOnlyAChangedFile_data();
    void snapshotsOnlyAChangedFile();
    void snapshotFolders_data();
    void snapshotFolders();
    void snapshotFolderFallbackIsPrivate();
    void refusesDocumentWithoutStacks();
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void fileReplacedBeforeReadBack();
    void loads_data();
    void loads();
    void diskStates();
    void pruning_data();
    void pruning();
    void contentTypeRepairCountsAsOwnWrite();
    void backupRunIsAnnounced();
    void degradedBackupIsLogged();
    void recoveryAndSwitchedOffSavesStartNoRun();

private:
    QString path(const QString &relative) const { return m_env->path(relative); }
    QString backups() const
    {
        return AppPaths::applicationSupportDirectory() + QStringLiteral("/Backups");
    }

    // Declared before m_defaults and so destroyed after it: the defaults file lies inside the
    // environment's folder.
    std::unique_ptr<IsolatedEnvironment> m_env;
    std::unique_ptr<UserDefaults> m_defaults;
};

// QtTest calls this before each test function and data row. The environment has to come first,
// because path() depends on it.
void TestDocumentStore::init()
{
    m_env = std::make_unique<IsolatedEnvironment>();
    m_defaults = std::make_unique<UserDefaults>(m_env->path(QStringLiteral("defaults.json")));
}

// Stores are locals of the tests and already gone here, but a backup run may still be under way.
// The defaults are released before the environment that holds their file.
void TestDocumentStore::cleanup()
{
    // Let backup runs of this test finish before its folders go.
    QTest::qWait(50);
    QCoreApplication::processEvents();
    m_defaults.reset();
    m_env.reset();
}

// A first save with no file before it: there is nothing to snapshot, so backedUpTo is empty, and
// the result describes the file as it stands on disk after the save.
void TestDocumentStore::savesPrettySortedAndVerified()
{
    DocumentStore store(*m_defaults, std::nullopt, false);
    const QString target = path(QStringLiteral("Gala.cuestack"));
    const SavedData document = show(QStringLiteral("Act One"));
    const auto saved = store.save(document, target);
    QVERIFY2(saved, saved ? "" : qPrintable(saved.error().description()));
    QCOMPARE(readAll(target), bytesOf(document));
    QVERIFY(readAll(target).startsWith("{\n    \"countdownPlaylist\""));
    QCOMPARE(saved->url, target);
    QVERIFY(!saved->backedUpTo);
    QVERIFY(!saved->backups);
    const auto state = store.diskState(target);
    QVERIFY(state);
    QCOMPARE(saved->modificationDate, state->modificationDate);
    QCOMPARE(saved->fileSize, qint64(readAll(target).size()));
    // Own writes are remembered by the file's modification date, not by the time of the call.
    QCOMPARE(store.lastSelfWriteAt(), saved->modificationDate);
    QVERIFY(saved->savedAt.isValid());
    QVERIFY(!QFileInfo::exists(backups() + QStringLiteral("/Gala"))
            || QDir(backups() + QStringLiteral("/Gala")).isEmpty());
}

// The snapshot is named after the clock, so 14:07:09 becomes 14-07-09. It lies in a folder named
// after the document and holds the bytes from before the save.
void TestDocumentStore::snapshotsThePreviousVersion()
{
    DocumentStore store(*m_defaults, std::nullopt, false);
    const QString target = path(QStringLiteral("Gala.cuestack"));
    const QByteArray previous = bytesOf(show(QStringLiteral("Before")));
    QVERIFY(writeFile(target, previous));
    const QDateTime clock(QDate(2024, 3, 5), QTime(14, 7, 9), QTimeZone::utc());
    store.setClock([clock] { return clock; });

    const auto saved = store.save(show(QStringLiteral("After")), target);
    QVERIFY(saved);
    const QString snapshot = backups() + QStringLiteral("/Gala/2024-03-05_14-07-09.cuestack");
    QCOMPARE(saved->backedUpTo, std::optional<QString>(snapshot));
    QCOMPARE(readAll(snapshot), previous);
    QCOMPARE(readAll(target), bytesOf(show(QStringLiteral("After"))));

    // A document without an extension keeps its snapshots as JSON.
    const QString bare = path(QStringLiteral("Notes"));
    QVERIFY(writeFile(bare, previous));
    const auto bareSaved = store.save(show(QStringLiteral("After")), bare);
    QCOMPARE(bareSaved->backedUpTo,
             std::optional<QString>(backups() + QStringLiteral("/Notes/2024-03-05_14-07-09.json")));
}

// Snapshot names have whole seconds, so a clash gets a numbered suffix. The save of v1 puts v0
// under the plain name and the save of v2 puts v1 under -1: each snapshot holds the version before
// the one being saved. The extension keeps its letter case.
void TestDocumentStore::twoSavesInOneSecondGetClashSuffixes()
{
    DocumentStore store(*m_defaults, std::nullopt, false);
    const QString target = path(QStringLiteral("Gala.CueStack"));
    QVERIFY(writeFile(target, bytesOf(show(QStringLiteral("v0")))));
    // Both saves fall into the same second.
    const QDateTime clock(QDate(2024, 3, 5), QTime(23, 59, 59, 500), QTimeZone::utc());
    store.setClock([clock] { return clock; });
    const QString folder = backups() + QStringLiteral("/Gala/");

    QCOMPARE(store.save(show(QStringLiteral("v1")), target)->backedUpTo,
             std::optional<QString>(folder + QStringLiteral("2024-03-05_23-59-59.CueStack")));
    QCOMPARE(store.save(show(QStringLiteral("v2")), target)->backedUpTo,
             std::optional<QString>(folder + QStringLiteral("2024-03-05_23-59-59-1.CueStack")));
    QCOMPARE(readAll(folder + QStringLiteral("2024-03-05_23-59-59.CueStack")),
             bytesOf(show(QStringLiteral("v0"))));
    QCOMPARE(readAll(folder + QStringLiteral("2024-03-05_23-59-59-1.CueStack")),
             bytesOf(show(QStringLiteral("v1"))));

    // Every name up to "-50" taken: no snapshot, but the save still goes through.
    for (int n = 2; n <= 50; ++n)
        QVERIFY(writeFile(folder + QStringLiteral("2024-03-05_23-59-59-%1.CueStack").arg(n), "x"));
    // The plain name and -1 come from the two saves above and -2 to -50 from the loop, so 51 names
    // are taken. The capture spans only this save, so the one line expected belongs to it.
    StderrCapture capture;
    const auto saved = store.save(show(QStringLiteral("v3")), target);
    const QStringList lines = capture.lines();
    QVERIFY(saved);
    QVERIFY(!saved->backedUpTo);
    QCOMPARE(readAll(target), bytesOf(show(QStringLiteral("v3"))));
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(
                 QStringLiteral("DocumentStore: backup snapshot failed for ") + target
                 + QStringLiteral(": Failed to back up the previous version of the file: ")),
             qPrintable(lines.first()));
}

void TestDocumentStore::snapshotsOnlyAChangedFile_data()
{
    // Before each snapshot the file becomes the show of that name ("=": stays as it is;
    // "@old": dated long before the snapshots, as a copy that keeps its date is).
    QTest::addColumn<QStringList>("versions");
    QTest::addColumn<int>("snapshots");
    QTest::newRow("unchanged file") << QStringList {"A", "=", "="} << 1;
    QTest::newRow("same size, other bytes") << QStringList {"A", "B", "="} << 2;
    QTest::newRow("other size") << QStringList {"A", "Longer", "="} << 2;
    // Only the latest snapshot is compared, not the whole history: going back to A after B gives a
    // third file although the first holds the same bytes.
    QTest::newRow("back to an earlier version") << QStringList {"A", "B", "A"} << 3;
    // B is copied first. A then differs but is dated 2020, before B's snapshot, and must still be
    // copied; the two unchanged steps add nothing, so 2. Dates alone therefore cannot decide
    // whether the file changed.
    QTest::newRow("dated before its snapshots") << QStringList {"B", "A@old", "=", "="} << 2;
}

// Calls snapshotPreviousVersion directly, without saves between, so the file changes only when the
// row says so. An unchanged file still gives back a path, that of a snapshot which already holds
// its bytes.
void TestDocumentStore::snapshotsOnlyAChangedFile()
{
    QFETCH(QStringList, versions);
    QFETCH(int, snapshots);
    // Equal sizes are a precondition: otherwise the row with other bytes could pass by comparing
    // sizes alone.
    QCOMPARE(bytesOf(show(QStringLiteral("A"))).size(), bytesOf(show(QStringLiteral("B"))).size());
    DocumentStore store(*m_defaults, std::nullopt, false);
    const QString target = path(QStringLiteral("Gala.cuestack"));
    QDateTime clock(QDate(2024, 3, 5), QTime(14, 7, 9), QTimeZone::utc());
    // Captured by reference so that the steps below move the store's clock: 14:07:09, 14:07:39,
    // 14:08:09. Distinct seconds keep clash suffixes out of the test.
    store.setClock([&clock] { return clock; });
    for (const QString &version : std::as_const(versions)) {
        if (version != QLatin1String("=")) {
            QString name = version;
            const bool old = name.endsWith(QStringLiteral("@old"));
            name.remove(QStringLiteral("@old"));
            QVERIFY(writeFile(target, bytesOf(show(name))));
            if (old)
                QVERIFY(setModified(target,
                                    QDateTime(QDate(2020, 1, 1), QTime(9, 0), QTimeZone::utc())));
        }
        const auto snapshot = store.snapshotPreviousVersion(target);
        QVERIFY2(snapshot, snapshot ? "" : qPrintable(snapshot.error().description()));
        // The path handed back always holds the version on disk.
        QCOMPARE(readAll(snapshot.value()), readAll(target));
        clock = clock.addSecs(30);
    }
    QCOMPARE(QDir(backups() + QStringLiteral("/Gala")).entryList(QDir::Files).size(), snapshots);
}

// The folder takes the file name without its last extension. An empty rest becomes _Untitled, and
// a rest that starts with a dot gets an underscore in front.
void TestDocumentStore::snapshotFolders_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("folder");
    QTest::newRow("show file") << "Gala.cuestack"
                               << "Gala";
    QTest::newRow("no extension") << "Gala"
                                  << "Gala";
    QTest::newRow("last extension only") << "Gala.v2.cuestack"
                                         << "Gala.v2";
    QTest::newRow("only an extension") << ".cuestack"
                                       << "_Untitled";
    // Removing .cuestack leaves a single dot, which as a folder name would be Backups itself; the
    // next row leaves two dots, its parent.
    QTest::newRow("dot") << "..cuestack"
                         << "_.";
    QTest::newRow("dot dot") << "...cuestack"
                             << "_..";
    QTest::newRow("hidden") << ".hidden.cuestack"
                            << "_.hidden";
}

// perDocumentBackupFolder also creates the folder, as isDir() shows. Canonical paths resolve dots
// and links, so the last check proves where the folder lies and not only how its path is spelled.
void TestDocumentStore::snapshotFolders()
{
    QFETCH(QString, fileName);
    QFETCH(QString, folder);
    DocumentStore store(*m_defaults, std::nullopt, false);
    const QString made = store.perDocumentBackupFolder(fileName);
    QCOMPARE(made, backups() + QLatin1Char('/') + folder);
    QVERIFY(QFileInfo(made).isDir());
    // Never the Backups folder itself nor its parent.
    QCOMPARE(QFileInfo(made).canonicalPath(), QFileInfo(backups()).canonicalFilePath());
}

// Two steps: first the usual place is blocked and the store turns to a folder under
// XDG_RUNTIME_DIR, then that one is replaced by a link and the store gives up.
void TestDocumentStore::snapshotFolderFallbackIsPrivate()
{
    // The product folder cannot be made: a file stands where its parent should be.
    QVERIFY(writeFile(path(QStringLiteral("blocker")), "file"));
    DocumentStore store(*m_defaults, path(QStringLiteral("blocker/Brevant")), false);
    const QString folder = store.perDocumentBackupFolder(QStringLiteral("Gala.cuestack"));
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QCOMPARE(folder, runtime + QStringLiteral("/Brevant Snapshots/Gala"));
    // With a mode such as 0700 nothing of the mask is left; a single read or write bit for group
    // or others would show.
    QCOMPARE(QFile::permissions(runtime + QStringLiteral("/Brevant Snapshots"))
                 & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                    | QFileDevice::WriteOther),
             QFileDevice::Permissions());
    QVERIFY(!folder.startsWith(QDir::tempPath() + QStringLiteral("/Gala")));

    // A private folder that is not ours (here: a link) is refused and the snapshot skipped.
    QVERIFY(QDir(runtime + QStringLiteral("/Brevant Snapshots")).removeRecursively());
    QVERIFY(QFile::link(m_env->root(), runtime + QStringLiteral("/Brevant Snapshots")));
    // The link leads to an existing folder of the test's own, so being a link is enough for the
    // refusal. An empty string means no folder, and snapshotPreviousVersion then reports
    // backupFailed.
    QCOMPARE(store.perDocumentBackupFolder(QStringLiteral("Gala.cuestack")), QString());
    const QString target = path(QStringLiteral("Gala.cuestack"));
    QVERIFY(writeFile(target, bytesOf(show(QStringLiteral("old")))));
    const auto snapshot = store.snapshotPreviousVersion(target);
    QVERIFY(!snapshot);
    QCOMPARE(snapshot.error().kind, Kind::backupFailed);
}

// The refusal comes before any change on disk: the old file keeps its bytes, no snapshot folder
// appears and the date of the last own write stays as it was.
void TestDocumentStore::refusesDocumentWithoutStacks()
{
    DocumentStore store(*m_defaults, std::nullopt, false);
    const QString target = path(QStringLiteral("Gala.cuestack"));
    QVERIFY(writeFile(target, "precious"));
    const QDateTime before = store.lastSelfWriteAt();
    const auto saved = store.save(SavedData(), target);
    QVERIFY(!saved);
    QCOMPARE(saved.error().kind, Kind::encodeFailed);
    QCOMPARE(saved.error().description(),
             QStringLiteral("The current document could not be encoded for saving: Refusing to "
                            "save: the document has no cue stacks. This protects you from "
                            "accidentally overwriting a real file with seed/test data."));
    QCOMPARE(readAll(target), QByteArray("precious"));
    QCOMPARE(store.lastSelfWriteAt(), before);
    // Before any own write the date lies in the remote past, so a real file date compares as
    // later.
    QVERIFY(store.lastSelfWriteAt() < QDateTime(QDate(1000, 1, 1), QTime(), QTimeZone::utc()));
    QVERIFY(!QFileInfo::exists(backups() + QStringLiteral("/Gala")));
}

void TestDocumentStore::failedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("read-only folder") << true;
    QTest::newRow("folder missing") << false;
}

// Both rows fail in the write step. With a read-only folder the old file must survive; with a
// missing one the store must not create it.
void TestDocumentStore::failedWriteKeepsTheOldFile()
{
    QFETCH(bool, readOnlyFolder);
    DocumentStore store(*m_defaults, std::nullopt, false);
    const QString folder = path(QStringLiteral("shows"));
    const QString target = folder + QStringLiteral("/Gala.cuestack");
    const QByteArray previous = bytesOf(show(QStringLiteral("Before")));
    std::unique_ptr<ReadOnlyFolder> locked;
    if (readOnlyFolder) {
        QVERIFY(writeFile(target, previous));
        locked = std::make_unique<ReadOnlyFolder>(folder);
        if (!locked->usable())
            QSKIP("cannot make a folder read-only here");
    }
    const auto saved = store.save(show(QStringLiteral("After")), target);
    QVERIFY(!saved);
    QCOMPARE(saved.error().kind, Kind::writeFailed);
    QVERIFY2(saved.error().description().startsWith(QStringLiteral("Could not write the file: ")),
             qPrintable(saved.error().description()));
    if (readOnlyFolder) {
        QCOMPARE(readAll(target), previous);
        // QDir::Hidden is included so that a temporary file left behind under a dot name would
        // show as well.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList {"Gala.cuestack"});
    } else {
        QVERIFY(!QFileInfo::exists(folder));
    }
}

// The hook runs after the write and before the store reads the file back, so the text it puts
// there is what gets decoded. The save then fails, although the write itself went through.
void TestDocumentStore::fileReplacedBeforeReadBack()
{
    DocumentStore store(*m_defaults, std::nullopt, false);
    const QString target = path(QStringLiteral("Gala.cuestack"));
    const QByteArray previous = bytesOf(show(QStringLiteral("Before")));
    QVERIFY(writeFile(target, previous));
    store.setAfterWriteHook([](const QString &written) { writeFile(written, "scribbled over"); });
    const auto saved = store.save(show(QStringLiteral("After")), target);
    QVERIFY(!saved);
    QCOMPARE(saved.error().kind, Kind::verificationFailed);
    const QString text = saved.error().description();
#ifdef Q_OS_MACOS
    const QString folder = QStringLiteral("Application Support → Brevant → Backups");
#else
    // The folder that holds the snapshot, by its path (the test's data folder is outside home).
    const QString folder = QDir::cleanPath(backups());
#endif
    QVERIFY2(text.startsWith(QStringLiteral("The file was written but could not be re-decoded "
                                            "afterwards. The previous version is preserved in ")
                             + folder + QStringLiteral(". (")),
             qPrintable(text));
    QVERIFY(text.endsWith(QLatin1Char(')')));
    // The version before the save is in the snapshot folder.
    const QStringList snapshots = QDir(backups() + QStringLiteral("/Gala")).entryList(QDir::Files);
    QCOMPARE(snapshots.size(), 1);
    QCOMPARE(readAll(backups() + QStringLiteral("/Gala/") + snapshots.first()), previous);
}

// kind is an int and not a Kind so that -1 can stand for success. A file may be given by a
// relative name or a complete path; loads() tells them apart.
void TestDocumentStore::loads_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("kind"); // -1: loads
    QTest::addColumn<QString>("prefix");
    QTest::newRow("no such file") << QStringLiteral("none.cuestack") << int(Kind::readFailed)
                                  << "Could not read the file: ";
    QTest::newRow("not JSON") << dataFile(QStringLiteral("not-json.cuestack"))
                              << int(Kind::decodeFailed)
                              << "The file could not be decoded as a Brevant document: ";
    QTest::newRow("cue stacks missing")
        << dataFile(QStringLiteral("missing-stacks.cuestack")) << int(Kind::decodeFailed)
        << "The file could not be decoded as a Brevant document: ";
    // An empty list of stacks can be loaded though save() refuses to write one; a missing list is
    // a decode error, as in the row above.
    QTest::newRow("no cue stacks loads")
        << dataFile(QStringLiteral("no-stacks.cuestack")) << -1 << "";
}

void TestDocumentStore::loads()
{
    QFETCH(QString, file);
    QFETCH(int, kind);
    QFETCH(QString, prefix);
    // QtTest calls loads_data() once, before init(), so path() cannot be used there: m_env does
    // not exist yet. Relative names are therefore completed here.
    if (QFileInfo(file).isRelative())
        file = path(file);
    DocumentStore store(*m_defaults, std::nullopt, false);
    const auto loaded = store.load(file);
    if (kind < 0) {
        QVERIFY(loaded);
        QVERIFY(loaded->savedData.cueStacks.isEmpty());
        QCOMPARE(loaded->url, file);
        QCOMPARE(loaded->fileSize, QFileInfo(file).size());
        QCOMPARE(loaded->modificationDate, store.diskState(file)->modificationDate);
        return;
    }
    QVERIFY(!loaded);
    QCOMPARE(int(loaded.error().kind), kind);
    QVERIFY2(loaded.error().description().startsWith(prefix),
             qPrintable(loaded.error().description()));
    QVERIFY(loaded.error().description().size() > prefix.size());
}

// Size and date together make the state. The date counts to the millisecond: 10:00:00.250 is read
// back exactly, and one millisecond more with the same 5 bytes is another state. A missing file
// gives no state.
void TestDocumentStore::diskStates()
{
    DocumentStore store(*m_defaults, std::nullopt, false);
    const QString file = path(QStringLiteral("Gala.cuestack"));
    QVERIFY(writeFile(file, "12345"));
    const QDateTime when(QDate(2024, 6, 1), QTime(10, 0, 0, 250), QTimeZone::utc());
    QVERIFY(setModified(file, when));
    const auto state = store.diskState(file);
    QVERIFY(state);
    QCOMPARE(state->fileSize, 5);
    QCOMPARE(state->modificationDate, when);

    const DocumentStore::DiskState later {when.addMSecs(1), 5};
    QVERIFY(!(later == *state));
    QVERIFY((DocumentStore::DiskState {when, 5} == *state));
    QVERIFY(!store.diskState(path(QStringLiteral("none"))));

    // A document saved and loaded again reports the file as it stands.
    const auto saved = store.save(show(QStringLiteral("A")), file);
    const auto loaded = store.load(file);
    QCOMPARE(loaded->modificationDate, saved->modificationDate);
    QCOMPARE(loaded->fileSize, saved->fileSize);
}

// The rule behind the rows: the newest 50 stay, and beyond them the oldest snapshot of each day
// stays if it is at most 30 days old.
void TestDocumentStore::pruning_data()
{
    // Each row: the ages of the snapshots (seconds before the clock, which stands at local noon),
    // and the ages expected to survive.
    QTest::addColumn<QList<qint64>>("ages");
    QTest::addColumn<QList<qint64>>("survivors");
    constexpr qint64 day = 86400;

    QList<qint64> today, todayKept;
    for (int i = 0; i < 60; ++i)
        today << i * 60;
    // Ages 0 to 49 minutes are the newest 50. Of the ten left, the one from 11:01 is the day's
    // oldest, at 3540 seconds, so 51 of 60 stay.
    todayKept = today.mid(0, 50);
    todayKept << 59 * 60; // the oldest of today
    QTest::newRow("60 today: newest 50 and the day's oldest") << today << todayKept;

    QList<qint64> daily;
    for (int i = 0; i < 60; ++i)
        daily << i * day;
    // Days 50 to 59 are each the oldest of their day but lie beyond 30 days, so they go. Days 31
    // to 49 are too old as well, but stay among the newest 50.
    QTest::newRow("one per day for 60 days: newest 50") << daily << daily.mid(0, 50);

    QList<qint64> few {0, 10, 20};
    QTest::newRow("fewer than 50") << few << few;

    // 50 recent ones, then one exactly at the 30-day cut-off and one just before it.
    QList<qint64> edge;
    for (int i = 0; i < 50; ++i)
        edge << i * 60;
    QList<qint64> edgeKept = edge;
    // 2592000 seconds stays and 2592001 goes. Both fall on the same day and the older one is
    // beyond the limit, so the day's oldest is sought only among those within it.
    edge << 30 * day << 30 * day + 1;
    edgeKept << 30 * day;
    QTest::newRow("exactly at the cut-off counts as recent") << edge << edgeKept;

    // 55 on one day ten days back plus 50 newer: the old day keeps its oldest.
    QList<qint64> older;
    for (int i = 0; i < 50; ++i)
        older << i;
    QList<qint64> olderKept = older;
    // Five snapshots a minute apart, aged 864000 to 864240 seconds, all behind the 50 newer ones.
    // Only the last is its day's oldest and stays.
    for (int i = 0; i < 5; ++i)
        older << 10 * day + i * 60;
    olderKept << 10 * day + 4 * 60;
    QTest::newRow("an older day keeps its oldest") << older << olderKept;
}

// Each file is named after its age, not a date, so the outcome rests on the modification dates set
// here.
void TestDocumentStore::pruning()
{
    QFETCH(QList<qint64>, ages);
    QFETCH(QList<qint64>, survivors);
    DocumentStore store(*m_defaults, std::nullopt, false);
    // Noon keeps the ages inside the intended calendar day: an hour back from just after midnight
    // would fall on the day before.
    const QDateTime clock(QDate::currentDate(), QTime(12, 0));
    store.setClock([clock] { return clock.toUTC(); });
    const QString folder = store.perDocumentBackupFolder(QStringLiteral("Gala.cuestack"));
    for (const qint64 age : ages) {
        const QString file = folder + QStringLiteral("/%1.cuestack").arg(age);
        QVERIFY(writeFile(file, "x"));
        QVERIFY(setModified(file, clock.addSecs(-age)));
    }
    // Hidden files are neither counted nor removed.
    QVERIFY(writeFile(folder + QStringLiteral("/.DS_Store"), "x"));
    QVERIFY(setModified(folder + QStringLiteral("/.DS_Store"), clock.addDays(-400)));

    store.prunePreSaveSnapshots(QStringLiteral("Gala.cuestack"));
    QStringList expected;
    for (const qint64 age : survivors)
        expected << QStringLiteral("%1.cuestack").arg(age);
    QStringList left = QDir(folder).entryList(QDir::Files);
    expected.sort();
    left.sort();
    QCOMPARE(left, expected);
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/.DS_Store")));
}

// A repair inside a save changes the file's date once more, after the write. The result, the
// remembered state and lastSelfWriteAt() must carry that later date; otherwise the store's own
// rewrite could not be told from a change made outside.
void TestDocumentStore::contentTypeRepairCountsAsOwnWrite()
{
    // Fresh defaults: the first save of a show file rewrites it to repair its content type.
    DocumentStore store(*m_defaults, std::nullopt, false);
    const QString target = path(QStringLiteral("Gala.cuestack"));
    const QDateTime old(QDate(2020, 1, 1), QTime(8, 0), QTimeZone::utc());
    // The written file carries an old date until the repair rewrites it.
    store.setAfterWriteHook([old](const QString &written) { setModified(written, old); });
    const auto saved = store.save(show(QStringLiteral("A")), target);
    QVERIFY(saved);
    QCOMPARE(m_defaults->integerValue(CueStackDocumentType::repairVersionKey),
             std::optional<qint64>(2));
    const auto onDisk = store.diskState(target);
    // The hook dated the file 2020, so a later date must come from the repair.
    QVERIFY(onDisk->modificationDate > old);
    // What the save reports (and the controller remembers) is the file as it now stands ...
    QCOMPARE(saved->modificationDate, onDisk->modificationDate);
    store.rememberDiskState({saved->modificationDate, saved->fileSize});
    QCOMPARE(store.rememberedDiskState(), std::optional<DocumentStore::DiskState>(*onDisk));
    // ... and the rewrite is our own write.
    QCOMPARE(store.lastSelfWriteAt(), onDisk->modificationDate);

    // Opening: the repair goes first and is marked as our own write.
    UserDefaults fresh(path(QStringLiteral("fresh.json")));
    // The new defaults hold no repair version, so this store repairs a file that the first one has
    // already repaired.
    DocumentStore opener(fresh, std::nullopt, false);
    QVERIFY(setModified(target, old));
    QVERIFY(opener.repairContentTypeIfNeeded(target));
    const auto reopened = opener.load(target);
    QVERIFY(reopened->modificationDate > old);
    QCOMPARE(reopened->modificationDate, opener.diskState(target)->modificationDate);
    QCOMPARE(opener.lastSelfWriteAt(), reopened->modificationDate);
    // Once repaired, neither a save nor an open rewrites again.
    QVERIFY(setModified(target, old));
    QVERIFY(!opener.repairContentTypeIfNeeded(target));
    QCOMPARE(opener.diskState(target)->modificationDate, old);

    // Plain JSON files are never repaired.
    UserDefaults untouched(path(QStringLiteral("untouched.json")));
    DocumentStore jsonStore(untouched, std::nullopt, false);
    QVERIFY(jsonStore.save(show(QStringLiteral("A")), path(QStringLiteral("Gala.json"))));
    QVERIFY(!untouched.contains(CueStackDocumentType::repairVersionKey));
}

// With default arguments a save starts a backup run and returns without waiting for it, so
// saved->backups is empty and the report comes later as the notification's object.
void TestDocumentStore::backupRunIsAnnounced()
{
    DocumentStore store(*m_defaults);
    QObject context;
    QList<BackupManager::Report> reports;
    QThread *deliveredOn = nullptr;
    NotificationCenter::defaultCenter().observe(
        QStringLiteral("documentStoreBackupsCompleted"), &context, [&](const Notification &n) {
            reports << n.object.value<BackupManager::Report>();
            deliveredOn = QThread::currentThread();
            QVERIFY(n.userInfo.isEmpty());
        });
    const QString target = path(QStringLiteral("Gala.cuestack"));
    const auto saved = store.save(show(QStringLiteral("A")), target);
    QVERIFY(saved);
    QVERIFY(!saved->backups);
    QTRY_COMPARE(reports.size(), 1);
    QCOMPARE(deliveredOn, QCoreApplication::instance()->thread());
    QCOMPARE(reports.first().writtenCount, 1);
    const QString library = backups() + QStringLiteral("/Gala.backup.cuestack");
    QCOMPARE(reports.first().tiers.first().url, std::optional<QString>(library));
    QCOMPARE(readAll(library), readAll(target));

    QVERIFY(store.save(show(QStringLiteral("B")), target));
    QTRY_COMPARE(reports.size(), 2);
    QCOMPARE(readAll(library), readAll(target));
    const auto manifest
        = BackupManager::decodeManifest(readAll(backups() + QStringLiteral("/Manifest.json")));
    // Both saves share one file name, so the second replaces the first's entry and the size is
    // that of B.
    QCOMPARE(manifest->entries.size(), 1);
    QCOMPARE(manifest->entries.first().byteCount, QFileInfo(target).size());
}

// A failed backup stops neither the save nor the announcement: save() succeeds, a report still
// arrives, and one line names the failed tier.
void TestDocumentStore::degradedBackupIsLogged()
{
    DocumentStore store(*m_defaults);
    QObject context;
    int reports = 0;
    NotificationCenter::defaultCenter().observe(QStringLiteral("documentStoreBackupsCompleted"),
                                                &context, [&](const Notification &) { ++reports; });
    // A folder in the way of the library backup makes its tier fail.
    QVERIFY(QDir().mkpath(backups() + QStringLiteral("/Gala.backup.cuestack")));
    // Kept open until the report has arrived, because the line may be logged after save() returns.
    StderrCapture capture;
    QVERIFY(store.save(show(QStringLiteral("A")), path(QStringLiteral("Gala.cuestack"))));
    QTRY_COMPARE(reports, 1);
    QCOMPARE(capture.lines(), QStringList {"DocumentStore: backup tiers degraded: Library"});
}

// Proves an absence. Reports come in order, so a run started by the recovery copy would be seen
// before the one for Loud.cuestack, whose report therefore marks the point where an earlier one
// would have shown.
void TestDocumentStore::recoveryAndSwitchedOffSavesStartNoRun()
{
    QObject context;
    QStringList backedUp;
    NotificationCenter::defaultCenter().observe(
        QStringLiteral("documentStoreBackupsCompleted"), &context, [&](const Notification &n) {
            const auto report = n.object.value<BackupManager::Report>();
            backedUp << QFileInfo(report.tiers.first().url.value_or(QString())).fileName();
        });
    DocumentStore quiet(*m_defaults, std::nullopt, false);
    QVERIFY(quiet.save(show(QStringLiteral("A")), path(QStringLiteral("Quiet.cuestack"))));
    DocumentStore store(*m_defaults);
    QVERIFY(store.saveRecoveryCopy(show(QStringLiteral("A")), QStringLiteral("Untitled")));
    // The same document elsewhere starts a run; runs are reported in order.
    QVERIFY(store.save(show(QStringLiteral("A")), path(QStringLiteral("Loud.cuestack"))));
    QTRY_COMPARE(backedUp.size(), 1);
    // The quiet store is a separate object, so a report of its own could come after the first; the
    // wait leaves time for it.
    QTest::qWait(100);
    QCOMPARE(backedUp, QStringList {"Loud.backup.cuestack"});
}

QTEST_GUILESS_MAIN(TestDocumentStore)
#include "tst_DocumentStore.moc"
