/*
 * Saves, loads and retires show files, and keeps the small memory of the last document in user
 * defaults. A save encodes in memory, snapshots the file about to be replaced, writes, verifies by
 * reading back, and only then prunes, takes the final disk state and starts the backup run.
 * Snapshots and recovery files share one product folder, which is looked up and created again on
 * each use. The time of the last own write is the state that file watching depends on, so each
 * path that rewrites a file has to set or restore it. Saving does not update the remembered disk
 * state or the bookmark; those have their own calls.
 */
#include "storage/DocumentStore.h"

#include "model/ShowFileCodec.h"
#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/NotificationCenter.h"
#include "platform/PlatformWords.h"
#include "platform/UserDefaults.h"
#include "storage/CueStackDocumentType.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimeZone>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Error = DocumentStore::DocumentStoreError;
using Kind = DocumentStore::DocumentStoreError::Kind;

// Fixed-width fields run from year to second, so comparing two stamps as text orders them by time.
// newestSnapshot relies on that and repeats this shape in its regular expression; change both
// together.
const QString kTimestampPattern = QStringLiteral("yyyy-MM-dd_HH-mm-ss");
// 0001-01-01 00:00:00 UTC: before any write.
constexpr qint64 kDistantPastMs = -62135596800000LL;
// 2001-01-01 00:00:00 UTC, the origin of the remembered disk state's dates.
constexpr qint64 kReferenceDateMs = 978307200000LL;
// The two snapshot limits add up: a file survives if either the newest-count rule or the per-day
// rule keeps it.
constexpr int kNewestSnapshotsKept = 50;
constexpr int kSnapshotDaysKept = 30;
constexpr int kClashSuffixes = 50;
// The recovery limits work the other way round: a file goes only when it is beyond this count and
// also older than the age below.
constexpr int kNewestRecoveryFilesKept = 20;
constexpr qint64 kRecoveryFileAgeSeconds = 1209600; // 14 days of 24 hours

void logLine(const QString &line)
{
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
}

QString gmtStamp(const QDateTime &when)
{
    // UTC keeps the names in order when the local clock is set back, and the C locale keeps the
    // digits the same whatever the user's region.
    return QLocale::c().toString(when.toUTC(), kTimestampPattern);
}

struct DatedFile
{
    QString path;
    QDateTime date;
};

// Regular, visible entries of a folder with a readable modification date, newest first.
QList<DatedFile> datedFilesNewestFirst(const QString &folder)
{
    QList<DatedFile> files;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // A file without a valid date is left out of the list, so the pruning methods never delete
        // it.
        const QDateTime date = entry.lastModified();
        if (date.isValid())
            files.append({entry.absoluteFilePath(), date});
    }
    std::stable_sort(files.begin(), files.end(),
                     [](const DatedFile &a, const DatedFile &b) { return a.date > b.date; });
    return files;
}

// The fallback for snapshots when the product folder is unavailable: our own folder in the
// user's runtime folder, never a shared one. Empty when it cannot be made private.
QString privateSnapshotRoot()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return {};
    const QString folder = runtime + QStringLiteral("/Brevant Snapshots");
    // The result of the mkdir below is ignored because the folder may exist from an earlier run;
    // the check after it decides either way.
    const QByteArray native = QFile::encodeName(folder);
    ::mkdir(native.constData(), 0700);
    struct stat status
    {
    };
    // lstat looks at the entry itself, so a symbolic link with this name fails the directory test.
    // The mask 077 demands that group and others have no permission: mode 0700 gives 0 and passes,
    // 0750 gives 050 and is refused.
    if (::lstat(native.constData(), &status) != 0 || !S_ISDIR(status.st_mode)
        || status.st_uid != ::geteuid() || (status.st_mode & 077) != 0)
        return {};
    return folder;
}

// The snapshot taken last: names are the time taken ("yyyy-MM-dd_HH-mm-ss", then "-n" for
// the n-th clash in that second), which a copy's modification date, the preserved version's,
// is not. Empty when the folder holds none.
QString newestSnapshot(const QString &folder)
{
    // For "2024-03-05_14-07-09-3.cuestack" the captures are the stamp and the clash number "3";
    // other names are skipped. Four digits at most keep the number well inside an int.
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d)(?:-(\\d{1,4}))?\\.[^.]+$"));
    QString newest;
    QString newestStamp;
    int newestClash = -1;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QRegularExpressionMatch match = pattern.match(entry.fileName());
        if (!match.hasMatch())
            continue;
        const QString stamp = match.captured(1);
        const int clash = match.captured(2).isEmpty() ? 0 : match.captured(2).toInt();
        // Stamps compare as text but clashes as numbers: within one second "-10" must count as
        // later than "-9", which a text comparison would reverse.
        if (stamp > newestStamp || (stamp == newestStamp && clash > newestClash)) {
            newest = entry.absoluteFilePath();
            newestStamp = stamp;
            newestClash = clash;
        }
    }
    return newest;
}

// SHA-256 of a whole file, read a block at a time; empty when it cannot be read.
QByteArray fileDigest(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return hash.result();
}

// True when both files hold the same bytes: sizes first, the digests only when those agree.
bool sameContent(const QString &a, const QString &b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (first.size() != second.size())
        return false;
    const QByteArray digest = fileDigest(a);
    // An empty digest means the read failed. Without this test two unreadable files of equal size
    // would pass as identical, and a snapshot would be skipped on that ground.
    return !digest.isEmpty() && digest == fileDigest(b);
}

Result<QByteArray, QString> readWhole(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return Result<QByteArray, QString>::failure(file.errorString());
    QByteArray bytes = file.readAll();
    // readAll hands back whatever it got before an error, so only the error state tells a complete
    // read from a partial one. An empty file is a success with no bytes.
    if (file.error() != QFileDevice::NoError)
        return Result<QByteArray, QString>::failure(file.errorString());
    return bytes;
}

} // namespace

QString DocumentStore::DocumentStoreError::description() const
{
    // There is no default case, so a compiler can warn when a Kind is added without a text here.
    switch (kind) {
    case Kind::backupFailed:
        return QStringLiteral("Failed to back up the previous version of the file: ") + underlying;
    case Kind::verificationFailed:
        return QStringLiteral("The file was written but could not be re-decoded afterwards. The "
                              "previous version is preserved in ")
            + PlatformWords::dataFolderPlace({QStringLiteral("Brevant"), QStringLiteral("Backups")})
            + QStringLiteral(". (") + underlying + QStringLiteral(")");
    case Kind::writeFailed:
        return QStringLiteral("Could not write the file: ") + underlying;
    case Kind::readFailed:
        return QStringLiteral("Could not read the file: ") + underlying;
    case Kind::decodeFailed:
        return QStringLiteral("The file could not be decoded as a Brevant document: ") + underlying;
    case Kind::encodeFailed:
        return QStringLiteral("The current document could not be encoded for saving: ")
            + underlying;
    case Kind::appSupportUnavailable:
        return PlatformWords::dataFolder() + QStringLiteral(" directory is unavailable.");
    case Kind::fileSystemFailed:
        return underlying;
    }
    return {};
}

DocumentStore &DocumentStore::shared()
{
    // Created once on first use and never deleted, so code that still holds the reference while
    // the program shuts down does not meet a destroyed store.
    static DocumentStore *instance = new DocumentStore(UserDefaults::standard());
    return *instance;
}

// The write time starts in the distant past, so no change looks like our own before the first
// save. The recovery stamp is fixed here from the system clock, since setClock cannot have been
// called yet; every recovery copy of this store carries it.
DocumentStore::DocumentStore(UserDefaults &defaults,
                             const std::optional<QString> &appSupportOverride, bool fansOutBackups)
    : m_lastSelfWriteAtMs(kDistantPastMs),
      m_defaults(defaults),
      m_appSupportOverride(appSupportOverride),
      m_fansOutBackups(fansOutBackups),
      m_recoverySessionStamp(gmtStamp(QDateTime::currentDateTimeUtc()))
{ }

QDateTime DocumentStore::lastSelfWriteAt() const
{
    return QDateTime::fromMSecsSinceEpoch(m_lastSelfWriteAtMs.load(), QTimeZone::utc());
}

void DocumentStore::setLastSelfWriteAt(const QDateTime &when)
{
    m_lastSelfWriteAtMs.store(when.toMSecsSinceEpoch());
}

QDateTime DocumentStore::now() const
{
    // An injected clock takes over completely; without one the system time in UTC is used.
    return m_clock ? m_clock() : QDateTime::currentDateTimeUtc();
}

void DocumentStore::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

void DocumentStore::setAfterWriteHook(std::function<void(const QString &)> hook)
{
    m_afterWriteHook = std::move(hook);
}

Result<DocumentStore::SaveResult, DocumentStore::DocumentStoreError>
DocumentStore::save(const SavedData &document, const QString &filePath)
{
    using R = Result<SaveResult, DocumentStoreError>;
    // Refused before the write time moves or anything on disk is touched.
    if (document.cueStacks.isEmpty())
        return R::failure({Kind::encodeFailed, noCueStacksMessage, filePath});

    // Set ahead of the write, so that a watcher waking up while the save is still running already
    // finds a recent own write. It is replaced by the file's own date once the save succeeds.
    setLastSelfWriteAt(now());
    const auto encoded = ShowFileCodec::encodeShowFile(document);
    if (!encoded)
        return R::failure({Kind::encodeFailed, encoded.error().description(), filePath});
    const QByteArray &bytes = encoded.value();

    SaveResult result;
    result.url = filePath;
    result.savedAt = now();

    if (QFileInfo::exists(filePath)) {
        // A failed snapshot is logged and does not stop the save; backedUpTo then stays empty.
        // When the file has not changed since its newest snapshot, backedUpTo names that existing
        // one.
        const auto snapshot = snapshotPreviousVersion(filePath);
        if (snapshot)
            result.backedUpTo = snapshot.value();
        else
            logLine(QStringLiteral("DocumentStore: backup snapshot failed for ") + filePath
                    + QStringLiteral(": ") + snapshot.error().description());
    }

    if (const auto written = AtomicFile::write(filePath, bytes); !written)
        return R::failure({Kind::writeFailed, written.error(), filePath});
    if (m_afterWriteHook)
        m_afterWriteHook(filePath);

    // Verification reads from the path, not from the bytes in memory. If it fails, the new file
    // stays where it is and the method returns before pruning, so this save removes none of the
    // older snapshots.
    const auto readBack = readWhole(filePath);
    if (!readBack)
        return R::failure({Kind::verificationFailed, readBack.error(), filePath});
    if (const auto decoded = ShowFileCodec::decode(readBack.value()); !decoded)
        return R::failure({Kind::verificationFailed, decoded.error().description(), filePath});
    result.savedAt = now();
    prunePreSaveSnapshots(QFileInfo(filePath).fileName());

    // The content-type repair may rewrite the file; it runs before the disk state is taken, so
    // the state handed back (and remembered) is the file as it finally stands, and the rewrite
    // falls under this save's own write time.
    if (QFileInfo(filePath).suffix().toLower() == QLatin1String("cuestack"))
        CueStackDocumentType::repairContentTypeIfNeeded(filePath, m_defaults);

    // If the file cannot be found any more, the save still succeeds, with the verification time as
    // its date and a size of 0.
    if (const auto state = diskState(filePath)) {
        result.modificationDate = state->modificationDate;
        result.fileSize = state->fileSize;
    } else {
        result.modificationDate = result.savedAt;
        result.fileSize = 0;
    }
    // From here the settle window counts from the file's own modification date, which includes a
    // rewrite by the repair above.
    setLastSelfWriteAt(result.modificationDate);

    std::optional<QString> recoveryFolder;
    if (const auto product = appSupportFolder()) {
        if (const auto folder = ensureDirectory(product.value() + QStringLiteral("/Recovery")))
            recoveryFolder = folder.value();
    }
    if (m_fansOutBackups) {
        // Recovery files never start a backup run.
        const QString targetFolder = QDir::cleanPath(QFileInfo(filePath).absolutePath());
        // When the recovery folder could not be had, no target counts as a recovery file and the
        // backup runs. cleanPath evens out spellings such as "a/./b" but does not resolve links,
        // so this compares paths as text.
        if (!recoveryFolder
            || targetFolder != QDir::cleanPath(QFileInfo(*recoveryFolder).absoluteFilePath()))
            fanOutBackups(bytes, filePath, document);
    }
    return result;
}

Result<DocumentStore::LoadResult, DocumentStore::DocumentStoreError>
DocumentStore::load(const QString &filePath)
{
    using R = Result<LoadResult, DocumentStoreError>;
    const auto bytes = readWhole(filePath);
    if (!bytes)
        return R::failure({Kind::readFailed, bytes.error(), filePath});
    auto decoded = ShowFileCodec::decode(bytes.value());
    if (!decoded)
        return R::failure({Kind::decodeFailed, decoded.error().description(), filePath});

    LoadResult result {std::move(decoded).value(), filePath, {}, 0};
    // If the file disappears after it was read, the load still succeeds with the current time and
    // the number of bytes read. Nothing is remembered here; that takes a separate call to
    // rememberDiskState.
    if (const auto state = diskState(filePath)) {
        result.modificationDate = state->modificationDate;
        result.fileSize = state->fileSize;
    } else {
        result.modificationDate = now();
        result.fileSize = bytes->size();
    }
    return result;
}

Result<DocumentStore::DiskState, FileSystemError>
DocumentStore::diskState(const QString &filePath) const
{
    const QFileInfo info(filePath);
    if (!info.exists())
        return Result<DiskState, FileSystemError>::failure(
            {filePath, QStringLiteral("No file exists at ") + filePath});
    QDateTime modified = info.lastModified();
    // An unreadable date becomes the current time, so that callers still have a date to compare
    // and store.
    modified = modified.isValid() ? modified.toUTC() : now();
    return DiskState {modified, info.size()};
}

bool DocumentStore::repairContentTypeIfNeeded(const QString &filePath)
{
    if (!CueStackDocumentType::repairContentTypeIfNeeded(filePath, m_defaults))
        return false;
    const auto state = diskState(filePath);
    // Without this mark a watcher would report the rewrite as an outside change. When nothing was
    // rewritten the method has already returned, and the earlier write time stands.
    setLastSelfWriteAt(state ? state->modificationDate : now());
    return true;
}

Result<QString, DocumentStore::DocumentStoreError> DocumentStore::appSupportFolder()
{
    using R = Result<QString, DocumentStoreError>;
    QString folder;
    if (m_appSupportOverride) {
        folder = *m_appSupportOverride;
    } else {
        // An empty location means the platform offers no data folder at all, which gets its own
        // error kind, apart from a folder that could not be created. An override skips this test.
        if (QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).isEmpty())
            return R::failure({Kind::appSupportUnavailable, {}, {}});
        folder = AppPaths::applicationSupportDirectory();
    }
    const auto made = ensureDirectory(folder);
    if (!made)
        return R::failure({Kind::fileSystemFailed, made.error().description(), folder});
    return folder;
}

Result<QString, FileSystemError> DocumentStore::ensureDirectory(const QString &folder)
{
    // mkpath also creates missing parents, so nothing of an override path needs to exist
    // beforehand.
    if (QFileInfo::exists(folder) || QDir().mkpath(folder))
        return folder;
    return Result<QString, FileSystemError>::failure(
        {folder, QStringLiteral("Could not create the folder ") + folder});
}

// The private folder is used when either the product folder or its "Backups" folder cannot be had.
// The reason is dropped, and callers see only an empty path when the fallback fails too.
QString DocumentStore::snapshotRoot()
{
    if (const auto product = appSupportFolder()) {
        if (const auto backups = ensureDirectory(product.value() + QStringLiteral("/Backups")))
            return backups.value();
    }
    return privateSnapshotRoot();
}

// The folder depends on the file name alone, so files with the same name in different places share
// one snapshot folder and one pruning allowance.
QString DocumentStore::perDocumentBackupFolder(const QString &fileName)
{
    const QString root = snapshotRoot();
    if (root.isEmpty())
        return {};
    const QString folder = root + QLatin1Char('/') + BackupManager::perDocumentFolderName(fileName);
    // The result is ignored because the callers check for themselves: snapshotPreviousVersion asks
    // again and reports the error, and prunePreSaveSnapshots tests for a directory.
    ensureDirectory(folder);
    return folder;
}

Result<QString, DocumentStore::DocumentStoreError>
DocumentStore::snapshotPreviousVersion(const QString &filePath)
{
    using R = Result<QString, DocumentStoreError>;
    const QFileInfo source(filePath);
    const QString folder = perDocumentBackupFolder(source.fileName());
    if (folder.isEmpty())
        return R::failure({Kind::backupFailed,
                           QStringLiteral("no private folder is available for snapshots"),
                           filePath});
    if (const auto made = ensureDirectory(folder); !made)
        return R::failure({Kind::fileSystemFailed, made.error().description(), folder});

    // A file that did not change since the last snapshot is kept already: a show that cannot
    // be written would otherwise gain a full copy on every failed auto-save.
    if (const QString newest = newestSnapshot(folder);
        !newest.isEmpty() && sameContent(filePath, newest))
        return newest;

    const QString stamp = gmtStamp(now());
    // A file without a suffix gets "json", because newestSnapshot recognises only names with an
    // extension. suffix() returns just the part after the last dot, which also fits that pattern.
    const QString extension = source.suffix().isEmpty() ? QStringLiteral("json") : source.suffix();
    QString candidate = folder + QLatin1Char('/') + stamp + QLatin1Char('.') + extension;
    // The plain stamp is tried first, then "-1" to "-50", 51 names for one second. The last pass
    // builds "-50" without testing it, which is why existence is checked once more after the loop.
    for (int n = 1; n <= kClashSuffixes; ++n) {
        if (!QFileInfo::exists(candidate))
            break;
        candidate = folder + QLatin1Char('/') + stamp + QLatin1Char('-') + QString::number(n)
            + QLatin1Char('.') + extension;
    }
    if (QFileInfo::exists(candidate))
        return R::failure({Kind::backupFailed,
                           QStringLiteral("a file already exists at ") + candidate, filePath});
    QFile original(filePath);
    if (!original.copy(candidate))
        return R::failure({Kind::backupFailed, original.errorString(), filePath});
    // A copy keeps the modification date of the version it preserves.
    QFile copy(candidate);
    // Pruning sorts by this date, so a snapshot ages with the version it holds, not with the
    // moment of copying. If the copy cannot be opened, it keeps the date it has and still counts
    // as a snapshot.
    if (copy.open(QIODevice::ReadWrite))
        copy.setFileTime(source.lastModified(), QFileDevice::FileModificationTime);
    return candidate;
}

void DocumentStore::prunePreSaveSnapshots(const QString &fileName)
{
    const QString folder = perDocumentBackupFolder(fileName);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    const QList<DatedFile> files = datedFilesNewestFirst(folder);

    // Files are marked first and deleted last, so the two rules can only add survivors. With 60
    // snapshots all from today, the first rule keeps indexes 0 to 49, the day rule adds index 59,
    // and nine files are removed.
    QList<bool> survives(files.size(), false);
    for (int i = 0; i < files.size() && i < kNewestSnapshotsKept; ++i)
        survives[i] = true;

    // The oldest snapshot of each calendar day (local time) of the last 30 days.
    const QDateTime cutOff = now().toLocalTime().addDays(-kSnapshotDaysKept);
    // Maps a local calendar day to the index of the oldest file found for it so far.
    QHash<QDate, int> dayEntry;
    for (int i = 0; i < files.size(); ++i) {
        // A file older than the cut-off gets no place by day; it survives only among the newest.
        if (files[i].date < cutOff)
            continue;
        const QDate day = files[i].date.toLocalTime().date();
        const auto found = dayEntry.constFind(day);
        if (found == dayEntry.constEnd() || files[i].date < files[*found].date)
            dayEntry.insert(day, i);
    }
    for (const int i : std::as_const(dayEntry))
        survives[i] = true;

    for (int i = 0; i < files.size(); ++i) {
        if (!survives[i])
            QFile::remove(files[i].path);
    }
}

void DocumentStore::fanOutBackups(const QByteArray &bytes, const QString &filePath,
                                  const SavedData &document)
{
    // The callback captures nothing of the store, so it does not depend on the store's lifetime.
    BackupManager::shared().backUp(
        bytes, filePath, document, [](const BackupManager::Report &report) {
            // Posted for every report, whether or not tiers failed; listeners get the details
            // here, since the save result carries none.
            NotificationCenter::defaultCenter().post(backupsCompletedNotification,
                                                     QVariant::fromValue(report));
            QStringList failed;
            for (const BackupManager::TierResult &tier : report.tiers) {
                if (!tier.succeeded)
                    failed.append(tier.tier);
            }
            if (!failed.isEmpty())
                logLine(QStringLiteral("DocumentStore: backup tiers degraded: ")
                        + failed.join(QStringLiteral(", ")));
        });
}

// Goes through save, so a recovery copy is verified like any other file. The stamp is fixed per
// store, so a second copy under the same name replaces the first, after that one has been
// snapshotted.
Result<DocumentStore::SaveResult, DocumentStore::DocumentStoreError>
DocumentStore::saveRecoveryCopy(const SavedData &document,
                                const std::optional<QString> &documentName)
{
    using R = Result<SaveResult, DocumentStoreError>;
    const auto product = appSupportFolder();
    if (!product)
        return R::failure(product.error());
    const auto folder = ensureDirectory(product.value() + QStringLiteral("/Recovery"));
    if (!folder)
        return R::failure(
            {Kind::fileSystemFailed, folder.error().description(), folder.error().path});

    // A blank name would make a file named by white space alone.
    const QString name = documentName && !documentName->trimmed().isEmpty()
        ? *documentName
        : QStringLiteral("Untitled");
    const QString target = folder.value() + QLatin1Char('/') + name + QLatin1Char('-')
        + m_recoverySessionStamp + QStringLiteral(".json");
    // Not the open document's file: its write must not pass an outside change to that file off
    // as the echo of our own save.
    const qint64 selfWriteBefore = m_lastSelfWriteAtMs.load();
    auto saved = save(document, target);
    // Restored before the result is looked at, so a failed recovery save leaves the time unchanged
    // as well.
    m_lastSelfWriteAtMs.store(selfWriteBefore);
    if (!saved)
        return saved;
    // Old recovery files are pruned only once a new one has been written and verified.
    pruneRecoveryFiles(now());
    return saved;
}

void DocumentStore::pruneRecoveryFiles(const QDateTime &now)
{
    const auto product = appSupportFolder();
    if (!product)
        return;
    const auto folder = ensureDirectory(product.value() + QStringLiteral("/Recovery"));
    if (!folder)
        return;
    const QList<DatedFile> files = datedFilesNewestFirst(folder.value());
    const QDateTime cutOff = now.addSecs(-kRecoveryFileAgeSeconds);
    // The list is newest first, so with 25 files only indexes 20 to 24 are candidates, and those
    // of the last 14 days still stay. A burst of recent copies can therefore exceed the count for
    // a while.
    for (int i = kNewestRecoveryFilesKept; i < files.size(); ++i) {
        if (files[i].date < cutOff)
            QFile::remove(files[i].path);
    }
}

void DocumentStore::rememberDiskState(const DiskState &state)
{
    // An invalid date has no number to store, so the state remembered earlier is kept.
    if (!state.modificationDate.isValid())
        return;
    // Fractional seconds keep the milliseconds: 2001-01-01 00:00:01.500 UTC is stored as 1.5, and
    // earlier dates become negative.
    const double seconds
        = double(state.modificationDate.toMSecsSinceEpoch() - kReferenceDateMs) / 1000.0;
    const QJsonObject object {{QStringLiteral("modificationDate"), seconds},
                              {QStringLiteral("fileSize"), state.fileSize}};
    m_defaults.setValue(diskStateDefaultsKey, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Damaged or incomplete data gives the same answer as no data, so callers have only one empty case
// to handle.
std::optional<DocumentStore::DiskState> DocumentStore::rememberedDiskState() const
{
    const auto bytes = m_defaults.dataValue(diskStateDefaultsKey);
    if (!bytes)
        return std::nullopt;
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue date = document.object().value(QStringLiteral("modificationDate"));
    const QJsonValue size = document.object().value(QStringLiteral("fileSize"));
    if (!date.isDouble() || !size.isDouble())
        return std::nullopt;
    const double seconds = date.toDouble();
    const double bytesCount = size.toDouble();
    // Both within the range a 64-bit count of milliseconds or bytes holds exactly.
    if (!(std::fabs(seconds) < 1e12) || !(std::fabs(bytesCount) <= 9007199254740992.0)
        || std::floor(bytesCount) != bytesCount)
        return std::nullopt;
    // Rounding, not truncation, brings back the original millisecond when the product falls just
    // under a whole number. DiskState compares exactly, so one lost millisecond would look like a
    // changed file. A stored 1.5 gives 1500 ms after the origin.
    const qint64 ms = kReferenceDateMs + qint64(std::llround(seconds * 1000.0));
    return DiskState {QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()), qint64(bytesCount)};
}

// Three outcomes are kept apart: success with no value when nothing is stored under the key, an
// error when a stored bookmark cannot be resolved, and otherwise the path.
Result<std::optional<DocumentStore::ResolvedBookmark>, BookmarkError>
DocumentStore::resolveLastDocumentBookmark(const QString &key)
{
    using R = Result<std::optional<ResolvedBookmark>, BookmarkError>;
    const auto data = m_defaults.dataValue(key);
    if (!data)
        return std::optional<ResolvedBookmark>();
    const auto resolved = Bookmark::resolve(*data);
    if (!resolved)
        return R::failure(resolved.error());
    // Access is started before a stale bookmark is renewed, and it is still in force when the
    // method returns.
    Bookmark::startAccessing(resolved->path);
    // A stale bookmark still resolved, so it is renewed under the same key. If that fails the old
    // data stays, and the caller is told of the staleness in both cases.
    if (resolved->isStale) {
        if (const auto fresh = Bookmark::create(resolved->path))
            m_defaults.setValue(key, fresh.value());
    }
    return std::optional<ResolvedBookmark>(ResolvedBookmark {resolved->path, resolved->isStale});
}

void DocumentStore::migrateLegacyLastSavedURL()
{
    // A bookmark already present wins over the old entry, which is then simply dropped.
    if (m_defaults.dataValue(lastDocumentBookmarkKey)) {
        m_defaults.remove(lastSavedURLKey);
        return;
    }
    const auto stored = m_defaults.stringValue(lastSavedURLKey);
    if (!stored || stored->isEmpty())
        return;
    // Stored as a file URL; a bare absolute path is taken as well.
    const QUrl url(*stored);
    const QString path = url.isLocalFile() ? url.toLocalFile() : *stored;
    // A relative path is not taken over, because its meaning would depend on the working directory
    // of this launch.
    if (QFileInfo(path).isAbsolute() && QFileInfo::exists(path)) {
        if (const auto bookmark = Bookmark::create(path))
            m_defaults.setValue(lastDocumentBookmarkKey, bookmark.value());
    }
    // Removed even when the file is gone or no bookmark could be made, so a stored path is tried
    // once and not on every launch.
    m_defaults.remove(lastSavedURLKey);
}
