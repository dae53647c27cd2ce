/*
 * Turns a file path into self-describing bytes and back. create() writes the layout that resolve()
 * checks from front to back, so a change to one needs the same change in the other.
 */
#include "platform/Bookmark.h"

#include <QFileInfo>

namespace {

// Magic, one version byte, then the absolute path in UTF-8.
const QByteArray kMagic = QByteArrayLiteral("BRVBMK");
constexpr char kVersion = 1;

} // namespace

QString BookmarkError::description() const
{
    switch (kind) {
    case Kind::notAFile:
        return QStringLiteral("Cannot make a bookmark: no file exists at ") + path;
    case Kind::malformedData:
        return QStringLiteral("The bookmark data is not readable.");
    case Kind::unsupportedVersion:
        return QStringLiteral("The bookmark data was written by a newer version of Brevant.");
    case Kind::fileMissing:
        return QStringLiteral("The bookmarked file no longer exists at ") + path;
    }
    return {};
}

namespace Bookmark {

Result<QByteArray, BookmarkError> create(const QString &filePath)
{
    const QFileInfo info(filePath);
    if (filePath.isEmpty() || !info.exists())
        return Result<QByteArray, BookmarkError>::failure(
            {BookmarkError::Kind::notAFile, filePath});
    QByteArray data = kMagic;
    data.append(kVersion);
    // Made absolute here, so a relative path no longer depends on the working directory at launch;
    // symbolic links stay unresolved.
    data.append(info.absoluteFilePath().toUtf8());
    return data;
}

Result<Resolved, BookmarkError> resolve(const QByteArray &data)
{
    using R = Result<Resolved, BookmarkError>;
    // At least one path byte must follow the 6 magic bytes and the version: 7 bytes are rejected,
    // while "/a" gives 9. This also keeps the at() below in range.
    if (data.size() <= kMagic.size() + 1 || !data.startsWith(kMagic))
        return R::failure({BookmarkError::Kind::malformedData, {}});
    if (data.at(kMagic.size()) != kVersion)
        return R::failure({BookmarkError::Kind::unsupportedVersion, {}});
    const QString path = QString::fromUtf8(data.mid(kMagic.size() + 1));
    // A relative path would be looked up in whatever the current directory is, and create() writes
    // none.
    if (!QFileInfo(path).isAbsolute())
        return R::failure({BookmarkError::Kind::malformedData, {}});
    if (!QFileInfo::exists(path))
        return R::failure({BookmarkError::Kind::fileMissing, path});
    return Resolved {path, false};
}

} // namespace Bookmark
