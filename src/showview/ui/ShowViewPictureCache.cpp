/*
 * Reads slide pictures from disk through two caches keyed by file path, one for full pictures and
 * one for thumbnails. Because the path is the whole key, a file rewritten in place keeps its old
 * picture until the entry is evicted or the caches are cleared.
 */
#include "showview/ui/ShowViewPictureCache.h"

#include "showview/content/PictureReading.h"

#include <QDir>

namespace {

// Cost in KiB, matching the limits set in the constructor. Images under 1 KiB count as 1, so that
// they still use up room.
qsizetype costOf(const QImage &image)
{
    return qMax<qsizetype>(1, image.sizeInBytes() / 1024);
}

// Decoded within the allocation limit; a damaged or oversized file reads as no picture.
QImage readPicture(const QString &filePath, int maxPixels)
{
    return maxPixels > 0 ? PictureReading::thumbnailPicture(filePath, maxPixels)
                         : PictureReading::fullPicture(filePath);
}

QImage cached(QCache<QString, QImage> &cache, const QString &filePath, int maxPixels)
{
    if (filePath.isEmpty())
        return {};
    if (const QImage *hit = cache.object(filePath))
        return *hit;
    const QImage image = readPicture(filePath, maxPixels);
    // A failed read isn't remembered, so the next request tries the file again.
    if (image.isNull())
        return {};
    // A picture larger than the whole cache is served but not kept.
    cache.insert(filePath, new QImage(image), costOf(image));
    // Returns the local image, not the cached pointer: insert deletes its object at once when the
    // cost exceeds the limit.
    return image;
}

} // namespace

ShowViewPictureCache::ShowViewPictureCache(qint64 fullBytes, qint64 thumbnailBytes)
    : m_full(qMax<qint64>(1, fullBytes / 1024)),
      m_thumbnails(qMax<qint64>(1, thumbnailBytes / 1024))
{ }

QImage ShowViewPictureCache::fullPicture(const QString &filePath)
{
    return cached(m_full, filePath, 0);
}

QImage ShowViewPictureCache::thumbnailPicture(const QString &filePath)
{
    return cached(m_thumbnails, filePath, thumbnailMaxPixels);
}

void ShowViewPictureCache::clear()
{
    m_full.clear();
    m_thumbnails.clear();
}

std::optional<QString> ShowViewPictureCache::pictureFile(const QString &folder,
                                                         const QString &fileName)
{
    // Accepts a bare file name only, so the result stays directly inside the folder: "a.png"
    // passes, "../a.png" gives nothing. Whether the file exists isn't checked.
    if (folder.isEmpty() || fileName.isEmpty() || fileName == QLatin1String(".")
        || fileName == QLatin1String("..") || fileName.contains(QLatin1Char('/'))
        || fileName.contains(QLatin1Char('\\')) || fileName.contains(QChar(0)))
        return std::nullopt;
    return QDir(folder).filePath(fileName);
}
