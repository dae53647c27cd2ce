/*
 * A fixed-size widget that fetches its thumbnail once, on construction, and then paints either
 * that picture or a dashed frame with words. A different picture or border needs a new tile. A
 * missing file name and a thumbnail that comes back null end in the same placeholder.
 */
#include "showview/ui/DeckPictureTile.h"

#include "showview/ui/ShowViewDrawing.h"
#include "showview/ui/ShowViewPalette.h"
#include "showview/ui/ShowViewPictureCache.h"

#include <QPainter>
#include <QPainterPath>

DeckPictureTile::DeckPictureTile(ShowViewPictureCache &pictures, const std::optional<QString> &file,
                                 const std::optional<QColor> &border, const QString &placeholder,
                                 QWidget *parent)
    : QWidget(parent), m_border(border), m_placeholder(placeholder)
{
    setFixedSize(tileWidth, tileHeight);
    if (file)
        m_picture = pictures.thumbnailPicture(*file);
    setAccessibleName(m_picture.isNull() ? placeholder : QString());
}

void DeckPictureTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor faint = QColor::fromRgbF(1, 1, 1, 0.12f);
    if (!m_picture.isNull()) {
        // Fitted, aspect ratio kept, centred in the tile.
        QSizeF size = m_picture.size();
        // A 400 by 300 picture is limited by its height: it becomes 168 by 126, with 28 free on
        // each side.
        size.scale(QSizeF(width(), height()), Qt::KeepAspectRatio);
        const QRectF box(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2),
                         size);
        const double line = m_border ? 2 : 1;
        // Moving each edge in by half the line width leaves room for an outline centred on that
        // edge.
        ShowViewDrawing::drawPicture(painter, m_picture,
                                     box.adjusted(line / 2, line / 2, -line / 2, -line / 2), 5,
                                     m_border.value_or(faint), line);
        return;
    }
    QPen pen(faint, 1);
    pen.setDashPattern({4, 4});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The half-point inset keeps the one-point pen from being cut off at the widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    painter.setPen(ShowViewPalette::tertiaryText());
    painter.setFont(ShowViewDrawing::font(11));
    painter.drawText(rect(), Qt::AlignCenter, m_placeholder);
}
