// A child process (this binary, started with --save-forever) saves a large show through the
// document store again and again; the test kills it with SIGKILL at random moments and checks
// after each kill that the show file, its library backup and the manifest are each whole and
// hold either the version before the interrupted step or the one after it.

#include "KilledChildTesting.h"
#include "StorageTestSupport.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "storage/BackupManager.h"
#include "storage/DocumentStore.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <cstdio>
#include <optional>
#include <poll.h>
#include <random>
#include <sys/inotify.h>
#include <unistd.h>

using namespace StorageTest;
using namespace KilledChildTesting;

namespace {

constexpr int kCueCount = 5000;
const QString kShowName = QStringLiteral("Show.cuestack");
const QString kBackupName = QStringLiteral("Show.backup.cuestack");

// The version stamp of a show: four digits in the stack name and in every cue, so that any two
// versions differ all through the file.
QString stampOf(int version)
{
    return QStringLiteral("%1").arg(version, 4, 10, QLatin1Char('0'));
}

SavedData stampedShow(const QString &stamp)
{
    SavedData document = show(QStringLiteral("Crash safety"));
    CueStack &stack = document.cueStacks.first();
    stack.name = QStringLiteral("Version ") + stamp;
    const QUuid space = QUuid::createUuidV5(QUuid(), QStringLiteral("crash safety cues"));
    stack.cues.reserve(kCueCount);
    for (int i = 0; i < kCueCount; ++i) {
        Cue cue;
        cue.id = QUuid::createUuidV5(space, QString::number(i));
        cue.values = {QString::number(i + 1),
                      QStringLiteral("Cue %1, take ").arg(i + 1) + stamp,
                      QStringLiteral("P%1").arg(i % 40),
                      QString(),
                      QStringLiteral("LX %1").arg(i),
                      QString()};
        cue.timerValue = i % 3 == 0 ? QStringLiteral("1:30") : QString();
        cue.isStruckThrough = i % 17 == 0;
        stack.cues.append(cue);
    }
    return document;
}

SavedData versionedShow(int version)
{
    return stampedShow(stampOf(version));
}

// The child: saves versions first, first + 1, ... until killed, each followed by its backup run.
int saveForever(const QString &folder, int first)
{
    UserDefaults defaults(folder + QStringLiteral("/defaults.json"));
    DocumentStore store(defaults);
    const QString target = folder + QLatin1Char('/') + kShowName;
    QObject context;
    bool backedUp = false;
    QString backupFailure;
    NotificationCenter::defaultCenter().observe(
        DocumentStore::backupsCompletedNotification, &context, [&](const Notification &note) {
            const auto backups = note.object.value<BackupManager::Report>();
            for (const BackupManager::TierResult &tier : backups.tiers) {
                if (!tier.succeeded)
                    backupFailure = tier.error ? tier.error->description() : tier.tier;
            }
            backedUp = true;
        });
    writeLine("ready");
    for (int version = first;; ++version) {
        const SavedData document = versionedShow(version);
        writeLine("begin " + QByteArray::number(version));
        backedUp = false;
        const auto saved = store.save(document, target);
        if (!saved) {
            writeLine("error " + saved.error().description().toUtf8());
            return 2;
        }
        writeLine("saved " + QByteArray::number(version));
        while (!backedUp)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!backupFailure.isEmpty()) {
            writeLine("error " + backupFailure.toUtf8());
            return 2;
        }
        writeLine("backed-up " + QByteArray::number(version));
    }
}

// What one child reported before it died.
struct ChildProgress
{
    std::optional<int> begun;
    std::optional<int> saved;
    std::optional<int> backedUp;
    QStringList errors;
};

ChildProgress parseProgress(const QByteArray &output)
{
    const ChildReport report = readChildReport(output);
    return {report.lastOf("begin"), report.lastOf("saved"), report.lastOf("backed-up"),
            report.errors};
}

// The versions a file may hold after the kill: the one it held when the child's last finished
// step ended (or before the round), or the one the interrupted step was writing.
QList<std::optional<int>> allowed(std::optional<int> before, std::optional<int> finished,
                                  std::optional<int> begun)
{
    return {finished ? finished : before, begun ? begun : (finished ? finished : before)};
}

// The version a show file names in its stack name, read without decoding.
std::optional<int> nameVersion(const QByteArray &bytes)
{
    const QByteArray marker = "\"name\": \"Version ";
    const qsizetype at = bytes.indexOf(marker);
    if (at < 0)
        return std::nullopt;
    bool ok = false;
    const int version = bytes.mid(at + marker.size(), 4).toInt(&ok);
    return ok ? std::optional<int>(version) : std::nullopt;
}

} // namespace

class TestSaveCrashSafety : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void killedSavesLeaveWholeFiles();

private:
    // The exact show-file bytes of a version: the encoding of a placeholder version with the
    // placeholder replaced, which the test first checks against a real encoding.
    QByteArray versionBytes(int version) const;
    // SHA-256 of the show-file bytes of a version, computed once.
    QByteArray versionDigest(int version);
    // The version whose exact bytes these are, if any.
    std::optional<int> versionOf(const QByteArray &bytes,
                                 const QList<std::optional<int>> &candidates);

    QByteArray m_template;
    QHash<int, QByteArray> m_digests;
};

const QByteArray kPlaceholder = "~~~~";

QByteArray TestSaveCrashSafety::versionBytes(int version) const
{
    return QByteArray(m_template).replace(kPlaceholder, stampOf(version).toLatin1());
}

QByteArray TestSaveCrashSafety::versionDigest(int version)
{
    auto found = m_digests.constFind(version);
    if (found != m_digests.constEnd())
        return *found;
    const QByteArray digest
        = QCryptographicHash::hash(versionBytes(version), QCryptographicHash::Sha256);
    m_digests.insert(version, digest);
    return digest;
}

std::optional<int> TestSaveCrashSafety::versionOf(const QByteArray &bytes,
                                                  const QList<std::optional<int>> &candidates)
{
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    for (const auto &candidate : candidates) {
        if (candidate && versionDigest(*candidate) == digest)
            return candidate;
    }
    return std::nullopt;
}

void TestSaveCrashSafety::killedSavesLeaveWholeFiles()
{
    const int kills = 40;
    const unsigned seed = qEnvironmentVariableIsSet("BREVANT_CRASH_SEED")
        ? qEnvironmentVariable("BREVANT_CRASH_SEED").toUInt()
        : 20240611u;
    qInfo("crash-safety seed %u (set BREVANT_CRASH_SEED to repeat another)", seed);
    std::mt19937 random(seed);

    m_template = bytesOf(stampedShow(QString::fromLatin1(kPlaceholder)));
    QCOMPARE(versionBytes(37), bytesOf(versionedShow(37)));

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = root.filePath(QStringLiteral("shows"));
    QVERIFY(QDir().mkpath(folder));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"}) {
        const QString path = root.filePath(QString::fromLatin1(name));
        QVERIFY(QDir().mkpath(path));
        environment.insert(QString::fromLatin1(name), path);
    }
    const QString library = root.filePath(QStringLiteral("XDG_DATA_HOME/Brevant/Backups"));
    const QString snapshotFolder = library + QStringLiteral("/Show");
    QVERIFY(QDir().mkpath(snapshotFolder));
    const QString showPath = folder + QLatin1Char('/') + kShowName;
    FolderActivity activity({folder, library, snapshotFolder},
                            IN_MODIFY | IN_CREATE | IN_MOVED_TO | IN_ATTRIB | IN_CLOSE_WRITE);
    QVERIFY(activity.usable());

    std::optional<int> fileVersion;
    std::optional<int> backupVersion;
    std::optional<int> manifestVersion;
    int next = 1;
    QSet<QString> checkedSnapshots;
    // Every other kill comes at a random moment within about one save-and-backup cycle after the
    // child is ready, spread over every step; the others come right on a random one of the first
    // file changes (snapshot copy, show file, backup file, manifest), while that file is written.
    qint64 cycleMs = 0;
    QElapsedTimer total;
    total.start();

    for (int round = 0; round < kills; ++round) {
        activity.discard();
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({QStringLiteral("--save-forever"), folder, QString::number(next)});
        child.start();
        QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
        QByteArray output;
        while (!output.contains("ready\n")) {
            QVERIFY2(child.waitForReadyRead(30000), "the saving child never became ready");
            output += child.readAllStandardOutput();
        }

        if (round == 0) {
            // The first round measures one whole cycle and is killed during the next save.
            QElapsedTimer cycle;
            cycle.start();
            while (!output.contains("backed-up ")) {
                QVERIFY2(child.waitForReadyRead(60000), "the first save never finished");
                output += child.readAllStandardOutput();
            }
            cycleMs = std::max<qint64>(cycle.elapsed(), 20);
            qInfo("one save and backup of %d cues: %lld ms", kCueCount, cycleMs);
        }
        QString moment;
        if (round % 2 == 0) {
            const qint64 delayMs = std::uniform_int_distribution<qint64>(0, cycleMs)(random);
            QThread::msleep(quint64(delayMs));
            moment = QStringLiteral("%1 ms after it was ready").arg(delayMs);
        } else {
            const int change = std::uniform_int_distribution<int>(1, 12)(random);
            activity.waitFor(change, int(cycleMs) * 2);
            moment = QStringLiteral("on file change %1").arg(change);
        }
        child.kill();
        QVERIFY(child.waitForFinished(30000));
        output += child.readAllStandardOutput();
        const ChildProgress progress = parseProgress(output);
        QVERIFY2(progress.errors.isEmpty(),
                 qPrintable(progress.errors.join(QLatin1Char('\n')) + QLatin1Char('\n')
                            + QString::fromUtf8(child.readAllStandardError())));
        QVERIFY2(child.exitStatus() == QProcess::CrashExit,
                 qPrintable(QStringLiteral("the child ended by itself: ")
                            + QString::fromUtf8(child.readAllStandardError())));

        const QString where = QStringLiteral("round %1 (killed %2, while on version %3)")
                                  .arg(round)
                                  .arg(moment, describeVersions({progress.begun}));

        // The show file: whole, and the old or the new version (its exact bytes).
        const auto fileAllowed = allowed(fileVersion, progress.saved, progress.begun);
        if (QFileInfo::exists(showPath)) {
            const auto version = versionOf(readAll(showPath), fileAllowed);
            QVERIFY2(version,
                     qPrintable(where + QStringLiteral(": the show file is not version ")
                                + describeVersions(fileAllowed)));
            fileVersion = version;
        } else {
            QVERIFY2(fileAllowed.contains(std::nullopt),
                     qPrintable(where + QStringLiteral(": the show file is gone")));
        }

        // The library backup: whole, and the version of the last finished run or the interrupted
        // one.
        const QString backupPath = library + QLatin1Char('/') + kBackupName;
        const auto backupAllowed = allowed(backupVersion, progress.backedUp, progress.begun);
        if (QFileInfo::exists(backupPath)) {
            const auto version = versionOf(readAll(backupPath), backupAllowed);
            QVERIFY2(version,
                     qPrintable(where + QStringLiteral(": the library backup is not version ")
                                + describeVersions(backupAllowed)));
            backupVersion = version;
        } else {
            QVERIFY2(backupAllowed.contains(std::nullopt),
                     qPrintable(where + QStringLiteral(": the library backup is gone")));
        }

        // The manifest: whole JSON with one entry for the backup, naming the old or new bytes.
        const QString manifestPath = library + QLatin1Char('/') + BackupManager::manifestFileName;
        const auto manifestAllowed = allowed(manifestVersion, progress.backedUp, progress.begun);
        if (QFileInfo::exists(manifestPath)) {
            const auto manifest = BackupManager::decodeManifest(readAll(manifestPath));
            QVERIFY2(manifest, qPrintable(where + QStringLiteral(": the manifest is torn")));
            QCOMPARE(manifest->entries.size(), 1);
            const BackupManager::ManifestEntry &entry = manifest->entries.first();
            QCOMPARE(entry.filename, kBackupName);
            std::optional<int> version;
            for (const auto &candidate : manifestAllowed) {
                if (candidate
                    && QString::fromLatin1(versionDigest(*candidate).toHex()) == entry.sha256)
                    version = candidate;
            }
            QVERIFY2(version,
                     qPrintable(where + QStringLiteral(": the manifest does not name version ")
                                + describeVersions(manifestAllowed)));
            // The manifest is written after the backup it describes.
            QVERIFY(backupVersion && *version <= *backupVersion);
            manifestVersion = version;
        } else {
            QVERIFY2(manifestAllowed.contains(std::nullopt),
                     qPrintable(where + QStringLiteral(": the manifest is gone")));
        }

        // Every pre-save snapshot is a whole earlier version (each new one read once).
        QDirIterator snapshots(snapshotFolder, QDir::Files);
        while (snapshots.hasNext()) {
            const QString path = snapshots.next();
            if (checkedSnapshots.contains(path))
                continue;
            checkedSnapshots.insert(path);
            const QByteArray bytes = readAll(path);
            const std::optional<int> named = nameVersion(bytes);
            QVERIFY2(named && fileVersion && *named < *fileVersion + 1 && versionOf(bytes, {named}),
                     qPrintable(where + QStringLiteral(": the snapshot ") + path
                                + QStringLiteral(" is not a whole earlier version")));
        }

        if (progress.begun)
            next = *progress.begun + 1;
    }
    qInfo("%d kills in %lld ms; the show file reached version %d", kills, total.elapsed(),
          fileVersion.value_or(0));
    QVERIFY2(fileVersion && *fileVersion >= kills / 2, "too few saves finished to prove anything");
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--save-forever") == 0)
        return saveForever(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    TestSaveCrashSafety test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SaveCrashSafety.moc"
