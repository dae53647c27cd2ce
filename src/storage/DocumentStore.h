#pragma once

#include "model/SavedData.h"
#include "platform/Bookmark.h"
#include "platform/Result.h"
#include "storage/BackupManager.h"
#include "storage/FileSystemError.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <atomic>
#include <functional>
#include <optional>

class UserDefaults;

// The one component that reads and writes show files. A save refuses a document without cue
// stacks, copies the file it replaces into the document's snapshot folder, writes atomically,
// reads the new file back and decodes it before it counts, prunes old snapshots and hands the
// bytes to the backup queue. The store also writes recovery files and remembers the last
// document between launches. Called on the main thread; lastSelfWriteAt may be read from any.
class DocumentStore
{
public:
    struct DiskState
    {
        QDateTime modificationDate; // UTC
        qint64 fileSize = 0;

        // Exact: a difference of a fraction of a second counts.
        bool operator==(const DiskState &other) const
        {
            return modificationDate == other.modificationDate && fileSize == other.fileSize;
        }
    };

    struct DocumentStoreError
    {
        enum class Kind {
            backupFailed,
            verificationFailed,
            writeFailed,
            readFailed,
            decodeFailed,
            encodeFailed,
            appSupportUnavailable,
            // A file-system error passed on unchanged (a folder that cannot be made).
            fileSystemFailed,
        };

        Kind kind = Kind::writeFailed;
        QString underlying; // description of the underlying error
        QString path; // the file or folder concerned

        QString description() const;
    };

    struct SaveResult
    {
        QDateTime savedAt; // when the written file passed verification
        QString url; // the path asked for
        std::optional<QString> backedUpTo; // the snapshot this save made
        QDateTime modificationDate;
        qint64 fileSize = 0;
        // Always absent from save: the backup run reports in "documentStoreBackupsCompleted".
        std::optional<BackupManager::Report> backups;
    };

    struct LoadResult
    {
        SavedData savedData;
        QString url;
        QDateTime modificationDate;
        qint64 fileSize = 0;
    };

    struct ResolvedBookmark
    {
        QString url;
        bool wasStale = false;
    };

    static inline const QString diskStateDefaultsKey = QStringLiteral("LastDocumentDiskState");
    static inline const QString lastDocumentBookmarkKey = QStringLiteral("LastDocumentBookmark");
    static inline const QString lastSavedURLKey = QStringLiteral("LastSavedURL");
    static inline const QString backupsCompletedNotification
        = QStringLiteral("documentStoreBackupsCompleted");
    static inline const QString noCueStacksMessage = QStringLiteral(
        "Refusing to save: the document has no cue stacks. This protects you from accidentally "
        "overwriting a real file with seed/test data.");
    static inline const QString emptyReadMessage
        = QStringLiteral("Empty result from coordinated read.");

    // Standard user defaults, the application-support folder, backup runs on.
    static DocumentStore &shared();

    explicit DocumentStore(UserDefaults &defaults,
                           const std::optional<QString> &appSupportOverride = std::nullopt,
                           bool fansOutBackups = true);
    DocumentStore(const DocumentStore &) = delete;
    DocumentStore &operator=(const DocumentStore &) = delete;

    // When the store last wrote a document; readable from any thread.
    QDateTime lastSelfWriteAt() const;
    // Changes within this many seconds after lastSelfWriteAt are echoes of our own write.
    double selfWriteSettleWindow() const { return m_selfWriteSettleWindow.load(); }
    void setSelfWriteSettleWindow(double seconds) { m_selfWriteSettleWindow.store(seconds); }
    QString recoverySessionStamp() const { return m_recoverySessionStamp; }
    UserDefaults &defaults() const { return m_defaults; }
    bool fansOutBackups() const { return m_fansOutBackups; }

    Result<SaveResult, DocumentStoreError> save(const SavedData &document, const QString &filePath);
    Result<LoadResult, DocumentStoreError> load(const QString &filePath);
    Result<DiskState, FileSystemError> diskState(const QString &filePath) const;

    // Repairs the indexed content type of a show file (see CueStackDocumentType). A rewrite is
    // marked as the store's own write. Call it before taking the file's disk state (before load
    // when opening), so that the state remembered is the state after the rewrite. Returns true
    // when the file was rewritten.
    bool repairContentTypeIfNeeded(const QString &filePath);

    // "Backups/<base name>" in the product folder. When that folder is unavailable, a private
    // folder of ours in the user's runtime folder stands in; empty when neither can be had.
    QString perDocumentBackupFolder(const QString &fileName);
    // Copies the file into its snapshot folder, unless the newest snapshot there holds the same
    // bytes (same size, then same SHA-256); returns the snapshot that holds the file's version.
    Result<QString, DocumentStoreError> snapshotPreviousVersion(const QString &filePath);
    void prunePreSaveSnapshots(const QString &fileName);
    Result<QString, DocumentStoreError> appSupportFolder();
    static Result<QString, FileSystemError> ensureDirectory(const QString &folder);
    void fanOutBackups(const QByteArray &bytes, const QString &filePath, const SavedData &document);

    // Recovery files: "Recovery/<name>-<recoverySessionStamp>.json". Writing one leaves
    // lastSelfWriteAt as it was: it is never the open document's file.
    Result<SaveResult, DocumentStoreError>
    saveRecoveryCopy(const SavedData &document,
                     const std::optional<QString> &documentName = std::nullopt);
    void pruneRecoveryFiles(const QDateTime &now);

    // Last-document memory.
    void rememberDiskState(const DiskState &state);
    std::optional<DiskState> rememberedDiskState() const;
    Result<std::optional<ResolvedBookmark>, BookmarkError>
    resolveLastDocumentBookmark(const QString &key);
    void migrateLegacyLastSavedURL();

    // For tests: the clock behind every "now" of the store (snapshot names, save times, pruning).
    void setClock(std::function<QDateTime()> clock);
    // For tests: runs between a save's write and its read-back, with the path written.
    void setAfterWriteHook(std::function<void(const QString &)> hook);

private:
    QDateTime now() const;
    void setLastSelfWriteAt(const QDateTime &when);
    QString snapshotRoot();

    std::atomic<qint64> m_lastSelfWriteAtMs;
    std::atomic<double> m_selfWriteSettleWindow {2.0};
    UserDefaults &m_defaults;
    std::optional<QString> m_appSupportOverride;
    bool m_fansOutBackups;
    std::function<QDateTime()> m_clock;
    std::function<void(const QString &)> m_afterWriteHook;
    QString m_recoverySessionStamp;
};
