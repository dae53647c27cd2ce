#pragma once

// Private to the sheets libraries: the list part of what assistive tools read of a PaintedRowList.

#include "editing/PaintedListAccessible.h"

class PaintedRowList;

// A PaintedRowList's rows as its children, the keyboard's row the focused one; a subclass makes
// each row's interface.
class PaintedRowListAccessible : public PaintedListAccessible
{
public:
    explicit PaintedRowListAccessible(PaintedRowList *list);

    int childCount() const override;
    QAccessibleInterface *focusChild() const override;

protected:
    int itemAt(QPoint viewportPoint) const override;

private:
    PaintedRowList *rows() const;
};
