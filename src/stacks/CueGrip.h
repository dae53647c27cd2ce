#pragma once

#include <QRectF>

class QPainter;

// The drag grip at the leading edge of a cue row: 50 points wide, it takes the pointer over its
// whole rectangle but is drawn only while hovered or while its row is dragged.
class CueGrip
{
public:
    static constexpr qreal width = 50;

    // The grip's rectangle within a row rectangle.
    static QRectF frame(const QRectF &rowRect);
    static void paint(QPainter &painter, const QRectF &rowRect, bool visible);
};
