/*
 * Draws the console's symbols from code. A symbol name is turned into one filled path on the
 * 24-unit grid, and that path is painted in a single colour; pixmaps and icons are built on the
 * same painting step. Lines are converted to outlines first, so a shape needs only a brush and no
 * pen. Marks inside a disc or triangle are cut out rather than drawn, so the background shows
 * through them in any tint.
 */
#include "diagnostics/DebugConsoleSymbols.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

namespace DebugConsoleSymbols {

namespace {

// Shapes are laid out on a 24 by 24 grid and scaled into the target rectangle.
QPainterPath stroked(const QPainterPath &path, qreal width)
{
    // Crossing strokes give overlapping outlines, and a path's default odd-even fill would leave
    // holes where they overlap. simplified() merges them, so the centre of the "x" at (12, 12)
    // stays solid.
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path).simplified();
}

QPainterPath circle(qreal cx, qreal cy, qreal r)
{
    QPainterPath p;
    p.addEllipse(QPointF(cx, cy), r, r);
    return p;
}

QPainterPath line(QPointF a, QPointF b)
{
    QPainterPath p(a);
    p.lineTo(b);
    return p;
}

QPainterPath polyline(std::initializer_list<QPointF> points)
{
    QPainterPath p;
    bool first = true;
    for (const QPointF &pt : points) {
        if (first)
            p.moveTo(pt);
        else
            p.lineTo(pt);
        first = false;
    }
    return p;
}

QPainterPath downArrow()
{
    // The shaft stops at 16.5, just short of the chevron's tip at 17, and the round caps and joins
    // blend the two.
    QPainterPath arrow = line({12, 6.5}, {12, 16.5});
    arrow.addPath(polyline({{7.5, 12.5}, {12, 17}, {16.5, 12.5}}));
    return stroked(arrow, 2.4);
}

QPainterPath shape(const QString &symbol)
{
    const QPainterPath disc = circle(12, 12, 10.5);
    if (symbol == QLatin1String("info.circle.fill")) {
        // The stem's round cap adds half the width, so it reaches up to 11 - 1.2 = 9.8; the dot
        // ends at 7.3 + 1.6 = 8.9, which leaves a gap of 0.9 between them.
        QPainterPath mark = stroked(line({12, 11}, {12, 17}), 2.4);
        mark.addPath(circle(12, 7.3, 1.6));
        return disc.subtracted(mark);
    }
    if (symbol == QLatin1String("xmark.circle.fill")) {
        QPainterPath x = line({8, 8}, {16, 16});
        x.addPath(line({16, 8}, {8, 16}));
        return disc.subtracted(stroked(x, 2.4));
    }
    if (symbol == QLatin1String("exclamationmark.triangle.fill")) {
        // The stroke alone is a band 2.5 wide along the edges, with rounded corners. Uniting it
        // with the plain triangle fills the middle. The first point is repeated at the end because
        // the polyline does not close itself.
        const QPainterPath triangle
            = stroked(polyline({{12, 3}, {22, 20.5}, {2, 20.5}, {12, 3}}), 2.5).united([] {
                  QPainterPath t;
                  t.addPolygon(QPolygonF({{12, 3}, {22, 20.5}, {2, 20.5}}));
                  return t;
              }());
        QPainterPath mark = stroked(line({12, 9}, {12, 14}), 2.4);
        mark.addPath(circle(12, 17.3, 1.4));
        return triangle.subtracted(mark);
    }
    if (symbol == QLatin1String("ladybug.fill")) {
        QPainterPath bug;
        bug.addEllipse(QRectF(6, 7, 12, 15));
        bug.addEllipse(QRectF(8.5, 2.5, 7, 6));
        QPainterPath legs = line({3, 11}, {7, 12.5});
        legs.addPath(line({21, 11}, {17, 12.5}));
        legs.addPath(line({2.5, 16.5}, {6.5, 16}));
        legs.addPath(line({21.5, 16.5}, {17.5, 16}));
        legs.addPath(line({4, 21.5}, {7.5, 19.5}));
        legs.addPath(line({20, 21.5}, {16.5, 19.5}));
        // The body starts at y 7 and the head ends at 8.5, so the ellipses overlap; they are
        // merged before the legs are added, and the line down the back is cut out last.
        QPainterPath body = bug.simplified().united(stroked(legs, 1.6));
        return body.subtracted(stroked(line({12, 9}, {12, 22}), 1.2));
    }
    if (symbol == QLatin1String("play.circle.fill")) {
        QPainterPath play;
        play.addPolygon(QPolygonF({{9.5, 7}, {17.5, 12}, {9.5, 17}, {9.5, 7}}));
        return disc.subtracted(play);
    }
    if (symbol == QLatin1String("pause.circle.fill")) {
        QPainterPath bars;
        bars.addRoundedRect(QRectF(8, 7, 2.8, 10), 1, 1);
        bars.addRoundedRect(QRectF(13.2, 7, 2.8, 10), 1, 1);
        return disc.subtracted(bars);
    }
    if (symbol == QLatin1String("arrow.down.circle.fill"))
        return disc.subtracted(downArrow());
    if (symbol == QLatin1String("arrow.down.circle"))
        return stroked(circle(12, 12, 9.8), 1.8).united(downArrow());
    if (symbol == QLatin1String("trash")) {
        QPainterPath can = polyline({{6, 7}, {7, 21}, {17, 21}, {18, 7}});
        can.addPath(line({3.5, 6.5}, {20.5, 6.5}));
        can.addPath(polyline({{9, 6.5}, {9.5, 3.5}, {14.5, 3.5}, {15, 6.5}}));
        can.addPath(line({10, 10}, {10.3, 18}));
        can.addPath(line({14, 10}, {13.7, 18}));
        return stroked(can, 1.7);
    }
    if (symbol == QLatin1String("square.and.arrow.up")) {
        QPainterPath box = polyline({{8, 10}, {5, 10}, {5, 21.5}, {19, 21.5}, {19, 10}, {16, 10}});
        box.addPath(line({12, 2.5}, {12, 15}));
        box.addPath(polyline({{8, 6.5}, {12, 2.5}, {16, 6.5}}));
        return stroked(box, 1.7);
    }
    if (symbol == QLatin1String("magnifyingglass")) {
        // The rim crosses the diagonal at about 10 + 6.5 * 0.71 = 14.6, so a handle starting at 15
        // joins it once both are stroked.
        QPainterPath glass = circle(10, 10, 6.5);
        glass.addPath(line({15, 15}, {21, 21}));
        return stroked(glass, 2.2);
    }
    if (symbol == QLatin1String("doc.text")) {
        QPainterPath page
            = polyline({{14, 2.5}, {5, 2.5}, {5, 21.5}, {19, 21.5}, {19, 7.5}, {14, 2.5}});
        page.addPath(polyline({{14, 2.5}, {14, 7.5}, {19, 7.5}}));
        page.addPath(line({8.5, 12}, {15.5, 12}));
        page.addPath(line({8.5, 15}, {15.5, 15}));
        page.addPath(line({8.5, 18}, {13, 18}));
        return stroked(page, 1.5);
    }
    if (symbol == QLatin1String("list.bullet")) {
        QPainterPath list;
        for (qreal y : {6.0, 12.0, 18.0}) {
            list.addPath(circle(4.5, y, 1.7));
            list.addPath(stroked(line({9, y}, {21, y}), 1.8));
        }
        return list.simplified();
    }
    return disc;
}

} // namespace

void paint(QPainter *painter, const QRectF &rect, const QString &symbol, const QColor &color)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(rect.topLeft());
    // Maps the grid onto the rectangle: at 48 by 48 one unit is two pixels. Width and height scale
    // separately, so a rectangle that is not square stretches the symbol.
    painter->scale(rect.width() / 24.0, rect.height() / 24.0);
    painter->setPen(Qt::NoPen);
    painter->setBrush(color);
    painter->drawPath(shape(symbol));
    painter->restore();
}

QPixmap pixmap(const QString &symbol, const QColor &color, int size, qreal devicePixelRatio)
{
    // size is in logical pixels: 18 at a ratio of 2 allocates 36 by 36. With the ratio set before
    // the painter is opened, painting still uses coordinates from 0 to 18.
    QPixmap result(QSize(size, size) * devicePixelRatio);
    result.setDevicePixelRatio(devicePixelRatio);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    paint(&painter, QRectF(0, 0, size, size), symbol, color);
    return result;
}

QIcon icon(const QString &symbol, const QColor &color, int size)
{
    QIcon result;
    // Holds the symbol for normal and double-density screens, so QIcon need not enlarge the small
    // one.
    result.addPixmap(pixmap(symbol, color, size, 1));
    result.addPixmap(pixmap(symbol, color, size, 2));
    return result;
}

} // namespace DebugConsoleSymbols
