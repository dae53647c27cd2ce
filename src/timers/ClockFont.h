#pragma once

#include <QFont>
#include <QString>

// The font of the clock digits: "Digital-7Mono" when it is installed, otherwise the
// seven-segment "DSEG7 Classic" (Debian fonts-dseg), otherwise the system's fixed-pitch font.
QString clockFontFamily();

// The clock font at a size in logical pixels. The seven-segment fallback fills its whole em
// with ink and draws wide digits, so it is set smaller to match the named font's digits, which
// stand about 0.7 em tall; the panels' heights are worked out for those.
QFont clockFont(qreal pixelSize);

// Whether the clock font draws every character of text as itself. The seven-segment faces map
// letters to segment shapes ("M" comes out as "n"), so they draw only digits and punctuation.
bool clockFontDraws(const QString &text);
