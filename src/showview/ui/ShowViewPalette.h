#pragma once

#include <QColor>

// The fixed colours of every Show View view, all in sRGB. The window is always dark, whatever
// the desktop's theme.
namespace ShowViewPalette {

QColor background(); // grey 0.06
QColor text(); // white
QColor hairline(); // white at 0.08
QColor secondaryText(); // white at 0.66
QColor tertiaryText(); // white at 0.4
QColor green(); // the cue table's live-row colour
QColor yellow(); // the cue table's up-next colour, for warnings
QColor amber(); // accents of the row and script views
QColor red(); // "[when]" words and chips of cues still to come

} // namespace ShowViewPalette
