/*
 * Paints the pictures, symbols, rules and text styles of list rows, and gives real widgets their
 * dark colours. A picture passes through two stages, both kept in Qt's application-wide pixmap
 * cache: scaledPicture holds it at its size in pixels, and drawPicture holds that copy again,
 * clipped and outlined, so that a repaint is one plain copy while the entry lasts. Symbols go
 * through a separate map of tinted pixmaps. The palette functions start from the widget's current
 * palette and change just the roles they name.
 */
#include "showview/ui/ShowViewDrawing.h"

#include "platform/SymbolIcon.h"
#include "showview/ui/ShowViewPalette.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QWidget>
#include <cmath>

namespace ShowViewDrawing {

namespace {

// The picture scaled once to the size it is drawn at: the list repaints its rows on every frame
// of a scroll, and smooth scaling of a full slide each time would take most of a frame.
QPixmap scaledPicture(QPainter &painter, const QImage &picture, const QSizeF &size)
{
    // Runs on the first call alone. The limit is counted in kilobytes, so this asks for 96 MB, and
    // the max keeps a higher limit set elsewhere in the application.
    static const bool limited = [] {
        QPixmapCache::setCacheLimit(std::max(QPixmapCache::cacheLimit(), 96 * 1024));
        return true;
    }();
    Q_UNUSED(limited)
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Device pixels, not points: 100 x 75 points at a ratio of 1.5 become 150 x 113. At least one
    // pixel is kept each way, since scaling to an empty size would give a null picture.
    const QSize pixels = (size * ratio).toSize().expandedTo(QSize(1, 1));
    // The key rests on the image's cacheKey, which copies of one QImage share. The same file
    // decoded a second time gets another key and is scaled again.
    const QString key = QStringLiteral("showview|%1|%2x%3")
                            .arg(picture.cacheKey())
                            .arg(pixels.width())
                            .arg(pixels.height());
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QPixmap::fromImage(
            picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        QPixmapCache::insert(key, pixmap);
    }
    // Set on the local copy after the lookup, because the key holds pixels and no ratio: one 200 x
    // 150 entry serves 200 points at ratio 1 and 100 points at ratio 2.
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace

QFont font(double size, QFont::Weight weight, double letterSpacing)
{
    QFont result = QApplication::font();
    // Rounded to whole pixels, so 12.5 gives 13, and held at 1 or more because Qt rejects a pixel
    // size of 0.
    result.setPixelSize(std::max(1, int(std::lround(size))));
    result.setWeight(weight);
    if (letterSpacing != 0)
        result.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return result;
}

double textWidth(const QFont &font, const QString &text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

QPixmap symbolPixmap(const QString &symbol, const QColor &color, int side)
{
    // Made once per symbol, colour and size: rows repaint on every cue step.
    static QHash<QString, QPixmap> pixmaps;
    // The colour goes in with its alpha, so two strengths of one colour are separate entries.
    const QString key = symbol + QLatin1Char('|') + QString::number(color.rgba(), 16)
        + QLatin1Char('|') + QString::number(side);
    const auto found = pixmaps.constFind(key);
    if (found != pixmaps.constEnd())
        return *found;
    // Twice the size, so it stays sharp on high-density screens.
    QPixmap pixmap = SymbolIcon::icon(symbol).pixmap(side * 2, side * 2);
    // SourceIn keeps the symbol's alpha and replaces its colour, so the shape and its soft edges
    // survive the fill. A null pixmap skips the tint, as it can't be painted on, but is still
    // stored, which spares a second lookup of an unknown symbol.
    if (!pixmap.isNull()) {
        QPainter tint(&pixmap);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(pixmap.rect(), color);
    }
    pixmaps.insert(key, pixmap);
    return pixmap;
}

void drawSymbol(QPainter &painter, const QString &symbol, const QRectF &square, const QColor &color)
{
    // The height alone picks the pixmap: 18.4 points round to side 18, a request for 36 pixels.
    // The whole pixmap is then fitted into the square, whatever its real size.
    const QPixmap pixmap
        = symbolPixmap(symbol, color, std::max(1, int(std::lround(square.height()))));
    if (pixmap.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(square, pixmap, QRectF(pixmap.rect()));
    painter.restore();
}

namespace {

// Does the full drawing for drawPicture, either straight onto its painter or into the pixmap it
// caches. A null picture leaves the inside empty and still gets its outline.
void drawFramedPicture(QPainter &painter, const QImage &picture, const QRectF &rect, double radius,
                       const QColor &outline, double lineWidth)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    painter.setClipPath(shape, Qt::IntersectClip);
    if (!picture.isNull())
        painter.drawPixmap(rect, scaledPicture(painter, picture, rect.size()), QRectF());
    // The clip has to go before the stroke, or the outer half of the outline would be cut off at
    // the shape's edge.
    painter.setClipping(false);
    if (lineWidth > 0) {
        QPen pen(outline, lineWidth);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The stroke is centred on the shape's edge, half of it inside the picture.
        painter.drawPath(shape);
    }
    painter.restore();
}

} // namespace

void drawPicture(QPainter &painter, const QImage &picture, const QRectF &rect, double radius,
                 const QColor &outline, double lineWidth)
{
    // The rounded, outlined picture is drawn once per size and outline and then copied: its
    // clipped, smoothed pixels and antialiased outline cost far more than the copy.
    const QTransform &transform = painter.worldTransform();
    // The cached copy is made for a painter that is at most translated; scaling or rotating it
    // would resample finished pixels. Those cases, and a clip made of several rectangles, are
    // drawn directly.
    if (transform.type() > QTransform::TxTranslate || painter.clipRegion().rectCount() > 1) {
        drawFramedPicture(painter, picture, rect, radius, outline, lineWidth);
        return;
    }
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Room around the picture for the outer half of the outline and its antialiasing: a line width
    // of 1 gives ceil(0.5 + 1) = 2 points, and no outline needs none.
    const double margin = lineWidth > 0 ? std::ceil(lineWidth / 2 + 1) : 0;
    // Where the picture falls within a pixel is kept, so the copy matches drawing it in place.
    const QPointF placed = transform.map(rect.topLeft());
    // The offset from the whole position at or below: 10.25 gives 0.25, and -0.25 gives 0.75
    // because floor goes down to -1.
    const QPointF within(placed.x() - std::floor(placed.x()), placed.y() - std::floor(placed.y()));
    // Everything that changes the finished pixels must be part of this key. A new drawing
    // parameter left out of it would bring back pictures made with another value.
    const QString key = QStringLiteral("showview-framed|%1|%2|%3|%4|%5|%6|%7|%8|%9")
                            .arg(picture.cacheKey())
                            .arg(rect.width())
                            .arg(rect.height())
                            .arg(radius)
                            .arg(outline.rgba(), 0, 16)
                            .arg(lineWidth)
                            .arg(ratio)
                            .arg(within.x())
                            .arg(within.y());
    QPixmap framed;
    if (!QPixmapCache::find(key, &framed)) {
        const QSizeF size(within.x() + rect.width() + 2 * margin,
                          within.y() + rect.height() + 2 * margin);
        // toSize rounds to the nearest pixel and may round down; the extra pixel each way keeps
        // the far edge from being cut.
        framed = QPixmap((size * ratio).toSize() + QSize(1, 1));
        framed.setDevicePixelRatio(ratio);
        framed.fill(Qt::transparent);
        QPainter framing(&framed);
        drawFramedPicture(framing, picture,
                          QRectF(QPointF(margin + within.x(), margin + within.y()), rect.size()),
                          radius, outline, lineWidth);
        // Painting ends before the pixmap is shared with the cache and drawn from.
        framing.end();
        QPixmapCache::insert(key, framed);
    }
    // Takes the offset and margin off again. With the left edge at 10.25 and a margin of 2, the
    // copy starts at 8, and the picture, 2.25 inside it, lands back on 10.25.
    painter.drawPixmap(rect.topLeft() - within - QPointF(margin, margin), framed);
}

void drawBottomRule(QPainter &painter, const QRectF &rowRect, const QColor &color)
{
    // The bottom of a QRectF is its true edge, unlike that of a QRect, so a row from 0 to 40 gets
    // its rule from 39 to 40, inside the row.
    painter.fillRect(QRectF(rowRect.left(), rowRect.bottom() - 1, rowRect.width(), 1), color);
}

void setTextColor(QWidget *widget, const QColor &color)
{
    // Without a colour group, setColor writes the active, inactive and disabled groups alike, so
    // the text keeps this colour when the widget is disabled.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

QLabel *plainLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Keeps names that contain markup from being rendered as rich text, which a label would
    // otherwise detect by itself.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    setTextColor(label, color);
    return label;
}

void applyDarkPalette(QWidget *widget)
{
    QPalette dark = widget->palette();
    const QColor text = ShowViewPalette::text();
    // Both groups get the same colours, so the controls don't change when the window loses focus.
    // The disabled group is set apart below, with dimmer text.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, ShowViewPalette::background());
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::Base, QColor::fromRgbF(0.2f, 0.2f, 0.2f));
        dark.setColor(group, QPalette::AlternateBase, QColor::fromRgbF(0.14f, 0.14f, 0.14f));
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::Button, QColor::fromRgbF(0.24f, 0.24f, 0.24f));
        dark.setColor(group, QPalette::ButtonText, text);
        dark.setColor(group, QPalette::Light, QColor::fromRgbF(0.34f, 0.34f, 0.34f));
        dark.setColor(group, QPalette::Midlight, QColor::fromRgbF(0.28f, 0.28f, 0.28f));
        dark.setColor(group, QPalette::Mid, QColor::fromRgbF(0.18f, 0.18f, 0.18f));
        dark.setColor(group, QPalette::Dark, QColor::fromRgbF(0.12f, 0.12f, 0.12f));
        dark.setColor(group, QPalette::Shadow, Qt::black);
        dark.setColor(group, QPalette::Highlight, QColor(0x0A, 0x84, 0xFF));
        dark.setColor(group, QPalette::HighlightedText, text);
        dark.setColor(group, QPalette::ToolTipBase, QColor::fromRgbF(0.18f, 0.18f, 0.18f));
        dark.setColor(group, QPalette::ToolTipText, text);
    }
    const QColor off = ShowViewPalette::tertiaryText();
    dark.setColor(QPalette::Disabled, QPalette::WindowText, off);
    dark.setColor(QPalette::Disabled, QPalette::Text, off);
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, off);
    dark.setColor(QPalette::Disabled, QPalette::Button, QColor::fromRgbF(0.16f, 0.16f, 0.16f));
    dark.setColor(QPalette::Disabled, QPalette::Window, ShowViewPalette::background());
    widget->setPalette(dark);
}

void applyDarkMenuPalette(QWidget *menu)
{
    // Must come first: applyDarkPalette writes Window and Base as well, and calling it afterwards
    // would undo the menu's fill.
    applyDarkPalette(menu);
    QPalette palette = menu->palette();
    const QColor fill(0x2b, 0x2b, 0x2d);
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, fill);
        palette.setColor(group, QPalette::Base, fill);
    }
    // Styles that etch a disabled entry draw its text again in the light colour, one pixel
    // off: on the dark fill that would read as a blurred title.
    palette.setColor(QPalette::Disabled, QPalette::Light, fill);
    menu->setPalette(palette);
}

double fittedHeight(const QSize &pictureSize, double width)
{
    // A size with width 0 and height 0 still counts as valid, so the width is tested too, ahead of
    // the division. For example, 1920 x 1080 at width 320 gives 320 * 1080 / 1920 = 180.
    if (!pictureSize.isValid() || pictureSize.width() <= 0)
        return 0;
    return width * pictureSize.height() / pictureSize.width();
}

} // namespace ShowViewDrawing
