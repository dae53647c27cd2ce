/*
 * Presents a painted check list to assistive tools as a list of check boxes. Qt hands an object
 * and its class name to factory, which wraps a matching list; makeItem then builds the interface
 * for one row when the base class first needs it. A row interface stores only the list and a
 * position, so name, tick and focus are read from the list on every query. Actions travel the
 * other way, through the list's toggle.
 */
#include "editing/PaintedCheckListAccessible.h"

#include "editing/PaintedCheckList.h"
#include "editing/PaintedListItemAccessible.h"

namespace {

// One row of the list, addressed by its position.
class RowAccessible : public PaintedListItemAccessible, public QAccessibleActionInterface
{
public:
    RowAccessible(PaintedCheckList *list, int index) : PaintedListItemAccessible(list, index) { }

    QString text(QAccessible::Text t) const override
    {
        // A tool may hold a row's interface after the list has shrunk or gone, so validity is
        // tested before rows() is dereferenced.
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return rows()->text(index(), 0);
        if (t == QAccessible::Description) {
            QStringList others;
            for (int line = 1; line < rows()->lineCount(); ++line)
                others.append(rows()->text(index(), line));
            return others.join(QStringLiteral(", "));
        }
        return {};
    }
    QAccessible::Role role() const override { return QAccessible::CheckBox; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        // Must return here: the reads below, isOffscreen included, use the list pointer without a
        // check of their own.
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.checkable = true;
        state.checked = rows()->isChecked(index());
        state.focusable = true;
        // The list keeps its current row when it loses focus, so the row alone doesn't prove that
        // the keyboard is there.
        state.focused = rows()->hasFocus() && rows()->currentRow() == index();
        state.offscreen = isOffscreen();
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast to the action base has to happen before the pointer becomes void: with two
        // bases, that part of the object lies at another address than the first.
        return type == QAccessible::ActionInterface
            ? static_cast<QAccessibleActionInterface *>(this)
            : nullptr;
    }
    QStringList actionNames() const override { return {toggleAction(), pressAction()}; }
    void doAction(const QString &name) override
    {
        // Both names lead to the same request. The tick reads differently only once the owner's
        // model has changed.
        if (isValid() && (name == toggleAction() || name == pressAction()))
            rows()->toggle(index());
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

protected:
    int itemCount() const override { return rows()->rowCount(); }
    QRect itemRect() const override { return rows()->rowRect(index()); }

private:
    PaintedCheckList *rows() const { return static_cast<PaintedCheckList *>(list()); }
};

} // namespace

PaintedCheckListAccessible::PaintedCheckListAccessible(PaintedCheckList *list)
    : PaintedRowListAccessible(list)
{ }

QAccessibleInterface *PaintedCheckListAccessible::factory(const QString &className, QObject *object)
{
    // Returning null for another class lets Qt try its other factories. The cast below relies on
    // the name test.
    if (className == QLatin1String("PaintedCheckList") && object && object->isWidgetType())
        return new PaintedCheckListAccessible(static_cast<PaintedCheckList *>(object));
    return nullptr;
}

PaintedCheckList *PaintedCheckListAccessible::list() const
{
    return static_cast<PaintedCheckList *>(widget());
}

QAccessibleInterface *PaintedCheckListAccessible::makeItem(int index) const
{
    // Ownership passes to the caller: child registers the interface, and the base destructor
    // deletes it by its id.
    return new RowAccessible(list(), index);
}
