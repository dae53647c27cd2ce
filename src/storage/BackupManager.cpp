/*
 * Writes a backup copy of a show file into a library folder, checks it by reading it back, and
 * records it in a JSON manifest. backUp queues the work on one serial worker, where makeReport
 * runs writeLibraryTier and gathers the outcome; the report is then handed to the main queue.
 * Failures travel as BackupError values inside the report, except a failed manifest write, which
 * is only logged. The manifest is read, changed and rewritten without a lock, so runs must stay on
 * that single queue.
 */
#include "storage/BackupManager.h"

#include "platform/AtomicFile.h"

#include "model/ShowFileCodec.h"
#include "platform/AppPaths.h"
#include "platform/MainQueue.h"
#include "platform/PlatformWords.h"
#include "platform/SerialQueue.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>

namespace {

// Stands in the tier field of verification errors, while the TierResult around them still carries
// the library tier's name.
const QString kVerifyTier = QStringLiteral("*");

void logLine(const QString &line)
{
    // The temporary byte array lives until the end of the full expression, so the pointer stays
    // valid for the call.
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
}

BackupManager::BackupError libraryWriteFailed(const QString &underlying)
{
    return {BackupManager::BackupError::Kind::writeFailed,
            BackupManager::libraryTierName,
            underlying,
            {}};
}

// A failed tier carries no path, even when a file was already written before the failure.
BackupManager::TierResult failedLibraryTier(const BackupManager::BackupError &error)
{
    return {BackupManager::libraryTierName, std::nullopt, false, error};
}

} // namespace

QString BackupManager::BackupError::description() const
{
    // There is no default branch, so a compiler can warn when a new kind lacks a text; the return
    // after the switch covers values outside the enum.
    switch (kind) {
    case Kind::writeFailed:
        return QStringLiteral("Backup tier ") + tier + QStringLiteral(" failed to write: ")
            + underlying;
    case Kind::verifyFailed:
        return QStringLiteral("Backup tier ") + tier
            + QStringLiteral(" verification failed after write: ") + underlying;
    case Kind::collision:
        return QStringLiteral("A non-Brevant file already exists at ") + existingPath
            + QStringLiteral("; skipping that backup tier.");
    case Kind::empty:
        return QStringLiteral("Refusing to write a backup of an empty document.");
    case Kind::appSupportUnavailable:
        return PlatformWords::dataFolder() + QStringLiteral(" directory is unavailable.");
    case Kind::noMainFile:
        return QStringLiteral("Main file URL is missing; backup tiers that depend on the main "
                              "file location were skipped.");
    }
    return {};
}

// Expects a finished digest, not the data to hash: 32 bytes become 64 lowercase hex digits.
QString sha256Hex(const QByteArray &digest)
{
    return QString::fromLatin1(digest.toHex());
}

// The instance is never deleted, so the destructor, which waits for queued runs, does not run for
// it at exit.
BackupManager &BackupManager::shared()
{
    // Lives for the whole process, with its worker thread.
    static BackupManager *instance = new BackupManager();
    return *instance;
}

// An empty folder selects the platform's application data folder; any other value replaces it as
// the root for the backups.
BackupManager::BackupManager(const QString &applicationSupportFolder)
    : m_applicationSupportOverride(applicationSupportFolder),
      m_queue(std::make_unique<SerialQueue>(queueLabel, QThread::LowPriority))
{ }

BackupManager::~BackupManager()
{
    // Finishes the runs already queued before the fields they read go away.
    m_queue.reset();
}

void BackupManager::backUp(const QByteArray &bytes, const QString &filePath,
                           const SavedData &document, Completion completion)
{
    // Everything the run needs is captured by value, so the caller may change or drop its own
    // copies at once. The raw this stays valid because the destructor drains the queue first.
    m_queue->async([this, bytes, filePath, document, completion = std::move(completion)] {
        const Report report = makeReport(bytes, filePath, document);
        // Captures no this, so the completion can still be delivered after the manager is gone. It
        // is called without a check and must be callable.
        MainQueue::async([completion, report] { completion(report); });
    });
}

BackupManager::Report BackupManager::makeReport(const QByteArray &bytes, const QString &filePath,
                                                const SavedData &document) const
{
    Report report;
    // The document serves only for this test; what gets written is always the bytes passed in. An
    // empty document touches no file and reports one failed tier out of one.
    if (document.cueStacks.isEmpty()) {
        report.totalCount = 1;
        report.tiers.append({libraryTierName, std::nullopt, false,
                             BackupError {BackupError::Kind::empty, {}, {}, {}}});
        return report;
    }
    report.tiers.append(writeLibraryTier(bytes, filePath));
    // Both counts come from the list, so another tier only has to be appended above this loop to
    // be counted.
    for (const TierResult &tier : std::as_const(report.tiers)) {
        if (tier.succeeded)
            ++report.writtenCount;
    }
    report.totalCount = report.tiers.size();
    return report;
}

// The steps run in a fixed order: find the folder, write, read back, decode, then update the
// manifest. The first failure ends the run, so the manifest gains an entry only for a copy that
// could be decoded.
BackupManager::TierResult BackupManager::writeLibraryTier(const QByteArray &bytes,
                                                          const QString &filePath) const
{
    const auto folder = backupsFolder();
    if (!folder)
        return failedLibraryTier(folder.error());
    const QString target = libraryBackupURL(filePath, folder.value());
    if (const auto made = ensureDirectory(folder.value()); !made)
        return failedLibraryTier(libraryWriteFailed(made.error().description()));
    if (const auto written = coordinatedWrite(bytes, target); !written)
        return failedLibraryTier(libraryWriteFailed(written.error().description()));

    // Reads from the file instead of reusing the bytes in memory, so the check covers what was
    // stored. The test is whether it decodes as a show file, not whether it equals the input.
    QFile readBack(target);
    if (!readBack.open(QIODevice::ReadOnly))
        return failedLibraryTier(
            {BackupError::Kind::verifyFailed, kVerifyTier, readBack.errorString(), {}});
    const QByteArray written = readBack.readAll();
    readBack.close();
    if (const auto decoded = ShowFileCodec::decode(written); !decoded)
        return failedLibraryTier(
            {BackupError::Kind::verifyFailed, kVerifyTier, decoded.error().description(), {}});

    // Returns nothing, so the tier counts as written even when the manifest could not be saved.
    updateManifest(folder.value(), target, bytes);
    return {libraryTierName, target, true, std::nullopt};
}

Result<QString, BackupManager::BackupError> BackupManager::backupsFolder() const
{
    using R = Result<QString, BackupError>;
    QString root = m_applicationSupportOverride;
    if (root.isEmpty()) {
        // Tested before AppPaths is asked, so a platform without a data location gives its own
        // error kind. A root given to the constructor skips this test.
        if (QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).isEmpty())
            return R::failure({BackupError::Kind::appSupportUnavailable, {}, {}, {}});
        root = AppPaths::applicationSupportDirectory();
    }
    const QString folder = root + QStringLiteral("/Backups");
    if (const auto made = ensureDirectory(folder); !made)
        return R::failure(libraryWriteFailed(made.error().description()));
    return folder;
}

// Builds the name from the file name alone: "/shows/Tour.v2.JSON" becomes "Tour.v2.backup.json",
// and an empty path becomes "_Untitled.backup.json". The name holds no date or counter, so a later
// run for the same document replaces the earlier copy.
QString BackupManager::libraryBackupURL(const QString &documentPath, const QString &libraryFolder)
{
    const QFileInfo info(documentPath);
    QString base = info.completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("_Untitled");
    QString extension = info.suffix().toLower();
    if (extension.isEmpty())
        extension = QStringLiteral("json");
    return libraryFolder + QLatin1Char('/') + base + QStringLiteral(".backup.") + extension;
}

QString BackupManager::perDocumentFolderName(const QString &documentPath)
{
    QString base = QFileInfo(documentPath).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("_Untitled");
    // A leading dot would make the folder hidden on Unix systems: ".show.json" has the base
    // ".show" and gives "_.show".
    return base.startsWith(QLatin1Char('.')) ? QStringLiteral("_") + base : base;
}

Status<FileSystemError> BackupManager::ensureDirectory(const QString &folder)
{
    // mkpath also creates missing parent folders.
    if (QFileInfo::exists(folder) || QDir().mkpath(folder))
        return {};
    return Status<FileSystemError>::failure(
        {folder, QStringLiteral("Could not create the folder ") + folder});
}

Status<FileSystemError> BackupManager::coordinatedWrite(const QByteArray &bytes,
                                                        const QString &filePath)
{
    // A read-only earlier copy would hand its permissions on to the new one. Only a regular file
    // of ours is touched, never what a link points to.
    const QByteArray native = QFile::encodeName(filePath);
    struct stat status
    {
    };
    // lstat describes a link itself instead of its target, so a link fails the regular-file test.
    // When no file exists yet, lstat fails and the mode change is skipped. The result of chmod is
    // ignored; the write below decides success.
    if (::lstat(native.constData(), &status) == 0 && S_ISREG(status.st_mode))
        ::chmod(native.constData(), 0644);

    const auto written = AtomicFile::write(filePath, bytes);
    if (written)
        return {};
    return Status<FileSystemError>::failure(
        {filePath,
         QStringLiteral("Could not write ") + filePath + QStringLiteral(": ") + written.error()});
}

void BackupManager::updateManifest(const QString &libraryFolder, const QString &backupFilePath,
                                   const QByteArray &bytes) const
{
    const QString manifestPath = libraryFolder + QLatin1Char('/') + manifestFileName;
    // Stays empty when the manifest is absent, cannot be opened or does not decode; the new
    // manifest then holds just the entry added below.
    QList<ManifestEntry> entries;
    QFile existing(manifestPath);
    if (existing.exists() && existing.open(QIODevice::ReadOnly)) {
        if (const auto manifest = decodeManifest(existing.readAll()))
            entries = manifest->entries;
    }

    ManifestEntry entry;
    entry.filename = QFileInfo(backupFilePath).fileName();
    // Hash and size describe the bytes handed to the write, not the copy read back.
    entry.sha256 = sha256Hex(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
    entry.byteCount = bytes.size();
    entry.timestamp = QDateTime::currentDateTimeUtc();

    // Keeps one entry per file name and puts the newest last: backing up A, B and then A again
    // leaves B, A.
    entries.removeIf([&](const ManifestEntry &e) { return e.filename == entry.filename; });
    entries.append(entry);
    writeManifest(entries, libraryFolder);
}

void BackupManager::writeManifest(const QList<ManifestEntry> &entries,
                                  const QString &libraryFolder) const
{
    const QString manifestPath = libraryFolder + QLatin1Char('/') + manifestFileName;
    // A failure is logged and goes no further, because the backup itself is already in place.
    const auto written = coordinatedWrite(encodeManifest({entries}), manifestPath);
    if (!written)
        logLine(QStringLiteral("BackupManager: failed to write Manifest.json at ") + manifestPath
                + QStringLiteral(": ") + written.error().description());
}

QByteArray BackupManager::encodeManifest(const Manifest &manifest)
{
    QJsonArray entries;
    for (const ManifestEntry &entry : manifest.entries) {
        // Whole seconds, and Qt::UTC (not a UTC time zone) so the text ends in "Z".
        const QDateTime stamp
            = QDateTime::fromSecsSinceEpoch(entry.timestamp.toSecsSinceEpoch(), Qt::UTC);
        entries.append(QJsonObject {
            {QStringLiteral("byteCount"), entry.byteCount},
            {QStringLiteral("filename"), entry.filename},
            {QStringLiteral("sha256"), entry.sha256},
            {QStringLiteral("timestamp"), stamp.toString(Qt::ISODate)},
        });
    }
    return QJsonDocument(QJsonObject {{QStringLiteral("entries"), entries}})
        .toJson(QJsonDocument::Indented);
}

// Accepts all or nothing: one malformed entry rejects the whole manifest. Unknown extra keys are
// ignored.
std::optional<BackupManager::Manifest> BackupManager::decodeManifest(const QByteArray &bytes)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    // A missing key yields an undefined value, which fails the type test like a wrong type does;
    // the fields below rely on the same behaviour.
    const QJsonValue list = document.object().value(QStringLiteral("entries"));
    if (!list.isArray())
        return std::nullopt;
    Manifest manifest;
    for (const QJsonValue &item : list.toArray()) {
        if (!item.isObject())
            return std::nullopt;
        const QJsonObject object = item.toObject();
        const QJsonValue filename = object.value(QStringLiteral("filename"));
        const QJsonValue sha256 = object.value(QStringLiteral("sha256"));
        const QJsonValue byteCount = object.value(QStringLiteral("byteCount"));
        const QJsonValue timestamp = object.value(QStringLiteral("timestamp"));
        if (!filename.isString() || !sha256.isString() || !byteCount.isDouble()
            || !timestamp.isString())
            return std::nullopt;
        // A byte count is a signed whole number within the exact range of a double.
        const double count = byteCount.toDouble();
        // The limit is 2 to the power 53. A count of 1024 passes and 1024.5 is refused; the
        // negated comparison would also refuse a NaN. Passing both tests makes the cast to qint64
        // below exact.
        if (!(std::fabs(count) <= 9007199254740992.0) || std::floor(count) != count)
            return std::nullopt;
        const QDateTime when = QDateTime::fromString(timestamp.toString(), Qt::ISODate);
        if (!when.isValid())
            return std::nullopt;
        manifest.entries.append({filename.toString(), sha256.toString(), qint64(count), when});
    }
    return manifest;
}
