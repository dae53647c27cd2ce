/*
 * Presents the painted rows, which are not widgets, to assistive tools as list items. Qt reaches
 * the list's interface through the factory, and makeItem then wraps a row position in an item.
 * Items read name, selection and rectangle from the list at the moment they are asked, so no
 * second copy has to be kept in step.
 */
#include "stacks/CueStackRowListAccessible.h"

#include "editing/PaintedListItemAccessible.h"
#include "stacks/CueStackRowList.h"

namespace {

// One row of the list, addressed by its position.
class RowAccessible : public PaintedListItemAccessible
{
public:
    RowAccessible(CueStackRowList *list, int position) : PaintedListItemAccessible(list, position)
    { }

    QString text(QAccessible::Text t) const override
    {
        // Must come before row(index()), which is empty for a position outside the list and is
        // dereferenced here without a test.
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return rows()->row(index())->name();
        if (t == QAccessible::Help)
            return CueStackRow::toolTip();
        return {};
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
        state.selected = rows()->row(index())->isSelected();
        state.offscreen = isOffscreen();
        return state;
    }

protected:
    int itemCount() const override { return rows()->rowCount(); }
    // In viewport coordinates, so the rectangle shifts as the list scrolls.
    QRect itemRect() const override { return rows()->rowRect(index()); }

private:
    CueStackRowList *rows() const { return static_cast<CueStackRowList *>(list()); }
};

} // namespace

CueStackRowListAccessible::CueStackRowListAccessible(CueStackRowList *list)
    : PaintedListAccessible(list)
{ }

// Qt passes the class name from the meta-object, so the string must follow any renaming of the
// class. Returning null leaves the object to other factories.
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
    // Gives -1 for the margins and for the gaps between rows.
    return list()->rowAt(viewportPoint);
}
