/*
 * Compares two stacks by value, name first, stopping at the first difference.
 */
#include "printing/PrintStack.h"

bool PrintStack::operator==(const PrintStack &other) const
{
    return name == other.name && columns == other.columns && cues == other.cues
        && showsTimer == other.showsTimer && descriptionColumn == other.descriptionColumn;
}
