/*
 * Presents a CSVStackList to assistive tools as a group of radio buttons. Qt calls factory() for a
 * widget, and makeItem() then wraps single positions in EntryAccessible objects. These keep no
 * texts or state of their own but ask the list on each call, so they follow its current choice and
 * focus. A press runs through chooseEntry(), the same path as a click.
 */
#include "exchange/CSVStackListAccessible.h"

#include "editing/PaintedListItemAccessible.h"
#include "exchange/CSVStackList.h"

namespace {

// One entry of the list, addressed by its position.
class EntryAccessible : public PaintedListItemAccessible, public QAccessibleActionInterface
{
public:
    EntryAccessible(CSVStackList *list, int index) : PaintedListItemAccessible(list, index) { }

    QString text(QAccessible::Text t) const override
    {
        // An item can be asked after its position has ceased to exist; it then answers with empty
        // text, and state() reports it as invalid.
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return entries()->entryName(index());
        if (t == QAccessible::Description) {
            const QString columns = entries()->columnsText(index());
            // Reads as "3 cues, Title, Notes", or just "3 cues" for a stack without columns.
            return entries()->cueCountText(index())
                + (columns.isEmpty() ? QString() : QStringLiteral(", ") + columns);
        }
        return {};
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
        state.checked = entries()->isChosen(index());
        state.focusable = true;
        state.focused = entries()->hasFocus() && entries()->currentEntry() == index();
        state.offscreen = isOffscreen();
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast is needed: the action interface is a second base class, so its address within
        // the object differs from this, and a void pointer would lose that adjustment.
        return type == QAccessible::ActionInterface
            ? static_cast<QAccessibleActionInterface *>(this)
            : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (isValid() && name == pressAction())
            entries()->chooseEntry(index());
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

protected:
    int itemCount() const override { return entries()->entryCount(); }
    QRect itemRect() const override { return entries()->entryRect(index()); }

private:
    CSVStackList *entries() const { return static_cast<CSVStackList *>(list()); }
};

} // namespace

CSVStackListAccessible::CSVStackListAccessible(CSVStackList *list) : PaintedRowListAccessible(list)
{ }

QAccessibleInterface *CSVStackListAccessible::factory(const QString &className, QObject *object)
{
    // The name and widget checks are what make the static_cast valid. Null tells Qt that this
    // factory does not handle the object, so that others are tried.
    if (className == QLatin1String("CSVStackList") && object && object->isWidgetType())
        return new CSVStackListAccessible(static_cast<CSVStackList *>(object));
    return nullptr;
}

CSVStackList *CSVStackListAccessible::list() const
{
    return static_cast<CSVStackList *>(widget());
}

QAccessibleInterface *CSVStackListAccessible::makeItem(int index) const
{
    return new EntryAccessible(list(), index);
}
