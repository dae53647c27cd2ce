#pragma once

#include "model/SavedData.h"
#include "platform/PlatformWords.h"
#include "platform/Result.h"
#include "storage/FileSystemError.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QObject;
class SerialQueue;

// Keeps one library copy of each saved document in "Backups" of the application-support folder,
// checks that it reads back as a show document, and records its SHA-256 digest, size and time in
// "Manifest.json". Runs happen one after another on the "com.brevant.backups" queue; each delivers
// exactly one report on the main thread.
class BackupManager
{
public:
    struct BackupError
    {
        enum class Kind {
            writeFailed,
            verifyFailed,
            collision,
            empty,
            appSupportUnavailable,
            noMainFile
        };

        Kind kind = Kind::writeFailed;
        QString tier; // writeFailed, verifyFailed
        QString underlying; // description of the underlying error
        QString existingPath; // collision

        QString description() const;
    };

    struct TierResult
    {
        QString tier;
        std::optional<QString> url; // the backup file written; absent when the tier failed
        bool succeeded = false;
        std::optional<BackupError> error;
    };

    struct Report
    {
        qint64 writtenCount = 0;
        qint64 totalCount = 0;
        QList<TierResult> tiers; // in the order run
    };

    struct ManifestEntry
    {
        QString filename;
        QString sha256;
        qint64 byteCount = 0;
        QDateTime timestamp;
    };

    struct Manifest
    {
        QList<ManifestEntry> entries;
    };

    // A backup file found on disk, as the restore sheet lists it. Identified by its location.
    struct Snapshot
    {
        QString id; // always equal to url
        QString url; // the backup file
        QString tierLabel; // where it was found, e.g. libraryTierLabel
        QDateTime date; // modification date; 0001-01-01 UTC when the file system gives none
        qint64 byteCount = 0; // size the file system reports; 0 when it gives none
        bool isValid = false; // the bytes decode as a show document
        // Absent: no manifest entry for the file; else whether digest and length match it.
        std::optional<bool> manifestVerified;

        // The file's path, or its folder's, with the home folder shown as "~/".
        QString displayPath() const;
        QString displayFolder() const;
        // The short place name and the sentence the restore sheet shows for tierLabel.
        QString locationLabel() const;
        QString locationDescription() const;

        bool operator==(const Snapshot &other) const { return id == other.id; }
    };

    // The library tiers are named by the data folder ("Application Support" on macOS).
    static inline const QString libraryTierLabel = PlatformWords::dataFolder();
    static inline const QString olderLibraryTierLabel
        = PlatformWords::dataFolder() + QStringLiteral(" (older)");
    static inline const QString legacyNextToFileTierLabel
        = QStringLiteral("Legacy \u2014 next to file");
    static inline const QString legacyHistoryTierLabel
        = QStringLiteral("Legacy \u2014 nearby history");
    static inline const QString librarySubfolderTierPrefix
        = PlatformWords::dataFolderShortName() + QStringLiteral(" \u2014 ");

    using Completion = std::function<void(const Report &)>;
    using SnapshotsCompletion = std::function<void(const QList<Snapshot> &)>;

    static inline const QString queueLabel = QStringLiteral("com.brevant.backups");
    static inline const QString libraryTierName = QStringLiteral("Library");
    static inline const QString manifestFileName = QStringLiteral("Manifest.json");

    // The process-wide manager, over the application-support folder.
    static BackupManager &shared();

    // With a folder, that folder stands in for the application-support folder ("…/Brevant").
    explicit BackupManager(const QString &applicationSupportFolder = {});
    ~BackupManager();
    BackupManager(const BackupManager &) = delete;
    BackupManager &operator=(const BackupManager &) = delete;

    const QString desktopBackupFolderName = QStringLiteral("Brevant Backups");
    const QString siblingHistoryFolderSuffix = QStringLiteral("backups");

    // Runs on the backup queue; the completion is called on the main thread with the report.
    void backUp(const QByteArray &bytes, const QString &filePath, const SavedData &document,
                Completion completion);

    Report makeReport(const QByteArray &bytes, const QString &filePath,
                      const SavedData &document) const;
    TierResult writeLibraryTier(const QByteArray &bytes, const QString &filePath) const;

    // "Backups" in the application-support folder, created when missing. A folder that cannot be
    // made fails as the Library tier's write failure.
    Result<QString, BackupError> backupsFolder() const;
    // base + ".backup." + extension in lower case, inside the library folder.
    static QString libraryBackupURL(const QString &documentPath, const QString &libraryFolder);
    // The name of a document's pre-save snapshot folder in the library folder: its base name
    // ("_Untitled" when empty), with "_" before a name that begins with "." so that it never
    // names the library folder itself, its parent or a hidden folder.
    static QString perDocumentFolderName(const QString &documentPath);
    // Anything already at the path counts as present.
    static Status<FileSystemError> ensureDirectory(const QString &folder);
    // Atomic replacement; an existing regular file is made writable first so the new copy is too.
    static Status<FileSystemError> coordinatedWrite(const QByteArray &bytes,
                                                    const QString &filePath);

    void updateManifest(const QString &libraryFolder, const QString &backupFilePath,
                        const QByteArray &bytes) const;
    void writeManifest(const QList<ManifestEntry> &entries, const QString &libraryFolder) const;

    // The manifest's JSON form: pretty-printed, keys sorted, ISO-8601 timestamps in UTC.
    static QByteArray encodeManifest(const Manifest &manifest);
    // Every key is required; nothing when the bytes are no manifest.
    static std::optional<Manifest> decodeManifest(const QByteArray &bytes);

    // Listing. Synchronous and lock-free, safe on any thread; every file listed is read whole,
    // so callers keep it off the main thread. Only side effect: the library folder is made.
    //
    // The backups of one document, newest first: its library copy, its pre-save snapshots and
    // the legacy copies next to it. No document gives nothing.
    QList<Snapshot> snapshots(const std::optional<QString> &documentPath) const;
    // Every backup in the library folder, for all documents, newest first.
    QList<Snapshot> allLibrarySnapshots() const;
    // What to show in the file browser for a document's backups; absent when there is no
    // library folder to fall back on.
    std::optional<QString> revealTarget(const std::optional<QString> &documentPath) const;

    // The same listings on a worker thread of the global pool; the completion runs on the
    // main thread, and not at all once context is gone. The manager must outlive the listing.
    void snapshotsInBackground(const std::optional<QString> &documentPath, QObject *context,
                               SnapshotsCompletion completion) const;
    void allLibrarySnapshotsInBackground(QObject *context, SnapshotsCompletion completion) const;

    // The show files (".json", ".cuestack") directly in a folder, in listing order, checked
    // against the manifest of manifestFolder when one is given.
    QList<Snapshot> snapshotsInFolder(const QString &folder, const QString &tierLabel,
                                      const std::optional<QString> &manifestFolder) const;
    static Snapshot makeSnapshot(const QString &filePath, const QString &tierLabel,
                                 const std::optional<QList<ManifestEntry>> &entries);
    // base + ".backup." + extension next to the document, and base + ".backup.json" as well
    // for a ".cuestack" document.
    static QList<QString> legacySiblingBackupCandidates(const QString &documentPath);
    static QString legacySiblingBackupURL(const QString &documentPath);
    // The entries of "Manifest.json" in the folder; empty when it is missing or unreadable.
    static QList<ManifestEntry> readManifest(const QString &folder);

private:
    QString m_applicationSupportOverride;
    std::unique_ptr<SerialQueue> m_queue;
};

// The digest as 64 lower-case hex digits.
QString sha256Hex(const QByteArray &digest);

size_t qHash(const BackupManager::Snapshot &snapshot, size_t seed = 0);

Q_DECLARE_METATYPE(BackupManager::Report)
