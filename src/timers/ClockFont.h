#pragma once

#include <QFont>
#include <QString>

// The font of the clock digits: "Digital-7Mono" when it is installed, otherwise the
// seven-segment "DSEG7 Classic" (Debian fonts-dseg), otherwise the system's fixed-pitch font.
QString clockFontFamily();

// The clock font at a size in logical pixels.
QFont clockFont(qreal pixelSize);
