#pragma once

#include "model/SavedData.h"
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

    using Completion = std::function<void(const Report &)>;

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

private:
    QString m_applicationSupportOverride;
    std::unique_ptr<SerialQueue> m_queue;
};

// The digest as 64 lower-case hex digits.
QString sha256Hex(const QByteArray &digest);

Q_DECLARE_METATYPE(BackupManager::Report)
