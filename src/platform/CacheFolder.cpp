#include "platform/CacheFolder.h"

#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace {

bool strictlyInside(const QString &path, const QString &root)
{
    return !root.isEmpty() && path.startsWith(root + QLatin1Char('/'))
        && path.size() > root.size() + 1;
}

// The canonical form of a path that may not exist yet: its nearest existing ancestor resolved,
// the rest appended as written. Empty when nothing on the way exists.
QString canonicalOfMaybeMissing(const QString &cleanAbsolute)
{
    QString existing = cleanAbsolute;
    QString rest;
    while (!existing.isEmpty()) {
        const QString canonical = QFileInfo(existing).canonicalFilePath();
        if (!canonical.isEmpty())
            return rest.isEmpty() ? canonical : canonical + rest;
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            return {};
        rest.prepend(existing.mid(slash));
        existing.truncate(slash);
    }
    return {};
}

} // namespace

QString CacheFolderError::description() const
{
    switch (kind) {
    case Kind::outsideCacheFolder:
        return QStringLiteral("The folder \u201C%1\u201D is not inside the Show View cache folder, "
                              "so it was not removed.")
            .arg(path);
    case Kind::symbolicLink:
        return QStringLiteral("\u201C%1\u201D is a symbolic link, so it was not removed.")
            .arg(path);
    case Kind::removeFailed:
        return QStringLiteral("The folder \u201C%1\u201D could not be removed: %2")
            .arg(path, detail);
    }
    return {};
}

namespace CacheFolder {

bool contains(const QString &path)
{
    if (!QDir::isAbsolutePath(path))
        return false;
    const QString written = QDir::cleanPath(path);
    const QString root = QDir::cleanPath(AppPaths::showViewDirectory());
    if (!strictlyInside(written, root))
        return false;
    // The cache folder itself may sit behind a link (a moved home folder); compare resolved
    // forms so that a link inside the cache pointing elsewhere is still caught.
    const QString resolvedRoot = canonicalOfMaybeMissing(root);
    const QString resolved = canonicalOfMaybeMissing(written);
    return strictlyInside(resolved, resolvedRoot);
}

Status<CacheFolderError> removeRecursively(const QString &path)
{
    using Error = CacheFolderError;
    if (!contains(path))
        return Status<Error>::failure({Error::Kind::outsideCacheFolder, path, {}});
    const QString cleaned = QDir::cleanPath(path);
    const QByteArray native = QFile::encodeName(cleaned);
    struct stat status
    {
    };
    if (::lstat(native.constData(), &status) != 0) {
        if (errno == ENOENT)
            return {};
        return Status<Error>::failure(
            {Error::Kind::removeFailed, path, QString::fromLocal8Bit(std::strerror(errno))});
    }
    if (S_ISLNK(status.st_mode))
        return Status<Error>::failure({Error::Kind::symbolicLink, path, {}});
    // remove_all removes links it meets instead of descending into them.
    std::error_code failure;
    std::filesystem::remove_all(std::filesystem::path(native.toStdString()), failure);
    if (failure)
        return Status<Error>::failure(
            {Error::Kind::removeFailed, path, QString::fromStdString(failure.message())});
    return {};
}

} // namespace CacheFolder
