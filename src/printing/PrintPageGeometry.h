#pragma once

#include <QMarginsF>
#include <QSizeF>

class QPageLayout;

// The sheet of paper in its orientation and the blank border on each side, in points.
struct PrintPageGeometry
{
    static constexpr double minimumMargin = 36;

    QSizeF paper;
    QMarginsF margins;

    // The content area inside the margins.
    double contentWidth() const { return paper.width() - margins.left() - margins.right(); }
    double contentHeight() const { return paper.height() - margins.top() - margins.bottom(); }

    // The paper of a page layout, each margin at least minimumMargin.
    static PrintPageGeometry fromPageLayout(const QPageLayout &layout);

    bool operator==(const PrintPageGeometry &other) const;
};
