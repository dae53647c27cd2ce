#pragma once

// Private to the sheets library: what assistive tools read of PaintedCheckList.

#include "editing/PaintedRowListAccessible.h"

class PaintedCheckList;

// The rows as a list of check boxes, each named by its first line, described by the others and
// checked as its tick is; pressing or toggling one flips it, as a click does. Rows are made
// only when a tool asks for them.
class PaintedCheckListAccessible : public PaintedRowListAccessible
{
public:
    explicit PaintedCheckListAccessible(PaintedCheckList *list);

    // Installed once by the first list.
    static QAccessibleInterface *factory(const QString &className, QObject *object);

protected:
    QAccessibleInterface *makeItem(int index) const override;

private:
    PaintedCheckList *list() const;
};
