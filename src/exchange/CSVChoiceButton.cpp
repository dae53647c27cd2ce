/*
 * Lays out a symbol beside a column of texts and paints a rounded box behind them. The owner sets
 * the symbol and the look from outside; setLook stores its values and asks for a repaint.
 * paintEvent then draws the fill, the outline and the focus ring in that order along one shared
 * path.
 */
#include "exchange/CSVChoiceButton.h"

#include "exchange/CSVSheetStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

CSVChoiceButton::CSVChoiceButton(QWidget *parent) : QAbstractButton(parent)
{
    // Focus comes by Tab and not by click, so clicking does not bring up the focus ring.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    m_symbol = new QLabel(this);
    m_symbol->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_symbol->setFixedWidth(16);
    // The labels leave mouse events to the button beneath them.
    m_symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_symbol, 0, Qt::AlignTop);
    m_texts = new QVBoxLayout;
    m_texts->setContentsMargins(0, 0, 0, 0);
    row->addLayout(m_texts, 1);
}

void CSVChoiceButton::setSymbol(const QString &name, const QColor &color, int topOffset)
{
    m_symbolName = name;
    m_symbol->setPixmap(CSVSheetStyle::symbol(name, color, 16));
    m_symbol->setContentsMargins(0, topOffset, 0, 0);
}

void CSVChoiceButton::setLook(const QColor &fill, const QColor &outline, double radius)
{
    m_fill = fill;
    m_outline = outline;
    m_radius = radius;
    update();
}

QSize CSVChoiceButton::sizeHint() const
{
    return layout()->sizeHint();
}

QSize CSVChoiceButton::minimumSizeHint() const
{
    return layout()->minimumSize();
}

void CSVChoiceButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side centres the 1-wide pen on the edge pixels, which keeps the
    // outline sharp and inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, m_radius, m_radius);
    if (m_fill.isValid() && m_fill.alpha() > 0)
        painter.fillPath(shape, m_fill);
    if (m_outline.isValid()) {
        painter.setPen(QPen(m_outline, 1));
        painter.drawPath(shape);
    }
    if (hasFocus()) {
        painter.setPen(QPen(CSVSheetStyle::accent(this), 2));
        painter.drawPath(shape);
    }
}
