/*
 * Compares columns field by field; names match canonically, widths exactly.
 */
#include "model/Column.h"

#include "model/CanonicalText.h"

bool Column::operator==(const Column &other) const
{
    return id == other.id && canonicallyEqual(name, other.name) && width == other.width;
}
