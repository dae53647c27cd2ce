#pragma once

#include <QAccessibleInterface>
#include <QPointer>

class QAbstractScrollArea;

// One item of a list that paints its items itself, addressed by its position: no object and no
// children of its own, placed where the list draws it. A subclass gives the item count, where the
// item is drawn, and its text, role and state.
class PaintedListItemAccessible : public QAccessibleInterface
{
public:
    PaintedListItemAccessible(QAbstractScrollArea *list, int index);

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override;

protected:
    int index() const { return m_index; }
    // True when no part of the item is in the list's viewport.
    bool isOffscreen() const;
    virtual int itemCount() const = 0;
    // Where the item is drawn, in the list's viewport.
    virtual QRect itemRect() const = 0;
    QAbstractScrollArea *list() const { return m_list.data(); }

private:
    QPointer<QAbstractScrollArea> m_list;
    int m_index;
};
