#pragma once

#include <QHash>
#include <QSize>
#include <QString>

// The upright sizes of picture files, read from their headers without decoding them, so that
// a long list can lay out rows it has not drawn yet. Kept until cleared, like the pictures.
class ShowViewPictureSizes
{
public:
    // The size with the orientation tag applied; an invalid size when the file cannot be read.
    QSize size(const QString &filePath);
    void clear() { m_sizes.clear(); }

private:
    QHash<QString, QSize> m_sizes;
};
