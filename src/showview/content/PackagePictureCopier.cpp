#include "showview/content/PackagePictureCopier.h"

#include "showview/content/PictureReading.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <utility>

namespace {

// Writes a picture file; not atomically, as its folder is put in place or removed whole. The
// check after close() catches the error of the final flush, which is all a small write's error
// can be; the cut-off file goes.
bool writePicture(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    if (!written || file.error() != QFile::NoError) {
        QFile::remove(path);
        return false;
    }
    return true;
}

} // namespace

PackagePictureCopier::PackagePictureCopier(QString folder, MemberReader members, Digests digests)
    : m_folder(std::move(folder)), m_members(std::move(members)), m_digests(digests)
{ }

std::optional<PackagePictureCopier::Copy>
PackagePictureCopier::copy(const QString &memberPath, const QString &fileName,
                           const QList<QByteArray> &unwanted)
{
    const auto known = m_copies.constFind(memberPath);
    if (known != m_copies.constEnd()
        && (!*known || !(*known)->fileName.isEmpty() || unwanted.contains((*known)->digest)))
        return *known;
    std::optional<Copy> made = firstCopy(memberPath, fileName, unwanted);
    m_copies.insert(memberPath, made);
    return made;
}

std::optional<PackagePictureCopier::Copy>
PackagePictureCopier::firstCopy(const QString &memberPath, const QString &fileName,
                                const QList<QByteArray> &unwanted) const
{
    const std::optional<QByteArray> bytes = m_members(memberPath);
    if (!bytes || !PictureReading::isRasterPicture(*bytes))
        return std::nullopt;
    Copy made;
    if (m_digests == Digests::taken)
        made.digest = QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256);
    if (unwanted.contains(made.digest))
        return made;
    QDir().mkpath(m_folder);
    if (!writePicture(QDir(m_folder).filePath(fileName), *bytes))
        return std::nullopt;
    made.fileName = fileName;
    return made;
}
