/*
 * Turns a left-button drag on a small grip into signals for whoever lays out the columns. The
 * press stores a start point, each later move is measured against it, and the release clears it
 * again. The hover and drag flags change only how the bar is painted, so every change to them is
 * followed by update().
 */
#include "showview/ui/ColumnDragHandle.h"

#include <QMouseEvent>
#include <QPainter>

ColumnDragHandle::ColumnDragHandle(QWidget *parent) : QWidget(parent)
{
    setMinimumHeight(hitHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setCursor(Qt::SplitHCursor);
    setAttribute(Qt::WA_Hover);
    setToolTip(QStringLiteral("Drag to resize the slide column. Double-click to reset."));
    setAccessibleName(QStringLiteral("Resize the slide column"));
}

QSize ColumnDragHandle::sizeHint() const
{
    return {24, hitHeight};
}

void ColumnDragHandle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal width = m_dragging ? 3 : 2;
    const qreal opacity = (m_dragging || m_hovering) ? 0.6 : 0.18;
    const QRectF bar((this->width() - width) / 2.0, (height() - barHeight) / 2.0, width, barHeight);
    painter.fillRect(bar, QColor::fromRgbF(1, 1, 1, opacity));
}

void ColumnDragHandle::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_hovering = true;
    update();
}

void ColumnDragHandle::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hovering = false;
    update();
}

void ColumnDragHandle::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressPoint = event->globalPosition();
    event->accept();
}

void ColumnDragHandle::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressPoint || !(event->buttons() & Qt::LeftButton))
        return;
    const QPointF delta = event->globalPosition() - *m_pressPoint;
    // A drag starts after one point of movement, in any direction.
    if (!m_dragging && qMax(qAbs(delta.x()), qAbs(delta.y())) < 1)
        return;
    if (!m_dragging) {
        m_dragging = true;
        update();
    }
    // The distance is the total since the press, not a step: a press at x 100 followed by moves to
    // 110 and 115 sends 10, then 15. Receivers must add it to the width they had when the drag
    // began.
    Q_EMIT dragged(delta.x());
}

void ColumnDragHandle::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressPoint.reset();
    // A plain click never passed the threshold, so it ends here without a dragEnded().
    if (!m_dragging)
        return;
    m_dragging = false;
    // The button may come up outside the handle, so hovering is worked out again from the release
    // position.
    m_hovering = rect().contains(event->position().toPoint());
    update();
    Q_EMIT dragEnded();
}

void ColumnDragHandle::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    Q_EMIT resetRequested();
}
