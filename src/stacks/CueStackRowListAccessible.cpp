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
    : QAccessibleWidget(list, QAccessible::List)
{ }

CueStackRowListAccessible::~CueStackRowListAccessible()
{
    for (QAccessible::Id id : std::as_const(m_rows))
        QAccessible::deleteAccessibleInterface(id);
}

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

QAccessibleInterface *CueStackRowListAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    const auto found = m_rows.constFind(index);
    if (found != m_rows.constEnd())
        return QAccessible::accessibleInterface(*found);
    QAccessibleInterface *row = new RowAccessible(list(), index);
    m_rows.insert(index, QAccessible::registerAccessibleInterface(row));
    return row;
}

int CueStackRowListAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    for (auto it = m_rows.constBegin(); it != m_rows.constEnd(); ++it) {
        if (QAccessible::accessibleInterface(it.value()) == child)
            return it.key();
    }
    return -1;
}

QAccessibleInterface *CueStackRowListAccessible::childAt(int x, int y) const
{
    return child(list()->rowAt(list()->viewport()->mapFromGlobal(QPoint(x, y))));
}
