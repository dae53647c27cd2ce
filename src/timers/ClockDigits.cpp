/*
 * Draws a line of clock digits with an optional marker behind them and reports left clicks when
 * told to. The setters ignore an unchanged value; those that affect size go through
 * contentChanged(), which measures the text into m_hint, while a new colour only repaints. The
 * size hints and paintEvent() both read m_hint, so painting can tell how far the widget has been
 * squeezed below the width it asked for.
 */
#include "timers/ClockDigits.h"

#include "timers/ClockFont.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {

// Gap in pixels between digits and marker. Measuring and painting both add it, so the hint matches
// what is drawn.
constexpr int markerSpacing = 2;

// The ink of the digits, so the font's line spacing does not make the panels taller.
QRectF digitInk(const QFont &font)
{
    // Measures all ten digits rather than the current text, so the height and baseline stay put as
    // the time changes.
    return QFontMetricsF(font).tightBoundingRect(QStringLiteral("0123456789"));
}

} // namespace

ClockDigits::ClockDigits(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    contentChanged();
}

void ClockDigits::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    contentChanged();
}

void ClockDigits::setMarker(const QString &marker)
{
    if (marker == m_marker)
        return;
    m_marker = marker;
    contentChanged();
}

void ClockDigits::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void ClockDigits::setFontPixelSize(qreal pixelSize)
{
    if (pixelSize == m_pixelSize)
        return;
    m_pixelSize = pixelSize;
    contentChanged();
}

void ClockDigits::setClickable(bool clickable)
{
    m_clickable = clickable;
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QFont ClockDigits::markerFont(qreal digitPixelSize) const
{
    const QFont clock = clockFont(digitPixelSize / 2);
    if (clockFontDraws(m_marker))
        return clock;
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setBold(true);
    font.setPixelSize(100);
    // Capitals are measured at 100 pixels and scaled to the wanted height: with a cap height of 70
    // and digits 28 tall, 100 * 28 / 70 gives a 40 pixel font.
    const qreal capHeight = QFontMetricsF(font).capHeight();
    const qreal wanted = digitInk(clock).height();
    if (capHeight > 0)
        font.setPixelSize(qMax(1, qRound(100 * wanted / capHeight)));
    else
        font.setPixelSize(qMax(1, qRound(digitPixelSize / 2)));
    return font;
}

QSize ClockDigits::sizeHint() const
{
    return m_hint;
}

QSize ClockDigits::minimumSizeHint() const
{
    // A minimum width of 0 lets a layout squeeze the widget; paintEvent() then scales the digits
    // down to fit.
    return QSize(0, m_hint.height());
}

void ClockDigits::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // A panel narrower than the digits shrinks them rather than cutting them off.
    const qreal fit = m_hint.width() > width() ? qreal(width()) / m_hint.width() : 1.0;
    const QFont digits = clockFont(m_pixelSize * fit);
    const QFont small = markerFont(m_pixelSize * fit);
    const QRectF ink = digitInk(digits);
    const qreal textWidth = QFontMetricsF(digits).horizontalAdvance(m_text);
    const qreal markerWidth
        = m_marker.isEmpty() ? 0 : markerSpacing + QFontMetricsF(small).horizontalAdvance(m_marker);
    const qreal x = (width() - textWidth - markerWidth) / 2;
    // The ink's top is negative, being above the baseline. With a height of 60 and ink from -56 to
    // 0, the baseline lands at 2 + 56 = 58.
    const qreal baseline = (height() - ink.height()) / 2 - ink.top();
    painter.setPen(m_color);
    painter.setFont(digits);
    painter.drawText(QPointF(x, baseline), m_text);
    if (!m_marker.isEmpty()) {
        painter.setFont(small);
        painter.drawText(QPointF(x + textWidth + markerSpacing, baseline), m_marker);
    }
}

void ClockDigits::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the widget does not count as a click.
    if (m_clickable && event->button() == Qt::LeftButton && rect().contains(event->pos()))
        Q_EMIT clicked();
    QWidget::mouseReleaseEvent(event);
}

void ClockDigits::contentChanged()
{
    const QFont digits = clockFont(m_pixelSize);
    qreal width = QFontMetricsF(digits).horizontalAdvance(m_text);
    if (!m_marker.isEmpty())
        width += markerSpacing + QFontMetricsF(markerFont(m_pixelSize)).horizontalAdvance(m_marker);
    const QSize hint(int(std::ceil(width)) + 2, int(std::ceil(digitInk(digits).height())) + 4);
    // The layout is only asked to run again when the measured size really differs; the repaint is
    // needed either way.
    if (hint != m_hint) {
        m_hint = hint;
        updateGeometry();
    }
    update();
}
