/*
 * Turns a QPageLayout into a sheet size and margins in points, and compares two such results.
 */
#include "printing/PrintPageGeometry.h"

#include <QPageLayout>
#include <QRectF>
#include <algorithm>

PrintPageGeometry PrintPageGeometry::fromPageLayout(const QPageLayout &layout)
{
    PrintPageGeometry geometry;
    // fullRect follows the orientation, so landscape paper is wider than high here.
    geometry.paper = layout.fullRect(QPageLayout::Point).size();
    const QMarginsF margins = layout.margins(QPageLayout::Point);
    // A margin of 18 becomes 36, while one of 50 stays.
    geometry.margins = QMarginsF(
        std::max(margins.left(), minimumMargin), std::max(margins.top(), minimumMargin),
        std::max(margins.right(), minimumMargin), std::max(margins.bottom(), minimumMargin));
    return geometry;
}

bool PrintPageGeometry::operator==(const PrintPageGeometry &other) const
{
    // Compared exactly, whereas QSizeF's own operator allows a small tolerance.
    return paper.width() == other.paper.width() && paper.height() == other.paper.height()
        && margins.left() == other.margins.left() && margins.top() == other.margins.top()
        && margins.right() == other.margins.right() && margins.bottom() == other.margins.bottom();
}
