#pragma once

#include <QColor>
#include <optional>

// What a cue row shows about its cue: the live (selected) cue, the up-next cue, a cut (struck
// through) cue, or nothing.
enum class CueRowState { none, live, next, cut };

// Live wins over next, next over cut: a struck cue that is live or up next shows as such.
CueRowState cueRowState(int index, std::optional<int> selectedIndex, std::optional<int> upNextIndex,
                        bool isStruckThrough);

// The two state colours shared by the cue rows, the state chips and the show-control buttons.
QColor liveRowColor(); // 48, 209, 88
QColor upNextRowColor(); // 255, 214, 10
