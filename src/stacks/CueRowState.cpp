/*
 * Decides which single state a cue row shows and supplies the two state colours, each built once
 * on first use.
 */
#include "stacks/CueRowState.h"

CueRowState cueRowState(int index, std::optional<int> selectedIndex, std::optional<int> upNextIndex,
                        bool isStruckThrough)
{
    // The order of these tests is the precedence: index 3 that is both selected and struck through
    // gives live.
    if (selectedIndex && *selectedIndex == index)
        return CueRowState::live;
    if (upNextIndex && *upNextIndex == index)
        return CueRowState::next;
    if (isStruckThrough)
        return CueRowState::cut;
    return CueRowState::none;
}

QColor liveRowColor()
{
    static const QColor color
        = QColor::fromRgbF(0.18823529411764706f, 0.8196078431372549f, 0.34509803921568627f, 1.0f);
    return color;
}

QColor upNextRowColor()
{
    static const QColor color
        = QColor::fromRgbF(1.0f, 0.8392156862745098f, 0.0392156862745098f, 1.0f);
    return color;
}
