#pragma once

#include <QAccessibleWidget>
#include <QHash>

class QAbstractScrollArea;

// What assistive tools read of a list that paints its items itself (no widget per item): the
// list and one interface per item, made only when a tool asks for it and kept until the list
// goes. A subclass says how many items there are, makes one, and finds one under a point.
class PaintedListAccessible : public QAccessibleWidget
{
public:
    explicit PaintedListAccessible(QAbstractScrollArea *list);
    ~PaintedListAccessible() override;

    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

protected:
    virtual QAccessibleInterface *makeItem(int index) const = 0;
    // The item under a point of the list's viewport, or -1.
    virtual int itemAt(QPoint viewportPoint) const = 0;

private:
    mutable QHash<int, QAccessible::Id> m_items;
};
