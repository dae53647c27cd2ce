/*
 * A button that paints a colour and, when clicked, asks the chooser for another. choose cleans up
 * the answer, shows it through setColor and then emits colorPicked; setColor alone stays silent,
 * so owners can show a stored colour without a loop.
 */
#include "settings/ColorWell.h"

#include "settings/ColorChooser.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>

ColorWell::ColorWell(ColorChooser &chooser, const QString &title, QWidget *parent)
    : QAbstractButton(parent), m_chooser(chooser), m_title(title)
{
    setAccessibleName(title);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, &ColorWell::choose);
}

void ColorWell::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

QSize ColorWell::sizeHint() const
{
    return {44, 24};
}

void ColorWell::choose()
{
    std::optional<QColor> chosen = m_chooser.chooseColor(window(), m_color, m_title);
    if (!chosen || !chosen->isValid())
        return;
    // QColor compares the colour model as well as the values, so the answer is brought to RGB
    // before the comparison. Red with alpha 128 becomes red with alpha 255.
    QColor opaque = chosen->toRgb();
    opaque.setAlpha(255);
    if (opaque == m_color)
        return;
    // Set before the signal, so a listener that reads color() or calls setColor with the same
    // colour finds it already in place.
    setColor(opaque);
    Q_EMIT colorPicked(opaque);
}

void ColorWell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-wide outline on pixel centres and inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outer;
    outer.addRoundedRect(frame, 5, 5);
    painter.fillPath(outer, palette().color(isDown() ? QPalette::Mid : QPalette::Button));
    QColor edge = palette().color(QPalette::WindowText);
    edge.setAlphaF(hasFocus() ? 0.6f : 0.25f);
    painter.setPen(QPen(edge, 1));
    painter.drawPath(outer);
    QPainterPath swatch;
    swatch.addRoundedRect(frame.adjusted(3, 3, -3, -3), 3, 3);
    painter.fillPath(swatch, m_color);
}
