/*
 * Scrolls, paints and moves the keyboard through rows that exist only as offsets in m_tops. That
 * list has one entry more than there are rows, the last being the content's end, so a lone 0 means
 * an empty list. Content coordinates minus the scroll value give viewport coordinates. Tab and the
 * arrows both go through focusNextPrevChild, which sets the current row and then scrolls to it.
 */
#include "editing/PaintedRowList.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

PaintedRowList::PaintedRowList(QWidget *parent) : QAbstractScrollArea(parent) { }

QRect PaintedRowList::rowRect(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return {0, m_tops.at(row) - verticalScrollBar()->value(), viewport()->width(), rowHeight(row)};
}

int PaintedRowList::rowAtContent(int y) const
{
    // Finds the first top beyond y and steps back one. With tops 0, 20 and end 50, y = 19 gives
    // row 0 and y = 20 gives row 1. The end entry is left out of the search, so a y past it gives
    // the last row; a negative y, or an empty list, gives 0.
    const auto after = std::upper_bound(m_tops.cbegin(), m_tops.cbegin() + rowCount(), y);
    return std::max(0, int(after - m_tops.cbegin()) - 1);
}

int PaintedRowList::rowAt(const QPoint &point) const
{
    if (rowCount() == 0)
        return -1;
    const int row = rowAtContent(point.y() + verticalScrollBar()->value());
    // The row found is only the nearest one above, so a point in a gap or below the last row is
    // rejected here.
    return rowRect(row).contains(point) ? row : -1;
}

void PaintedRowList::updateScrollRange()
{
    const int area = viewport()->height();
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(area);
    bar->setSingleStep(20);
    // Content of 500 in a viewport of 300 scrolls from 0 to 200; content that fits gets an empty
    // range.
    bar->setRange(0, std::max(0, m_tops.constLast() - area));
}

void PaintedRowList::setCurrent(int row)
{
    if (m_current == row)
        return;
    m_current = row;
    viewport()->update();
    // Without focus nothing is announced, since the keyboard isn't in the list. The child number
    // is the row, the same index the accessible list uses.
    if (hasFocus() && row >= 0) {
        QAccessibleEvent moved(this, QAccessible::Focus);
        moved.setChild(row);
        QAccessible::updateAccessibility(&moved);
    }
}

void PaintedRowList::ensureVisible(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    // Must precede rowRect: measuring may change the row's height and the tops.
    prepareRow(row);
    const QRect rect = rowRect(row);
    QScrollBar *bar = verticalScrollBar();
    // QRect's bottom is top + height - 1, hence the + 1 below: a row at 280, 40 high, in a
    // viewport of 300 has bottom 319 and scrolls by 20.
    if (rect.top() < 0)
        bar->setValue(bar->value() + rect.top());
    else if (rect.bottom() >= viewport()->height())
        bar->setValue(bar->value() + rect.bottom() + 1 - viewport()->height());
}

void PaintedRowList::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    const int count = rowCount();
    for (int i = rowAtContent(exposed.top() + verticalScrollBar()->value()); i < count; ++i) {
        const QRect rect = rowRect(i);
        if (rect.top() > exposed.bottom())
            break;
        paintRow(painter, i, rect);
    }
}

void PaintedRowList::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
        // A held key acts once; its repeats are swallowed rather than flipping the row back and
        // forth.
        if (!event->isAutoRepeat() && m_current >= 0)
            activate(m_current);
        return;
    case Qt::Key_Up:
    case Qt::Key_Left:
        focusNextPrevChild(false);
        return;
    case Qt::Key_Down:
    case Qt::Key_Right:
        focusNextPrevChild(true);
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void PaintedRowList::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    const int count = rowCount();
    if (event->reason() == Qt::TabFocusReason) {
        setCurrent(count > 0 ? 0 : -1);
        ensureVisible(m_current);
    } else if (event->reason() == Qt::BacktabFocusReason) {
        // In an empty list this is -1, meaning no row, and ensureVisible ignores it.
        setCurrent(count - 1);
        ensureVisible(m_current);
    } else if (m_current < 0 && count > 0 && event->reason() != Qt::MouseFocusReason) {
        // A click chooses its own row.
        setCurrent(rowAtContent(verticalScrollBar()->value()));
    }
    viewport()->update();
}

void PaintedRowList::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

bool PaintedRowList::focusNextPrevChild(bool next)
{
    // The rows take the keyboard one by one before it moves on past the list.
    if (hasFocus()) {
        const int target = m_current + (next ? 1 : -1);
        // With no current row (-1), going forward enters row 0, while going back gives -2 and
        // leaves the list.
        if (target >= 0 && target < rowCount()) {
            setCurrent(target);
            ensureVisible(target);
            return true;
        }
    }
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void PaintedRowList::scrollContentsBy(int, int)
{
    viewport()->update();
}
