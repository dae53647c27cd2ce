#include "exchange/CSVStackListAccessible.h"

#include "exchange/CSVStackList.h"

#include <QPointer>
#include <QScrollBar>

namespace {

// One entry of the list, addressed by its position.
class EntryAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    EntryAccessible(CSVStackList *list, int index) : m_list(list), m_index(index) { }

    bool isValid() const override { return m_list && m_index < m_list->entryCount(); }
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
            return m_list->entryName(m_index);
        if (t == QAccessible::Description) {
            const QString columns = m_list->columnsText(m_index);
            return m_list->cueCountText(m_index)
                + (columns.isEmpty() ? QString() : QStringLiteral(", ") + columns);
        }
        return {};
    }
    void setText(QAccessible::Text, const QString &) override { }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = m_list->entryRect(m_index);
        return {m_list->viewport()->mapToGlobal(local.topLeft()), local.size()};
    }
    QAccessible::Role role() const override { return QAccessible::RadioButton; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.checkable = true;
        state.checked = m_list->isChosen(m_index);
        state.focusable = true;
        state.focused = m_list->hasFocus() && m_list->currentEntry() == m_index;
        state.offscreen = !m_list->viewport()->rect().intersects(m_list->entryRect(m_index));
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface
            ? static_cast<QAccessibleActionInterface *>(this)
            : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (isValid() && name == pressAction())
            m_list->chooseEntry(m_index);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<CSVStackList> m_list;
    int m_index;
};

} // namespace

CSVStackListAccessible::CSVStackListAccessible(CSVStackList *list) : PaintedListAccessible(list) { }

QAccessibleInterface *CSVStackListAccessible::factory(const QString &className, QObject *object)
{
    if (className == QLatin1String("CSVStackList") && object && object->isWidgetType())
        return new CSVStackListAccessible(static_cast<CSVStackList *>(object));
    return nullptr;
}

CSVStackList *CSVStackListAccessible::list() const
{
    return static_cast<CSVStackList *>(widget());
}

int CSVStackListAccessible::childCount() const
{
    return list()->entryCount();
}

QAccessibleInterface *CSVStackListAccessible::makeItem(int index) const
{
    return new EntryAccessible(list(), index);
}

int CSVStackListAccessible::itemAt(QPoint viewportPoint) const
{
    return list()->entryAt(viewportPoint);
}

QAccessibleInterface *CSVStackListAccessible::focusChild() const
{
    return list()->hasFocus() ? child(list()->currentEntry()) : nullptr;
}
