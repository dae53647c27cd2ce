#include "showview/content/CDDPictureStage.h"

#include "model/CueStack.h"
#include "showview/content/CDDCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>

namespace {

// Transient names beside the stack's "<UUID>.json" and "<UUID>". A load stages its pictures in
// "<UUID>-staging-XXXXXX". Its swap moves them to "<UUID>-incoming", then writes the new cache
// file as "<UUID>-incoming.json": from then on the swap is decided, as that file names the
// pictures of the incoming folder. The old folder is moved aside as "<UUID>-replaced-XXXXXX",
// the incoming folder takes its name, and last the incoming file replaces the cache file.

QString stagingPrefix(const QUuid &stackID)
{
    return uuidText(stackID) + QStringLiteral("-staging-");
}

QString replacedPrefix(const QUuid &stackID)
{
    return uuidText(stackID) + QStringLiteral("-replaced-");
}

QString incomingFolderPath(const QUuid &stackID, const QString &cacheFolder)
{
    return cddPictureFolderPath(stackID, cacheFolder) + QStringLiteral("-incoming");
}

QString incomingFilePath(const QUuid &stackID, const QString &cacheFolder)
{
    return incomingFolderPath(stackID, cacheFolder) + QStringLiteral(".json");
}

// Staging folders of stages that are alive in this process; leftovers of an interrupted load
// are any others.
QSet<QString> &liveStages()
{
    static QSet<QString> paths;
    return paths;
}

bool entryExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Removes a folder with what is in it, or a file or link in its place; a link is not followed.
void removeEntry(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

// Renames a file over another in one step, which QFile::rename refuses to do.
bool replaceFile(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Moves the folder aside under a new "-replaced-" name: that name, or nothing when it failed.
std::optional<QString> moveAside(const QString &folder)
{
    QTemporaryDir aside(folder + QStringLiteral("-replaced-XXXXXX"));
    if (!aside.isValid())
        return std::nullopt;
    aside.setAutoRemove(false);
    const QString path = aside.path();
    QDir().rmdir(path);
    if (!QDir().rename(folder, path))
        return std::nullopt;
    return path;
}

// Removes what interrupted loads and swaps left for the stack: staging folders of stages not
// alive here, folders moved aside, and an incoming folder whose swap was never decided.
void removeLeftovers(const QUuid &stackID, const QString &cacheFolder)
{
    const QDir folder(cacheFolder);
    const QStringList filters {stagingPrefix(stackID) + QLatin1Char('*'),
                               replacedPrefix(stackID) + QLatin1Char('*')};
    for (const QString &name :
         folder.entryList(filters, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        const QString path = folder.filePath(name);
        if (!liveStages().contains(path))
            QDir(path).removeRecursively();
    }
    const QString incoming = incomingFolderPath(stackID, cacheFolder);
    if (!entryExists(incomingFilePath(stackID, cacheFolder)) && entryExists(incoming))
        removeEntry(incoming);
}

enum class SwapEnd {
    completed,
    completedWithoutCacheFile, // the new pictures are in place, and no cache file names them
    undone, // the old pair is as it was (or, past a second failure, the cache file is gone)
};

// Completes a decided swap: the incoming folder, while there, replaces the picture folder, then
// the incoming file replaces the cache file. A step that fails undoes what it can, so that a
// cache file never names pictures of another workbook.
SwapEnd finishSwap(const QUuid &stackID, const QString &cacheFolder)
{
    const QString target = cddPictureFolderPath(stackID, cacheFolder);
    const QString incoming = incomingFolderPath(stackID, cacheFolder);
    const QString incomingFile = incomingFilePath(stackID, cacheFolder);
    const QString cacheFile = cddCacheFilePath(stackID, cacheFolder);
    std::optional<QString> aside;
    if (entryExists(incoming)) {
        if (entryExists(target)) {
            aside = moveAside(target);
            if (!aside) {
                QFile::remove(incomingFile);
                return SwapEnd::undone;
            }
        }
        if (!QDir().rename(incoming, target)) {
            if (aside && !QDir().rename(*aside, target))
                QFile::remove(cacheFile);
            QFile::remove(incomingFile);
            return SwapEnd::undone;
        }
    }
    const bool replaced = replaceFile(incomingFile, cacheFile);
    if (!replaced) {
        QFile::remove(cacheFile);
        QFile::remove(incomingFile);
    }
    if (aside)
        removeEntry(*aside);
    return replaced ? SwapEnd::completed : SwapEnd::completedWithoutCacheFile;
}

} // namespace

void CDDPictureStage::settle(const QUuid &stackID, const QString &cacheFolder)
{
    if (entryExists(incomingFilePath(stackID, cacheFolder)))
        finishSwap(stackID, cacheFolder);
    removeLeftovers(stackID, cacheFolder);
}

Result<CDDPictureStage, QString> CDDPictureStage::create(const QUuid &stackID,
                                                         const QString &cacheFolder)
{
    using R = Result<CDDPictureStage, QString>;
    if (!QDir().mkpath(cacheFolder))
        return R::failure(QStringLiteral("The folder \u201C%1\u201D could not be created.")
                              .arg(QDir::toNativeSeparators(cacheFolder)));
    settle(stackID, cacheFolder);
    QTemporaryDir staging(
        QDir(cacheFolder).filePath(stagingPrefix(stackID) + QStringLiteral("XXXXXX")));
    if (!staging.isValid())
        return R::failure(
            QStringLiteral("A picture folder could not be created in \u201C%1\u201D: %2")
                .arg(QDir::toNativeSeparators(cacheFolder), staging.errorString()));
    staging.setAutoRemove(false);
    return CDDPictureStage(staging.path(), stackID, cacheFolder);
}

CDDPictureStage::CDDPictureStage(QString path, QUuid stackID, QString cacheFolder)
    : m_path(std::move(path)),
      m_targetPath(cddPictureFolderPath(stackID, cacheFolder)),
      m_stackID(stackID),
      m_cacheFolder(std::move(cacheFolder))
{
    liveStages().insert(m_path);
}

CDDPictureStage::CDDPictureStage(CDDPictureStage &&other) noexcept
    : m_path(std::exchange(other.m_path, QString())),
      m_targetPath(std::exchange(other.m_targetPath, QString())),
      m_stackID(other.m_stackID),
      m_cacheFolder(std::exchange(other.m_cacheFolder, QString())),
      m_committed(std::exchange(other.m_committed, false))
{ }

CDDPictureStage &CDDPictureStage::operator=(CDDPictureStage &&other) noexcept
{
    if (this != &other) {
        discard();
        m_path = std::exchange(other.m_path, QString());
        m_targetPath = std::exchange(other.m_targetPath, QString());
        m_stackID = other.m_stackID;
        m_cacheFolder = std::exchange(other.m_cacheFolder, QString());
        m_committed = std::exchange(other.m_committed, false);
    }
    return *this;
}

CDDPictureStage::~CDDPictureStage()
{
    discard();
}

Status<QString> CDDPictureStage::commit(const CDDDocument &document)
{
    using S = Status<QString>;
    if (m_committed)
        return {};
    if (m_path.isEmpty())
        return S::failure(QStringLiteral("The pictures were already discarded."));
    const QString notMoved = QStringLiteral("The pictures could not be moved into \u201C%1\u201D.")
                                 .arg(QDir::toNativeSeparators(m_targetPath));
    const QString notReplaced
        = QStringLiteral("The picture folder \u201C%1\u201D could not be replaced.")
              .arg(QDir::toNativeSeparators(m_targetPath));

    // A swap an earlier kill interrupted is finished first, so its names are free.
    settle(m_stackID, m_cacheFolder);
    const QString incoming = incomingFolderPath(m_stackID, m_cacheFolder);
    const QString incomingFile = incomingFilePath(m_stackID, m_cacheFolder);
    const QFileInfo staged(m_path);
    if (!staged.isDir() || staged.isSymLink() || !QDir().rename(m_path, incoming))
        return S::failure(notMoved);
    liveStages().remove(m_path);
    m_path.clear();

    if (!writeCDDCacheFile(document, incomingFile)) {
        // Without the new cache file, none at all is the truthful cache once the pictures
        // change: the old file goes first, then the folders swap undecided.
        const QString cacheFile = cddCacheFilePath(m_stackID, m_cacheFolder);
        // A file that reads back wrong but stays decides the swap: the pair is left whole.
        if (entryExists(incomingFile) && !QFile::remove(incomingFile))
            return S::failure(notReplaced);
        if (entryExists(cacheFile) && !QFile::remove(cacheFile)) {
            removeEntry(incoming);
            return S::failure(notReplaced);
        }
        std::optional<QString> aside;
        if (entryExists(m_targetPath)) {
            aside = moveAside(m_targetPath);
            if (!aside) {
                removeEntry(incoming);
                return S::failure(notReplaced);
            }
        }
        if (!QDir().rename(incoming, m_targetPath)) {
            if (aside)
                QDir().rename(*aside, m_targetPath);
            removeEntry(incoming);
            return S::failure(notMoved);
        }
        if (aside)
            removeEntry(*aside);
    } else if (finishSwap(m_stackID, m_cacheFolder) == SwapEnd::undone) {
        removeLeftovers(m_stackID, m_cacheFolder);
        return S::failure(notReplaced);
    }
    m_committed = true;
    removeLeftovers(m_stackID, m_cacheFolder);
    return {};
}

void CDDPictureStage::discard()
{
    if (m_path.isEmpty() || m_committed)
        return;
    QDir(m_path).removeRecursively();
    liveStages().remove(m_path);
    m_path.clear();
}
