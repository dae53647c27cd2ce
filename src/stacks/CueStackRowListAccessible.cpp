#include "stacks/CueStackRowListAccessible.h"

#include "stacks/CueStackRowList.h"

#include <QPointer>

namespace {

// One row of the list, addressed by its position.
class RowAccessible : public QAccessibleInterface
{
public:
    RowAccessible(CueStackRowList *list, int position) : m_list(list), m_position(position) { }

    bool isValid() const override { return m_list && m_position < m_list->rowCount(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_list.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return m_list->row(m_position)->name();
        if (t == QAccessible::Help)
            return CueStackRow::toolTip();
        return {};
    }
    void setText(QAccessible::Text, const QString &) override { }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = m_list->rowRect(m_position);
        return {m_list->viewport()->mapToGlobal(local.topLeft()), local.size()};
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.selected = m_list->row(m_position)->isSelected();
        state.offscreen = !m_list->viewport()->rect().intersects(m_list->rowRect(m_position));
        return state;
    }

private:
    QPointer<CueStackRowList> m_list;
    int m_position;
};

} // namespace

CueStackRowListAccessible::CueStackRowListAccessible(CueStackRowList *list)
    : PaintedListAccessible(list)
{ }

QAccessibleInterface *CueStackRowListAccessible::factory(const QString &className, QObject *object)
{
    if (className == QLatin1String("CueStackRowList") && object && object->isWidgetType())
        return new CueStackRowListAccessible(static_cast<CueStackRowList *>(object));
    return nullptr;
}

CueStackRowList *CueStackRowListAccessible::list() const
{
    return static_cast<CueStackRowList *>(widget());
}

int CueStackRowListAccessible::childCount() const
{
    return list()->rowCount();
}

QAccessibleInterface *CueStackRowListAccessible::makeItem(int index) const
{
    return new RowAccessible(list(), index);
}

int CueStackRowListAccessible::itemAt(QPoint viewportPoint) const
{
    return list()->rowAt(viewportPoint);
}
