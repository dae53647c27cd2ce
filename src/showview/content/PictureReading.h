#pragma once

#include <QImage>
#include <QString>

// Every picture file the Show View draws (CDD row and poster pictures, kept deck slides, script
// row pictures) is decoded here. The files come from the client's packages, so a damaged or
// hostile one must cost no more than a bounded allocation and show as a missing picture.
namespace PictureReading {

// QImageReader's allocation limit for one decoded picture: room for an 8K slide or a 60-megapixel
// photo, far below what a header claiming 60,000 × 60,000 pixels asks for.
constexpr int allocationLimitMB = 256;
// The longer side of a thumbnail.
constexpr int thumbnailPixels = 560;

// Sets the limit for every QImageReader of the process; each read here does so first.
void applyAllocationLimit();

// Whether a picture of this size, once decoded, stays within the limit.
bool fitsAllocationLimit(const QSize &size);

// Whether bytes from a client's package are a picture worth saving: one of the raster formats
// the Show View draws (PNG, JPEG, GIF, BMP, and WebP where its plugin is installed), judged from
// the bytes, with a header giving a size. Other plugins' formats count as no picture: the SVG
// plugin takes any XML part for one.
bool isRasterPicture(const QByteArray &bytes);

// The picture at full size with its orientation applied; a null image when the file is missing,
// is not a picture, is damaged, or would decode past the limit.
QImage fullPicture(const QString &path);

// The picture with its longer side at most maxPixels, decoded at that size where the format
// can (never the full picture to scale it down); null as for fullPicture.
QImage thumbnailPicture(const QString &path, int maxPixels = thumbnailPixels);

} // namespace PictureReading
