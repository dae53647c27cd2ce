#pragma once

// Private to the sidebar library: what assistive tools read of CueStackRowList.

#include <QAccessibleWidget>
#include <QHash>

class CueStackRowList;

// The sidebar's rows as a list of items, one per stack, named by the stack and selected when
// its stack is. Rows are made only when a tool asks for them.
class CueStackRowListAccessible : public QAccessibleWidget
{
public:
    explicit CueStackRowListAccessible(CueStackRowList *list);
    ~CueStackRowListAccessible() override;

    // Installed once by the first list.
    static QAccessibleInterface *factory(const QString &className, QObject *object);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

private:
    CueStackRowList *list() const;

    mutable QHash<int, QAccessible::Id> m_rows;
};
