/*
 * Caches one interface per position in m_items, as ids in Qt's accessibility registry. Lookups by
 * index and by screen point both end in child, which creates what is lacking; the destructor
 * deletes what was registered.
 */
#include "editing/PaintedListAccessible.h"

#include <QAbstractScrollArea>

PaintedListAccessible::PaintedListAccessible(QAbstractScrollArea *list)
    : QAccessibleWidget(list, QAccessible::List)
{ }

PaintedListAccessible::~PaintedListAccessible()
{
    for (QAccessible::Id id : std::as_const(m_items))
        QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface *PaintedListAccessible::child(int index) const
{
    // Checked before the cache: if a list shrinks from 10 rows to 5, item 7 may still be cached
    // but is no longer handed out.
    if (index < 0 || index >= childCount())
        return nullptr;
    const auto found = m_items.constFind(index);
    if (found != m_items.constEnd())
        return QAccessible::accessibleInterface(*found);
    QAccessibleInterface *item = makeItem(index);
    m_items.insert(index, QAccessible::registerAccessibleInterface(item));
    return item;
}

int PaintedListAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    for (auto it = m_items.constBegin(); it != m_items.constEnd(); ++it) {
        if (QAccessible::accessibleInterface(it.value()) == child)
            return it.key();
    }
    return -1;
}

QAccessibleInterface *PaintedListAccessible::childAt(int x, int y) const
{
    const auto *list = static_cast<const QAbstractScrollArea *>(widget());
    // A miss arrives as -1, which child turns into null.
    return child(itemAt(list->viewport()->mapFromGlobal(QPoint(x, y))));
}
