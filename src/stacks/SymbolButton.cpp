/*
 * Paints one centred symbol over an optional rounded background and leaves clicks to
 * QAbstractButton. The setters store a value and request a repaint; paintEvent then picks the
 * colour from the button's state.
 */
#include "stacks/SymbolButton.h"

#include "stacks/StackSymbols.h"

#include <QPainter>

SymbolButton::SymbolButton(const QString &symbol, const QSize &size, QWidget *parent)
    : QAbstractButton(parent), m_symbol(symbol), m_size(size)
{
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
    // Gives the button its size even when no layout applies the size hint.
    resize(size);
}

void SymbolButton::setSymbolColor(const QColor &color)
{
    m_color = color;
    update();
}

void SymbolButton::setSymbolSize(qreal size)
{
    m_symbolSize = size;
    update();
}

void SymbolButton::setBackground(const QColor &color, qreal radius)
{
    m_background = color;
    m_radius = radius;
    update();
}

void SymbolButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The default background is transparent, so nothing is drawn until setBackground supplies a
    // visible colour.
    if (m_background.alpha() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_background);
        painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    }
    QColor color = m_color;
    // Disabled is tested first and replaces the symbol colour altogether; pressing only darkens
    // it.
    if (!isEnabled()) {
        color = Qt::gray;
        color.setAlphaF(0.3f);
    } else if (isDown()) {
        color = color.darker(130);
    }
    const QRectF symbol(width() / 2.0 - m_symbolSize / 2, height() / 2.0 - m_symbolSize / 2,
                        m_symbolSize, m_symbolSize);
    paintSymbol(painter, m_symbol, symbol, color, 1.8);
}
