#pragma once

#include "showview/content/PictureReading.h"

#include <QCache>
#include <QImage>
#include <QString>
#include <optional>

// The decoded pictures of the Show View (CDD row pictures, kept deck slides, script row
// pictures), kept in memory by file path so that repainting a row reads no file again. Two
// caches: full-size pictures for the rows and cards, thumbnails of at most 560 pixels for the
// deck review. Both are bounded by bytes, since Linux gives no memory-pressure signal to evict
// on; a file that cannot be read is never cached, so it is tried again on the next request.
// Pictures are read with their orientation tag applied. The Show View model tells the window
// when the files behind the cached names changed, and the window empties both caches.
class ShowViewPictureCache
{
public:
    static constexpr int thumbnailMaxPixels = PictureReading::thumbnailPixels;
    static constexpr qint64 defaultFullBytes = 384LL * 1024 * 1024;
    static constexpr qint64 defaultThumbnailBytes = 96LL * 1024 * 1024;

    explicit ShowViewPictureCache(qint64 fullBytes = defaultFullBytes,
                                  qint64 thumbnailBytes = defaultThumbnailBytes);

    // The whole picture, upright; a null image when the file cannot be read.
    QImage fullPicture(const QString &filePath);
    // The picture scaled to at most 560 pixels on its longer side (never enlarged), upright,
    // decoded at that size; a null image when the file cannot be read.
    QImage thumbnailPicture(const QString &filePath);

    // Empties the full-size cache, then the thumbnails.
    void clear();

    int fullCount() const { return m_full.count(); }
    int thumbnailCount() const { return m_thumbnails.count(); }

    // A picture named by a CDD or a script, inside its folder: only a plain file name counts
    // (no folder part, not "." or ".."), so a name read from a workbook or a document never
    // reaches outside the folder. Nothing for any other name or an empty folder.
    static std::optional<QString> pictureFile(const QString &folder, const QString &fileName);

private:
    // Costs are kilobytes, so that QCache's int costs reach past 2 GB.
    QCache<QString, QImage> m_full;
    QCache<QString, QImage> m_thumbnails;
};
