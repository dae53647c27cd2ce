#include "showview/content/PictureReading.h"

#include <QBuffer>
#include <QImageReader>

namespace PictureReading {

namespace {

// The size the header declares, checked before anything is decoded. A format that declares no
// size is still held to the limit by QImageReader itself.
bool declaredSizeFits(const QImageReader &reader)
{
    const QSize size = reader.size();
    return !size.isValid() || fitsAllocationLimit(size);
}

QImage read(QImageReader &reader)
{
    QImage image;
    if (!reader.read(&image))
        return QImage();
    return image;
}

} // namespace

void applyAllocationLimit()
{
    if (QImageReader::allocationLimit() != allocationLimitMB)
        QImageReader::setAllocationLimit(allocationLimitMB);
}

bool fitsAllocationLimit(const QSize &size)
{
    if (size.isEmpty())
        return false;
    // Four bytes a pixel, the most a decoded picture here takes.
    const qint64 bytes = qint64(size.width()) * qint64(size.height()) * 4;
    return bytes <= qint64(allocationLimitMB) * 1024 * 1024;
}

bool isRasterPicture(const QByteArray &bytes)
{
    static const QList<QByteArray> rasterFormats {"png", "jpeg", "gif", "bmp", "webp"};
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    const QByteArray format = QImageReader::imageFormat(&buffer);
    if (!rasterFormats.contains(format))
        return false;
    buffer.seek(0);
    QImageReader reader(&buffer, format);
    return !reader.size().isEmpty();
}

QImage fullPicture(const QString &path)
{
    applyAllocationLimit();
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (!reader.canRead() || !declaredSizeFits(reader))
        return QImage();
    return read(reader);
}

QImage thumbnailPicture(const QString &path, int maxPixels)
{
    applyAllocationLimit();
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // Held to the full size's limit too: a format that cannot decode small would decode it all.
    if (!reader.canRead() || !declaredSizeFits(reader))
        return QImage();
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > maxPixels || size.height() > maxPixels))
        reader.setScaledSize(
            size.scaled(maxPixels, maxPixels, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = read(reader);
    // A format that declared no size is scaled once decoded.
    if (!image.isNull() && (image.width() > maxPixels || image.height() > maxPixels))
        image = image.scaled(maxPixels, maxPixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace PictureReading
