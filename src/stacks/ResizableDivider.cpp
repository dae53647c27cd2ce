/*
 * Draws a short grey bar and turns a left-button drag into a new width, announced through
 * resizedWidthChanged. The press records the pointer position and the width, each move is worked
 * out from those two values, and the release ends the drag.
 */
#include "stacks/ResizableDivider.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

ResizableDivider::ResizableDivider(QWidget *parent) : QWidget(parent)
{
    setFixedWidth(10);
    setMinimumHeight(50);
}

// Does not clamp: the bounds are applied by the drag in mouseMoveEvent. An equal width emits
// nothing, so a listener that writes the value back causes no loop.
void ResizableDivider::setResizedWidth(double width)
{
    if (m_width == width)
        return;
    m_width = width;
    Q_EMIT resizedWidthChanged(width);
}

void ResizableDivider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor grey(Qt::gray);
    grey.setAlphaF(0.5f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(grey);
    painter.drawRoundedRect(QRectF(width() / 2.0 - 2, height() / 2.0 - 25, 4, 50), 2, 2);
}

void ResizableDivider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressX = event->globalPosition().x();
    m_startWidth = m_width;
    m_dragging = false;
}

void ResizableDivider::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressX || !(event->buttons() & Qt::LeftButton))
        return;
    // Measured from the press, so the edge follows the pointer, stops at the bounds and
    // follows again once the pointer is back inside them.
    const double translation = event->globalPosition().x() - *m_pressX;
    // Once the pointer has travelled 10, m_dragging stays set, so moving back close to the press
    // still counts.
    if (!m_dragging && std::abs(translation) < 10)
        return;
    m_dragging = true;
    // From 150 with bounds 100 to 400, a move of 300 gives 450, stored as 400.
    setResizedWidth(std::max(m_minWidth, std::min(m_maxWidth, m_startWidth + translation)));
}

void ResizableDivider::mouseReleaseEvent(QMouseEvent *)
{
    m_pressX.reset();
    m_dragging = false;
}
