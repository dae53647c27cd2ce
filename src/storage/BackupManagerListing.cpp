// The reading side of BackupManager: finding, checking and describing backups already on disk.
#include "storage/BackupManager.h"

#include "model/ShowFileCodec.h"
#include "platform/MainQueue.h"
#include "platform/PlatformWords.h"
#include "platform/ThreadHandoff.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QThreadPool>
#include <QTimeZone>
#include <algorithm>

namespace {

// Orders each listing run on a pool thread after the call that started it.
constexpr char listingChannel = 0;

// A file larger than any show file is not read into memory; it lists as unreadable.
constexpr qint64 maximumBackupSize = qint64(512) * 1024 * 1024;

// Used by makeSnapshot for a missing modification time. Being far in the past, it puts such a
// backup at the end of the newest-first order.
QDateTime distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
}

// Only the last suffix is dropped: "Tour.v2.cuestack" gives "Tour.v2". A name with nothing before
// its only dot, such as ".cuestack", has an empty base and gives "_Untitled".
QString baseName(const QString &documentPath)
{
    const QString base = QFileInfo(documentPath).completeBaseName();
    return base.isEmpty() ? QStringLiteral("_Untitled") : base;
}

QString lowerExtensionOrJson(const QString &documentPath)
{
    const QString extension = QFileInfo(documentPath).suffix().toLower();
    return extension.isEmpty() ? QStringLiteral("json") : extension;
}

// The manifest has a ".json" name and lies among the backups, so it is excluded by name. Only the
// name is judged here: a folder called "Tour.json" passes too.
bool isListedBackupName(const QFileInfo &item)
{
    const QString extension = item.suffix().toLower();
    return (extension == QLatin1String("json") || extension == QLatin1String("cuestack"))
        && item.fileName() != BackupManager::manifestFileName;
}

// Direct contents without hidden items; the order is the file name's, so it is repeatable.
QFileInfoList listFolder(const QString &folder)
{
    // The System filter also lets through broken links and special files such as sockets.
    // makeSnapshot opens nothing that is not a regular file, so one with a listed extension shows
    // up as an unreadable backup.
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                                      QDir::Name);
}

void newestFirst(QList<BackupManager::Snapshot> &snapshots)
{
    // The sort is stable, so backups with equal dates keep the order in which the caller gathered
    // them; in snapshots() that puts the library copy ahead of the legacy ones.
    std::stable_sort(snapshots.begin(), snapshots.end(),
                     [](const BackupManager::Snapshot &a, const BackupManager::Snapshot &b) {
                         return a.date > b.date;
                     });
}

QString homeRelative(const QString &path)
{
    // The trailing slash keeps a neighbour folder from matching: with the home folder "/home/me",
    // the path "/home/media/a.json" stays as it is. The home folder itself, without a slash after
    // it, is also returned unchanged.
    const QString prefix = QDir::homePath() + QLatin1Char('/');
    if (path.startsWith(prefix))
        return QStringLiteral("~/") + path.mid(prefix.size());
    return path;
}

} // namespace

QString BackupManager::Snapshot::displayPath() const
{
    return homeRelative(url);
}

QString BackupManager::Snapshot::displayFolder() const
{
    return homeRelative(QFileInfo(url).absolutePath());
}

QString BackupManager::Snapshot::locationLabel() const
{
    // Both library tiers share one short name; locationDescription() is what tells the latest copy
    // from the pre-save snapshots.
    if (tierLabel == libraryTierLabel || tierLabel == olderLibraryTierLabel)
        return QStringLiteral("App backup library");
    if (tierLabel.startsWith(librarySubfolderTierPrefix))
        return QStringLiteral("App backup library (older)");
    return tierLabel;
}

QString BackupManager::Snapshot::locationDescription() const
{
    if (tierLabel == libraryTierLabel)
        return QStringLiteral("Latest copy in Brevant's backup library under ")
            + PlatformWords::dataFolderPath()
            + QStringLiteral("/. Kept even if you move the document.");
    if (tierLabel == olderLibraryTierLabel)
        // This tier is the per-document folder of snapshots taken before each save.
        return QStringLiteral("Timestamped snapshot taken before a save, in Brevant's backup "
                              "library.");
    if (tierLabel == legacyNextToFileTierLabel)
        return QStringLiteral(
            "Older backup saved next to your document. Brevant no longer writes these.");
    if (tierLabel == legacyHistoryTierLabel)
        return QStringLiteral("Older backups from a .backups folder next to your document. "
                              "Brevant no longer writes these.");
    // allLibrarySnapshots() builds this label as the prefix plus the subfolder's name, so taking
    // the prefix away leaves the name to quote: prefix plus "Tour" is shown as «Tour».
    if (tierLabel.startsWith(librarySubfolderTierPrefix)) {
        QString folder = tierLabel;
        folder.remove(librarySubfolderTierPrefix);
        return QStringLiteral("Older backup library folder for \u00AB") + folder
            + QStringLiteral("\u00BB.");
    }
    return QStringLiteral("Backup file saved on disk.");
}

size_t qHash(const BackupManager::Snapshot &snapshot, size_t seed)
{
    // Must stay in step with operator==, which compares id alone. Hashing a further field could
    // give equal snapshots different hashes and break lookups in hash containers.
    return qHash(snapshot.id, seed);
}

QList<BackupManager::ManifestEntry> BackupManager::readManifest(const QString &folder)
{
    QFile file(folder + QLatin1Char('/') + manifestFileName);
    // The size is checked before anything is read, so a manifest above 536,870,912 bytes counts as
    // missing.
    if (!file.open(QIODevice::ReadOnly) || file.size() > maximumBackupSize)
        return {};
    // A manifest that does not decode gives an empty list, which makeSnapshot treats as having no
    // manifest: its files are left unchecked, not marked as mismatched.
    if (const auto manifest = decodeManifest(file.readAll()))
        return manifest->entries;
    return {};
}

// Takes date and size from the file system, then reads the file once and uses those same bytes for
// both the decoding check and the digest. Failures never drop the file from the listing; they only
// show in the fields.
BackupManager::Snapshot
BackupManager::makeSnapshot(const QString &filePath, const QString &tierLabel,
                            const std::optional<QList<ManifestEntry>> &entries)
{
    Snapshot snapshot;
    snapshot.id = filePath;
    snapshot.url = filePath;
    snapshot.tierLabel = tierLabel;

    const QFileInfo info(filePath);
    const QDateTime modified = info.exists() ? info.lastModified().toUTC() : QDateTime();
    snapshot.date = modified.isValid() ? modified : distantPast();
    snapshot.byteCount = info.exists() ? info.size() : 0;

    QByteArray contents;
    QFile file(filePath);
    // Contents stay empty when the path is no regular file, is too large or cannot be opened. The
    // size test comes before the open so that a huge file never reaches memory.
    if (info.isFile() && info.size() <= maximumBackupSize && file.open(QIODevice::ReadOnly))
        contents = file.readAll();
    // Independent of the manifest check below: a backup changed after it was recorded can still
    // decode, and is then valid but not verified.
    snapshot.isValid = !contents.isEmpty() && ShowFileCodec::decode(contents).ok();

    if (entries && !entries->isEmpty()) {
        const QString name = info.fileName();
        // Entries are matched by bare file name, so the list must come from the manifest that
        // covers this file's folder. If a name occurs twice, the first entry counts.
        const auto entry = std::find_if(entries->cbegin(), entries->cend(),
                                        [&](const ManifestEntry &e) { return e.filename == name; });
        if (entry != entries->cend()) {
            const QString digest
                = sha256Hex(QCryptographicHash::hash(contents, QCryptographicHash::Sha256));
            // The length compared is that of the bytes read, not the size reported by the file
            // system. If an entry says 2048 bytes and the file now holds 1000, the result is
            // false; an unread file counts as 0 bytes.
            snapshot.manifestVerified
                = digest == entry->sha256 && qint64(contents.size()) == entry->byteCount;
        }
    }
    return snapshot;
}

QList<BackupManager::Snapshot>
BackupManager::snapshotsInFolder(const QString &folder, const QString &tierLabel,
                                 const std::optional<QString> &manifestFolder) const
{
    const QFileInfoList items = listFolder(folder);
    std::optional<QList<ManifestEntry>> entries;
    // Read once for the whole folder. Without a manifest folder the entries stay absent, and so
    // does manifestVerified in each snapshot.
    if (manifestFolder)
        entries = readManifest(*manifestFolder);
    QList<Snapshot> found;
    for (const QFileInfo &item : items) {
        if (isListedBackupName(item))
            found.append(makeSnapshot(item.absoluteFilePath(), tierLabel, entries));
    }
    return found;
}

// For "/shows/Tour.CUESTACK" this gives "/shows/Tour.backup.cuestack"; for "/shows/Tour", which
// has no extension, "/shows/Tour.backup.json".
QString BackupManager::legacySiblingBackupURL(const QString &documentPath)
{
    const QFileInfo info(documentPath);
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName()
        + QStringLiteral(".backup.") + lowerExtensionOrJson(documentPath);
}

QList<QString> BackupManager::legacySiblingBackupCandidates(const QString &documentPath)
{
    const QString first = legacySiblingBackupURL(documentPath);
    QList<QString> candidates {first};
    if (QFileInfo(documentPath).suffix().toLower() == QLatin1String("cuestack")) {
        const QFileInfo info(documentPath);
        const QString json = info.absolutePath() + QLatin1Char('/') + info.completeBaseName()
            + QStringLiteral(".backup.json");
        if (json != first)
            candidates.append(json);
    }
    return candidates;
}

// Gathers from the library copy, the pre-save folder, the sibling copies and the history folder in
// turn, skipping places that do not exist, and sorts once at the end.
QList<BackupManager::Snapshot>
BackupManager::snapshots(const std::optional<QString> &documentPath) const
{
    if (!documentPath)
        return {};
    const QString base = baseName(*documentPath);
    QList<Snapshot> found;

    // When the library folder is unavailable only its two tiers are skipped; the legacy places
    // beside the document are still searched.
    if (const auto library = backupsFolder()) {
        const QString libraryFile = libraryBackupURL(*documentPath, library.value());
        if (QFileInfo::exists(libraryFile))
            found.append(
                makeSnapshot(libraryFile, libraryTierLabel, readManifest(library.value())));
        const QString older
            = library.value() + QLatin1Char('/') + perDocumentFolderName(*documentPath);
        // The pre-save folder is passed twice because it is also where its own manifest is looked
        // for; the library's manifest is not consulted for these files.
        if (QFileInfo::exists(older))
            found += snapshotsInFolder(older, olderLibraryTierLabel, older);
    }

    for (const QString &candidate : legacySiblingBackupCandidates(*documentPath)) {
        if (QFileInfo::exists(candidate))
            found.append(makeSnapshot(candidate, legacyNextToFileTierLabel, std::nullopt));
    }
    // For "/shows/Tour.cuestack" this is "/shows/Tour.backups".
    const QString history = QFileInfo(*documentPath).absolutePath() + QLatin1Char('/') + base
        + QLatin1Char('.') + siblingHistoryFolderSuffix;
    if (QFileInfo::exists(history))
        found += snapshotsInFolder(history, legacyHistoryTierLabel, std::nullopt);

    newestFirst(found);
    return found;
}

QList<BackupManager::Snapshot> BackupManager::allLibrarySnapshots() const
{
    const auto library = backupsFolder();
    if (!library)
        return {};
    QList<Snapshot> found;
    for (const QFileInfo &item : listFolder(library.value())) {
        // Folders are tested first, so one named like a show file is searched, not listed as a
        // backup. The search goes one level down: each subfolder is checked against its own
        // manifest, and folders inside it are not entered.
        if (item.isDir()) {
            found += snapshotsInFolder(item.absoluteFilePath(),
                                       librarySubfolderTierPrefix + item.fileName(),
                                       item.absoluteFilePath());
        } else if (isListedBackupName(item)) {
            found.append(makeSnapshot(item.absoluteFilePath(), libraryTierLabel,
                                      readManifest(library.value())));
        }
    }
    newestFirst(found);
    return found;
}

// Picks the most specific target that exists: the document's library copy, then its pre-save
// folder, then the library folder. Legacy copies beside the document are not considered.
std::optional<QString> BackupManager::revealTarget(const std::optional<QString> &documentPath) const
{
    const auto library = backupsFolder();
    if (!library)
        return std::nullopt;
    if (documentPath) {
        const QString libraryFile = libraryBackupURL(*documentPath, library.value());
        if (QFileInfo::exists(libraryFile))
            return libraryFile;
        const QString older
            = library.value() + QLatin1Char('/') + perDocumentFolderName(*documentPath);
        if (QFileInfo::exists(older))
            return older;
    }
    return library.value();
}

void BackupManager::snapshotsInBackground(const std::optional<QString> &documentPath,
                                          QObject *context, SnapshotsCompletion completion) const
{
    // The guard is taken here, on the caller's thread, while the context surely lives.
    QPointer<QObject> guard(context);
    // The path, guard and completion are captured by value, since the caller may have returned
    // before the pool thread starts. The manager is captured as a bare pointer.
    ThreadHandoff::startInPool<&listingChannel>(
        QThreadPool::globalInstance(), [this, documentPath, guard, completion] {
            const QList<Snapshot> found = snapshots(documentPath);
            MainQueue::async([guard, completion, found] {
                // Tested on the main thread right before the call, not on the pool thread, so a
                // context living on the main thread cannot be destroyed between the test and the
                // call.
                if (guard)
                    completion(found);
            });
        });
}

void BackupManager::allLibrarySnapshotsInBackground(QObject *context,
                                                    SnapshotsCompletion completion) const
{
    // Same hand-off as snapshotsInBackground: list on the pool, then test the guard and deliver on
    // the main thread.
    QPointer<QObject> guard(context);
    ThreadHandoff::startInPool<&listingChannel>(
        QThreadPool::globalInstance(), [this, guard, completion] {
            const QList<Snapshot> found = allLibrarySnapshots();
            MainQueue::async([guard, completion, found] {
                if (guard)
                    completion(found);
            });
        });
}
