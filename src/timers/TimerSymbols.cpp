/*
 * Draws each symbol as vector shapes in a unit square that is scaled onto the target. paint holds
 * the shapes, and icon runs it on a small pixmap. Coordinates and pen widths inside the branches
 * are therefore fractions of the side, not pixels.
 */
#include "timers/TimerSymbols.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace TimerSymbols {

namespace {

// A gear of eight teeth with a hole, in a unit box.
QPainterPath gear()
{
    QPainterPath path;
    const int teeth = 8;
    const qreal outer = 0.5;
    const qreal inner = 0.38;
    for (int i = 0; i < teeth * 4; ++i) {
        const qreal angle = (qreal(i) / (teeth * 4)) * 2 * M_PI;
        // Each tooth takes four of the 32 points: two on the outer radius, then two on the inner
        // one. Points 0 and 1 form a tip, 2 and 3 the gap after it.
        const qreal r = (i % 4 == 0 || i % 4 == 1) ? outer : inner;
        const QPointF p(0.5 + r * qCos(angle), 0.5 + r * qSin(angle));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(QPointF(0.5, 0.5), 0.16, 0.16);
    return path.subtracted(hole);
}

} // namespace

void paint(QPainter &painter, const QRectF &rect, const QString &symbol, const QColor &color)
{
    const qreal side = qMin(rect.width(), rect.height());
    // The largest centred square: a rectangle of 40 by 20 gives side 20, starting 10 in from the
    // left.
    const QRectF box(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    // Paired with the restore at the end, so the caller gets back its transform, pen and brush.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    painter.scale(side, side);
    if (symbol == u"gearshape") {
        painter.fillPath(gear(), color);
    } else if (symbol == u"plus.circle.fill") {
        QPainterPath disc;
        disc.addEllipse(QRectF(0, 0, 1, 1));
        QPainterPath plus;
        plus.addRect(QRectF(0.45, 0.22, 0.1, 0.56));
        plus.addRect(QRectF(0.22, 0.45, 0.56, 0.1));
        painter.fillPath(disc.subtracted(plus), color);
    } else if (symbol == u"exclamationmark.triangle.fill") {
        QPainterPath triangle;
        triangle.moveTo(0.5, 0.04);
        triangle.lineTo(0.98, 0.92);
        triangle.lineTo(0.02, 0.92);
        triangle.closeSubpath();
        QPainterPath mark;
        mark.addRect(QRectF(0.455, 0.32, 0.09, 0.34));
        mark.addEllipse(QPointF(0.5, 0.77), 0.055, 0.055);
        // Bar and dot are cut out of the triangle, so the mark shows whatever lies behind it.
        painter.fillPath(triangle.subtracted(mark), color);
    } else if (symbol == u"ellipsis.circle") {
        // The outline is centred on the ellipse's edge, so it reaches 0.04 beyond the 0.06 inset
        // and stays inside the square.
        QPen pen(color, 0.08);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(0.06, 0.06, 0.88, 0.88));
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        for (qreal x : {0.3, 0.5, 0.7})
            painter.drawEllipse(QPointF(x, 0.5), 0.06, 0.06);
    }
    painter.restore();
}

QIcon icon(const QString &symbol, const QColor &color)
{
    QPixmap pixmap(32, 32);
    // A new pixmap's contents are undefined until filled; this also makes an unknown symbol an
    // empty icon.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(painter, QRectF(2, 2, 28, 28), symbol, color);
    return QIcon(pixmap);
}

} // namespace TimerSymbols
