/*
 * Turns text styles, palette colours and symbol names into fonts, colours, labels and pixmaps.
 * Fonts scale from the application's font for the widget, and the secondary and accent colours
 * come from its palette, so both follow the desktop's settings; orange is fixed. Nothing is kept
 * between calls.
 */
#include "exchange/CSVSheetStyle.h"

#include "platform/SymbolIcon.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPalette>

namespace CSVSheetStyle {

QFont textFont(const QWidget *widget, TextStyle style, QFont::Weight weight)
{
    double points = 13;
    switch (style) {
    case TextStyle::title2:
        points = 17;
        break;
    case TextStyle::headline:
        points = 13;
        // Normal is also the default argument, so a headline asked for as Normal still comes out
        // DemiBold.
        if (weight == QFont::Normal)
            weight = QFont::DemiBold;
        break;
    case TextStyle::body:
        points = 13;
        break;
    case TextStyle::callout:
        points = 12;
        break;
    case TextStyle::subheadline:
        points = 11;
        break;
    case TextStyle::caption:
        points = 10;
        break;
    }
    QFont font = QApplication::font(widget);
    // Sizes are relative to a 13-point body: with a 10-point application font, title2 gives 10 *
    // 17 / 13, about 13.1 points.
    font.setPointSizeF(font.pointSizeF() * points / 13.0);
    font.setWeight(weight);
    return font;
}

QColor secondary(const QWidget *widget, double opacity)
{
    return faded(widget->palette().color(QPalette::WindowText), opacity);
}

QColor accent(const QWidget *widget)
{
    return widget->palette().color(QPalette::Highlight);
}

QColor orange()
{
    return QColor(0xFF, 0x95, 0x00);
}

QColor faded(QColor color, double opacity)
{
    // Multiplies the existing alpha, so a colour at 0.8 faded by 0.5 ends at 0.4.
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

QLabel *plainLabel(const QString &text, QWidget *parent, TextStyle style, QFont::Weight weight)
{
    auto *label = new QLabel(text, parent);
    // QLabel's default format guesses, and would render text that looks like HTML as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(textFont(label, style, weight));
    return label;
}

void setLabelColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

QPixmap symbol(const QString &name, const QColor &color, int side)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // At least two pixels per point: side 16 gives 32 pixels at ratio 1 and 48 at ratio 3.
    const int pixels = qRound(side * qMax<qreal>(2.0, ratio));
    if (name == QLatin1String("checkmark.circle.fill")) {
        // The theme's emblem is a filled disc whose tick would vanish in one colour: drawn here
        // as a disc of the colour with a white tick.
        QPixmap pixmap(pixels, pixels);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal w = pixels;
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QRectF(w * 0.08, w * 0.08, w * 0.84, w * 0.84));
        painter.setPen(QPen(Qt::white, w / 10.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({QPointF(w * 0.3, w * 0.52), QPointF(w * 0.45, w * 0.66),
                                        QPointF(w * 0.71, w * 0.36)}));
        painter.end();
        // Taken from the rounded pixel count, so the logical size stays exactly side.
        pixmap.setDevicePixelRatio(qreal(pixels) / side);
        return pixmap;
    }
    QPixmap pixmap = SymbolIcon::icon(name).pixmap(pixels, pixels);
    if (pixmap.isNull()) {
        pixmap = QPixmap(pixels, pixels);
        pixmap.fill(Qt::transparent);
    }
    QPainter painter(&pixmap);
    // SourceIn keeps the icon's alpha and replaces its colours; the transparent fallback therefore
    // stays blank.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    painter.end();
    pixmap.setDevicePixelRatio(qreal(pixels) / side);
    return pixmap;
}

} // namespace CSVSheetStyle
