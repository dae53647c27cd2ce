/*
 * Paints the two layers of the edit frame, or nothing when not editing, and restores the painter's
 * state after each.
 */
#include "stacks/CellEditFrame.h"

#include <QPainter>

void CellEditFrame::paintBehind(QPainter &painter, const QRectF &cell) const
{
    if (!m_isEditing)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.08f));
    painter.drawRoundedRect(cell, 5, 5);
    painter.restore();
}

void CellEditFrame::paintOver(QPainter &painter, const QRectF &cell, const QColor &accent) const
{
    if (!m_isEditing)
        return;
    QColor border = accent;
    border.setAlphaF(0.9f);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border, 1.5));
    painter.setBrush(Qt::NoBrush);
    // The inset is half the 1.5 pen width, which keeps the whole stroke inside the cell; the
    // radius shrinks with it, 5 - 0.75 = 4.25.
    painter.drawRoundedRect(cell.adjusted(0.75, 0.75, -0.75, -0.75), 4.25, 4.25);
    painter.restore();
}
