/*
 * Connects the generic item cache to a PaintedRowList, taking count, hit test and focus straight
 * from it so that child indexes equal row numbers.
 */
#include "editing/PaintedRowListAccessible.h"

#include "editing/PaintedRowList.h"

PaintedRowListAccessible::PaintedRowListAccessible(PaintedRowList *list)
    : PaintedListAccessible(list)
{ }

PaintedRowList *PaintedRowListAccessible::rows() const
{
    return static_cast<PaintedRowList *>(widget());
}

int PaintedRowListAccessible::childCount() const
{
    return rows()->rowCount();
}

int PaintedRowListAccessible::itemAt(QPoint viewportPoint) const
{
    return rows()->rowAt(viewportPoint);
}

QAccessibleInterface *PaintedRowListAccessible::focusChild() const
{
    // With focus but no current row, child receives -1 and returns null.
    return rows()->hasFocus() ? child(rows()->currentRow()) : nullptr;
}
