/*
 * Answers from a hash keyed by path and reads the image header only on a miss.
 */
#include "showview/ui/ShowViewPictureSizes.h"

#include <QImageIOHandler>
#include <QImageReader>

QSize ShowViewPictureSizes::size(const QString &filePath)
{
    const auto found = m_sizes.constFind(filePath);
    if (found != m_sizes.constEnd())
        return *found;
    QImageReader reader(filePath);
    reader.setAutoTransform(true);
    QSize size = reader.canRead() ? reader.size() : QSize();
    // The reader reports the size before the orientation is applied, so a quarter turn swaps the
    // sides: 4000x3000 becomes 3000x4000.
    if (size.isValid() && reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
        size.transpose();
    // A failure is not kept: the file may appear later.
    if (size.isValid())
        m_sizes.insert(filePath, size);
    return size;
}
