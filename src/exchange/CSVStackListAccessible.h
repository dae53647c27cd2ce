#pragma once

// Private to the sheets library: what assistive tools read of CSVStackList.

#include "editing/PaintedRowListAccessible.h"

class CSVStackList;

// The imported stacks as a list of radio buttons, one per entry, named by its stack and checked
// when chosen; pressing one chooses its stack, as a click does. Entries are made only when a
// tool asks for them.
class CSVStackListAccessible : public PaintedRowListAccessible
{
public:
    explicit CSVStackListAccessible(CSVStackList *list);

    // Installed once by the first list.
    static QAccessibleInterface *factory(const QString &className, QObject *object);

protected:
    QAccessibleInterface *makeItem(int index) const override;

private:
    CSVStackList *list() const;
};
