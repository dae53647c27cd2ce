/*
 * Makes the placed pieces of a page: each function starts from a default PrintItem and sets the
 * fields its kind needs, leaving the others at their defaults.
 */
#include "printing/PrintItem.h"

PrintItem PrintItem::title(int stack, bool continued, double y)
{
    PrintItem item;
    item.kind = Kind::title;
    item.stack = stack;
    item.continued = continued;
    item.y = y;
    return item;
}

PrintItem PrintItem::columnHeader(int stack, double y)
{
    PrintItem item;
    item.kind = Kind::columnHeader;
    item.stack = stack;
    item.y = y;
    return item;
}

PrintItem PrintItem::row(int stack, int cue, double y, double height)
{
    PrintItem item;
    item.kind = Kind::row;
    item.stack = stack;
    item.cue = cue;
    item.y = y;
    item.height = height;
    return item;
}

PrintItem PrintItem::rowPart(int stack, int cue, double y, double height, int firstLine,
                             int endLine)
{
    // Built through row, so its kind is row as well; only the line range is added.
    PrintItem item = row(stack, cue, y, height);
    item.firstLine = firstLine;
    item.endLine = endLine;
    return item;
}
