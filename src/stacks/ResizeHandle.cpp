#include "stacks/ResizeHandle.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

ResizeHandle::ResizeHandle(QWidget *parent) : QWidget(parent)
{
    setFixedSize(areaWidth, areaHeight);
    // A widget cursor is shown on hover and kept while the drag holds the pointer, and cannot
    // be left pushed when the handle goes away.
    setCursor(Qt::SizeHorCursor);
}

void ResizeHandle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal barWidth = isDragging() ? 2 : 1;
    QColor grey(Qt::gray);
    grey.setAlphaF(isDragging() || m_isHovering ? 0.9f : 0.3f);
    painter.fillRect(QRectF(width() / 2.0 - barWidth / 2, (height() - 16) / 2.0, barWidth, 16),
                     grey);
}

void ResizeHandle::enterEvent(QEnterEvent *)
{
    m_isHovering = true;
    update();
}

void ResizeHandle::leaveEvent(QEvent *)
{
    m_isHovering = false;
    update();
}

void ResizeHandle::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressX = event->globalPosition().x();
    event->accept();
}

void ResizeHandle::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressX || !(event->buttons() & Qt::LeftButton))
        return;
    const double translation = event->globalPosition().x() - *m_pressX;
    if (!m_startWidth) {
        if (std::abs(translation) < 1)
            return;
        // The start includes the display's extra width, so a stretched column keeps its look.
        m_startWidth = (width ? width() : 0) + m_extraWidth;
    }
    const double stored = std::max(minimumWidth, std::round(*m_startWidth + translation));
    if (setWidth)
        setWidth(stored);
    update();
}

void ResizeHandle::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool dragged = m_startWidth.has_value();
    m_startWidth.reset();
    m_pressX.reset();
    m_isHovering = rect().contains(event->position().toPoint());
    update();
    if (dragged && dragEnded)
        dragEnded();
}
