/*
 * Compares two layouts by their inputs, pages and measurements, stopping at the first part that
 * differs.
 */
#include "printing/PrintLayout.h"

bool PrintLayout::operator==(const PrintLayout &other) const
{
    return stacks == other.stacks && options == other.options && geometry == other.geometry
        && pages == other.pages && widths == other.widths && timerWidths == other.timerWidths
        && rowHeights == other.rowHeights;
}
