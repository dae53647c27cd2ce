/*
 * Computes and draws the drag handle of a cue row; the hit area given by frame is larger than the
 * badge that paint draws inside it.
 */
#include "stacks/CueGrip.h"

#include "stacks/StackSymbols.h"

#include <QPainter>

QRectF CueGrip::frame(const QRectF &rowRect)
{
    return QRectF(rowRect.left(), rowRect.top(), width, rowRect.height());
}

void CueGrip::paint(QPainter &painter, const QRectF &rowRect, bool visible)
{
    if (!visible)
        return;
    // The symbol at 11 points with 4 and 3 points of padding, 6 points in from the edge.
    const QSizeF badge(11 + 8, 11 + 6);
    // For a row starting at x 8 the badge spans x 14 to 33, centred on the row's height.
    const QRectF box(rowRect.left() + 6, rowRect.center().y() - badge.height() / 2, badge.width(),
                     badge.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.55f));
    painter.drawRoundedRect(box, 4, 4);
    paintSymbol(painter, QStringLiteral("line.3.horizontal"), box.adjusted(4, 3, -4, -3),
                QColor::fromRgbF(1, 1, 1, 0.75f), 1.5);
    painter.restore();
}
