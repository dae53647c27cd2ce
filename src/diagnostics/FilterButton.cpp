/*
 * Draws a checkable pill by hand and computes the size it asks for. The size hint and the painting
 * step through the same constants and fonts from left to right, so a change to the layout of one
 * must be made in the other too. A count below one takes no room and is not drawn. Changing the
 * count therefore affects both the geometry and the picture.
 */
#include "diagnostics/FilterButton.h"

#include "diagnostics/DebugConsoleSymbols.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int symbolSize = 11;
constexpr int spacing = 4;
constexpr int padH = 10;
constexpr int padV = 5;
} // namespace

FilterButton::FilterButton(const QString &title, const QString &symbol, const QColor &color,
                           QWidget *parent)
    : QAbstractButton(parent), m_title(title), m_symbol(symbol), m_color(color)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // Reachable with Tab, while a click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(title);
}

void FilterButton::setCount(int count)
{
    if (m_count == count)
        return;
    m_count = count;
    // The hint depends on the digits shown, so the layout has to ask again; update() alone would
    // repaint at the old width.
    updateGeometry();
    update();
}

QString FilterButton::labelText() const
{
    if (m_count >= 1)
        return m_title + QStringLiteral(" (") + QString::number(m_count) + QLatin1Char(')');
    return m_title;
}

QFont FilterButton::titleFont() const
{
    QFont f = font();
    f.setPixelSize(12);
    f.setWeight(QFont::Medium);
    return f;
}

QFont FilterButton::countFont() const
{
    QFont f = font();
    f.setPixelSize(10);
    return f;
}

QSize FilterButton::sizeHint() const
{
    const QFontMetrics tm(titleFont());
    // With a title 40 pixels wide this gives 10 + 11 + 4 + 40 + 10 = 75; a count 16 wide adds 4 +
    // 16, making 95.
    int width = padH + symbolSize + spacing + tm.horizontalAdvance(m_title);
    if (m_count >= 1) {
        const QFontMetrics cm(countFont());
        width += spacing
            + cm.horizontalAdvance(QLatin1Char('(') + QString::number(m_count) + QLatin1Char(')'));
    }
    width += padH;
    return {width, std::max(tm.height(), symbolSize) + 2 * padV};
}

void FilterButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The one-pixel pen is centred on the path, so half a pixel of inset keeps the whole stroke
    // inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(frame, 6, 6);
    const bool on = isChecked();
    if (on)
        p.fillPath(outline, m_color);
    QColor border = m_color;
    if (!on)
        border.setAlphaF(0.3);
    p.setPen(QPen(border, 1));
    p.drawPath(outline);

    const QColor ink = on ? QColor(Qt::white) : m_color;
    qreal x = padH;
    const qreal midY = height() / 2.0;
    DebugConsoleSymbols::paint(&p, QRectF(x, midY - symbolSize / 2.0, symbolSize, symbolSize),
                               m_symbol, ink);
    x += symbolSize + spacing;

    p.setPen(ink);
    p.setFont(titleFont());
    const QFontMetrics tm(titleFont());
    // The extra pixel leaves room for rounding, since drawText clips to its rectangle.
    p.drawText(QRectF(x, 0, tm.horizontalAdvance(m_title) + 1, height()),
               Qt::AlignVCenter | Qt::AlignLeft, m_title);
    x += tm.horizontalAdvance(m_title) + spacing;

    if (m_count >= 1) {
        QColor faded = ink;
        faded.setAlphaF(0.7);
        p.setPen(faded);
        p.setFont(countFont());
        p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   QLatin1Char('(') + QString::number(m_count) + QLatin1Char(')'));
    }
}
