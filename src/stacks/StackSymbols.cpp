/*
 * Draws small line symbols, chosen by name, straight onto a caller's painter. Each shape is given
 * in fractions of a square, so one set of numbers serves every size, while the line width is
 * absolute and does not scale with the square.
 */
#include "stacks/StackSymbols.h"

#include <QPainter>
#include <QPainterPath>

void paintSymbol(QPainter &painter, const QString &name, const QRectF &rect, const QColor &color,
                 qreal lineWidth)
{
    // Paired with the restore at the end, so the caller's pen, brush and render hints survive. A
    // new branch must not return early.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The largest square that fits, centred in the rectangle: one of 20 by 12 gives a square of 12
    // that starts 4 in from the left.
    const qreal s = std::min(rect.width(), rect.height());
    const QRectF r(rect.center().x() - s / 2, rect.center().y() - s / 2, s, s);
    const qreal l = r.left(), t = r.top(), w = r.width(), h = r.height();
    // Maps fractions to painter coordinates; in a square of 12, x = 0.5 lies 6 from its left edge.
    auto line = [&](qreal x1, qreal y1, qreal x2, qreal y2) {
        painter.drawLine(QPointF(l + x1 * w, t + y1 * h), QPointF(l + x2 * w, t + y2 * h));
    };
    if (name == QLatin1String("chevron.left")) {
        line(0.65, 0.15, 0.3, 0.5);
        line(0.3, 0.5, 0.65, 0.85);
    } else if (name == QLatin1String("chevron.right")) {
        line(0.35, 0.15, 0.7, 0.5);
        line(0.7, 0.5, 0.35, 0.85);
    } else if (name == QLatin1String("chevron.up")) {
        line(0.15, 0.65, 0.5, 0.3);
        line(0.5, 0.3, 0.85, 0.65);
    } else if (name == QLatin1String("chevron.down")) {
        line(0.15, 0.35, 0.5, 0.7);
        line(0.5, 0.7, 0.85, 0.35);
    } else if (name == QLatin1String("plus")) {
        line(0.5, 0.12, 0.5, 0.88);
        line(0.12, 0.5, 0.88, 0.5);
    } else if (name == QLatin1String("line.3.horizontal")) {
        line(0.1, 0.25, 0.9, 0.25);
        line(0.1, 0.5, 0.9, 0.5);
        line(0.1, 0.75, 0.9, 0.75);
    } else if (name == QLatin1String("plus.circle.fill")) {
        // The requested colour fills the disc, so the plus on top needs a pen of its own, which is
        // white whatever the colour.
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(r);
        painter.setPen(QPen(Qt::white, lineWidth, Qt::SolidLine, Qt::RoundCap));
        line(0.5, 0.28, 0.5, 0.72);
        line(0.28, 0.5, 0.72, 0.5);
    } else if (name == QLatin1String("trash")) {
        line(0.15, 0.25, 0.85, 0.25);
        line(0.4, 0.12, 0.6, 0.12);
        // The can is left open at the top, where the lid line already closes it; with no brush
        // set, only its outline is drawn.
        QPainterPath can;
        can.moveTo(l + 0.25 * w, t + 0.25 * h);
        can.lineTo(l + 0.32 * w, t + 0.9 * h);
        can.lineTo(l + 0.68 * w, t + 0.9 * h);
        can.lineTo(l + 0.75 * w, t + 0.25 * h);
        painter.drawPath(can);
    } else if (name == QLatin1String("arrow.up") || name == QLatin1String("arrow.down")) {
        const bool up = name == QLatin1String("arrow.up");
        line(0.5, 0.12, 0.5, 0.88);
        if (up) {
            line(0.2, 0.42, 0.5, 0.12);
            line(0.5, 0.12, 0.8, 0.42);
        } else {
            line(0.2, 0.58, 0.5, 0.88);
            line(0.5, 0.88, 0.8, 0.58);
        }
    } else {
        // An unknown name still shows something: a rounded outline over the middle 60 % of the
        // square.
        painter.drawRoundedRect(r.adjusted(w * 0.2, h * 0.2, -w * 0.2, -h * 0.2), 2, 2);
    }
    painter.restore();
}
