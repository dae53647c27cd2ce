/*
 * Holds the window's colours as function-local constants, each made on the first call and returned
 * by value, so no colour is built before it is asked for. Most are fixed here, while green and
 * yellow come from the cue table's row colours.
 */
#include "showview/ui/ShowViewPalette.h"

#include "stacks/CueRowState.h"

namespace ShowViewPalette {

QColor background()
{
    static const QColor color = QColor::fromRgbF(0.06f, 0.06f, 0.06f);
    return color;
}

QColor text()
{
    static const QColor color = QColor::fromRgbF(1, 1, 1);
    return color;
}

QColor hairline()
{
    static const QColor color = QColor::fromRgbF(1, 1, 1, 0.08f);
    return color;
}

QColor secondaryText()
{
    static const QColor color = QColor::fromRgbF(1, 1, 1, 0.66f);
    return color;
}

QColor tertiaryText()
{
    static const QColor color = QColor::fromRgbF(1, 1, 1, 0.4f);
    return color;
}

QColor green()
{
    // Read once and kept for the rest of the run, as is the up-next colour below.
    static const QColor color = liveRowColor();
    return color;
}

QColor yellow()
{
    static const QColor color = upNextRowColor();
    return color;
}

QColor amber()
{
    static const QColor color = QColor::fromRgbF(1, 0.72f, 0.3f);
    return color;
}

QColor red()
{
    static const QColor color = QColor::fromRgbF(1, 0.36f, 0.33f);
    return color;
}

} // namespace ShowViewPalette
