#pragma once

// Private to the sidebar library: what assistive tools read of CueStackRowList.

#include "editing/PaintedListAccessible.h"

class CueStackRowList;

// The sidebar's rows as a list of items, one per stack, named by the stack and selected when
// its stack is. Rows are made only when a tool asks for them.
class CueStackRowListAccessible : public PaintedListAccessible
{
public:
    explicit CueStackRowListAccessible(CueStackRowList *list);

    // Installed once by the first list.
    static QAccessibleInterface *factory(const QString &className, QObject *object);

    int childCount() const override;

protected:
    QAccessibleInterface *makeItem(int index) const override;
    int itemAt(QPoint viewportPoint) const override;

private:
    CueStackRowList *list() const;
};
