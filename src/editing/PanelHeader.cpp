/*
 * Builds a panel's header: a painted symbol tile beside a title with a wrapping subtitle under it.
 * The texts and the symbol are fixed at construction; only the tint can change later. The tile
 * keeps no copy of the tint but asks the header at each paint, so setTint has only to store the
 * colour, schedule a repaint of the tile and signal the change.
 */
#include "editing/PanelHeader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// The 40-point tile: a gradient of the tint with rounded corners and the symbol in white.
class SymbolTile : public QWidget
{
public:
    SymbolTile(const QString &symbol, const PanelHeader *header, QWidget *parent)
        : QWidget(parent), m_symbol(symbol), m_header(header)
    {
        setFixedSize(40, 40);
        setAccessibleName(QString()); // decoration only
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor tint = m_header->tint();
        QLinearGradient gradient(0, 0, 0, height());
        // The top is the tint brightened by 18 percent, fading to the plain tint at the bottom
        // edge.
        gradient.setColorAt(0, tint.lighter(118));
        gradient.setColorAt(1, tint);
        QPainterPath tile;
        tile.addRoundedRect(QRectF(rect()), 9, 9);
        painter.fillPath(tile, gradient);
        paintSymbol(painter);
    }

private:
    // No icon theme carries these symbols, so the ones our sheets use are drawn here,
    // in a 20-point box at the tile's centre; any other name leaves the tile plain.
    void paintSymbol(QPainter &painter) const
    {
        // Centres the box: 10 + 20 + 10 fills the tile's 40 points. The coordinates below are
        // relative to this corner, so resizing the tile means revising them too.
        const QPointF origin(10, 10);
        QPen pen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        if (m_symbol == QLatin1String("clock.badge.checkmark")) {
            // A clock face at ten past ten with a tick in a badge at its lower right.
            painter.drawEllipse(QRectF(origin + QPointF(1, 1), QSizeF(15, 15)));
            painter.drawLine(origin + QPointF(8.5, 8.5), origin + QPointF(8.5, 4));
            painter.drawLine(origin + QPointF(8.5, 8.5), origin + QPointF(11.5, 10));
            // The badge is a solid white disc without outline, painted after the clock so that it
            // covers the clock's corner.
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::white);
            painter.drawEllipse(QRectF(origin + QPointF(11, 11), QSizeF(9, 9)));
            // White would vanish on the white badge, so the tick takes the tint.
            painter.setPen(QPen(m_header->tint(), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPolyline(
                QPolygonF({origin + QPointF(13.2, 15.6), origin + QPointF(15, 17.4),
                           origin + QPointF(18, 13.6)}));
            return;
        }
        if (m_symbol == QLatin1String("tablecells")) {
            // A table of three rows and two columns.
            painter.drawRoundedRect(QRectF(origin + QPointF(1, 3), QSizeF(18, 14)), 2.5, 2.5);
            // The frame runs from 3 to 17, so its thirds fall near 7.7 and 12.3; the column line
            // at 10 is midway between 1 and 19.
            painter.drawLine(origin + QPointF(1, 7.7), origin + QPointF(19, 7.7));
            painter.drawLine(origin + QPointF(1, 12.3), origin + QPointF(19, 12.3));
            painter.drawLine(origin + QPointF(10, 3), origin + QPointF(10, 17));
            return;
        }
        if (m_symbol != QLatin1String("text.magnifyingglass"))
            return;
        // Lines of text, the lower ones shortened by the lens.
        painter.drawLine(origin + QPointF(1, 2), origin + QPointF(17, 2));
        painter.drawLine(origin + QPointF(1, 7), origin + QPointF(8, 7));
        painter.drawLine(origin + QPointF(1, 12), origin + QPointF(6, 12));
        // The magnifying glass.
        painter.drawEllipse(QRectF(origin + QPointF(9.5, 6.5), QSizeF(7.5, 7.5)));
        // The lens has its centre at 13.25, 10.25 and a radius of 3.75, so the handle starts on
        // its rim at the lower right, 45 degrees down.
        painter.drawLine(origin + QPointF(15.8, 12.8), origin + QPointF(19, 16));
    }

    const QString m_symbol;
    // Not owned. The header passes itself as the parent too, so Qt deletes the tile along with it
    // and the pointer stays valid while the tile can paint.
    const PanelHeader *m_header;
};

} // namespace

PanelHeader::PanelHeader(const QString &systemImage, const QString &title, const QString &subtitle,
                         const QColor &tint, QWidget *parent)
    : QWidget(parent),
      m_systemImage(systemImage),
      m_title(title),
      m_subtitle(subtitle),
      m_tint(tint)
{
    // Without this a child widget shows its parent's background through; the header fills its own
    // with the palette's window colour.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(20, 18, 20, 14);
    row->setSpacing(14);
    row->setAlignment(Qt::AlignVCenter);

    m_tile = new SymbolTile(systemImage, this, this);
    row->addWidget(m_tile, 0, Qt::AlignVCenter);

    // Created without a parent: addLayout below hands it to the row, while the labels already
    // belong to the header.
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("panelTitle"));
    // Plain text keeps a title containing markup characters from being interpreted as rich text.
    titleLabel->setTextFormat(Qt::PlainText);
    QFont titleFont = titleLabel->font();
    // Scaled from the label's own font instead of set outright: a 13-point font gives 17, a
    // 26-point one 34.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 17.0 / 13.0);
    titleFont.setWeight(QFont::DemiBold);
    titleLabel->setFont(titleFont);
    auto *subtitleLabel = new QLabel(subtitle, this);
    subtitleLabel->setObjectName(QStringLiteral("panelSubtitle"));
    subtitleLabel->setTextFormat(Qt::PlainText);
    subtitleLabel->setWordWrap(true);
    QFont calloutFont = subtitleLabel->font();
    calloutFont.setPointSizeF(calloutFont.pointSizeF() * 12.0 / 13.0);
    subtitleLabel->setFont(calloutFont);
    QPalette secondary = subtitleLabel->palette();
    // Dims by transparency instead of a fixed grey, so the subtitle keeps the hue of the text
    // colour in force at construction. The changed palette is set on this label only.
    QColor dimmed = secondary.color(QPalette::WindowText);
    dimmed.setAlphaF(0.55);
    secondary.setColor(QPalette::WindowText, dimmed);
    subtitleLabel->setPalette(secondary);
    texts->addWidget(titleLabel);
    texts->addWidget(subtitleLabel);
    // The stretch factor gives the texts the width left beside the tile, which is the room the
    // subtitle wraps in.
    row->addLayout(texts, 1);
    row->addStretch(0);
}

void PanelHeader::setTint(const QColor &tint)
{
    // An equal colour neither repaints nor signals, so a listener that sets the same tint again
    // doesn't start a loop.
    if (tint == m_tint)
        return;
    // Stored before the signal, so listeners that read tint() get the new colour.
    m_tint = tint;
    m_tile->update();
    Q_EMIT tintChanged();
}
