/*
 * Answers for one painted item from the list pointer and a position, turning viewport geometry
 * into screen geometry.
 */
#include "editing/PaintedListItemAccessible.h"

#include <QAbstractScrollArea>

PaintedListItemAccessible::PaintedListItemAccessible(QAbstractScrollArea *list, int index)
    : m_list(list), m_index(index)
{ }

bool PaintedListItemAccessible::isValid() const
{
    // The pointer is tested first because a subclass may ask the list itself for the count.
    return m_list && m_index < itemCount();
}

QWindow *PaintedListItemAccessible::window() const
{
    return m_list ? m_list->window()->windowHandle() : nullptr;
}

QAccessibleInterface *PaintedListItemAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(m_list.data());
}

QRect PaintedListItemAccessible::rect() const
{
    if (!isValid())
        return {};
    const QRect local = itemRect();
    return {m_list->viewport()->mapToGlobal(local.topLeft()), local.size()};
}

bool PaintedListItemAccessible::isOffscreen() const
{
    // Callers check isValid first; the list is dereferenced here unguarded.
    return !m_list->viewport()->rect().intersects(itemRect());
}
