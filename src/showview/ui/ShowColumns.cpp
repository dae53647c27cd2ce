/*
 * Splits a row's width between the slide picture and the text beside it, serving the picture's
 * minimum first.
 */
#include "showview/ui/ShowColumns.h"

#include <algorithm>

double ShowColumns::usableWidth(double width)
{
    return std::max(width - leadingInset - trailingInset - columnGap, 0.0);
}

ShowColumns::ShowColumns(double width, double fraction)
{
    const double usable = usableWidth(width);
    // At width 1000 and fraction 0.36, usable is 935, slide 336.6 and details 598.4; at width 300
    // they are 235, 140 and 95.
    slide = std::min(std::max(fraction * usable, minimumSlide),
                     std::max(usable - minimumDetails, minimumSlide));
    details = std::max(usable - slide, 0.0);
}
