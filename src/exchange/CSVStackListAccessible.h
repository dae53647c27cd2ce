#pragma once

// Private to the sheets library: what assistive tools read of CSVStackList.

#include <QAccessibleWidget>
#include <QHash>

class CSVStackList;

// The imported stacks as a list of radio buttons, one per entry, named by its stack and checked
// when chosen; pressing one chooses its stack, as a click does. Entries are made only when a
// tool asks for them.
class CSVStackListAccessible : public QAccessibleWidget
{
public:
    explicit CSVStackListAccessible(CSVStackList *list);
    ~CSVStackListAccessible() override;

    // Installed once by the first list.
    static QAccessibleInterface *factory(const QString &className, QObject *object);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

private:
    CSVStackList *list() const;

    mutable QHash<int, QAccessible::Id> m_entries;
};
