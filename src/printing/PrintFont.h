#pragma once

#include <QFont>
#include <QStringList>

class QFontMetricsF;

class QPaintDevice;

// The fonts of a printed cue sheet, each sized from the sheet's text size. Layout and drawing
// take them from here, so what is measured is what is drawn.
enum class PrintFont {
    cue, // cue text, word measurement, the empty-cell line
    timer,
    columnTitle, // column titles and "TIMER", set with printColumnTitleKern
    stackTitle,
    repeatedTitle, // the title on a page a stack runs onto
    band, // the head and foot bands
};

// Cell text stands 6 points in from each side of its cell.
inline constexpr double printCellInset = 6;
// Column titles get this many points after every character. Qt's own letter spacing scales
// with the device's resolution, so the spacing is laid out here instead.
inline constexpr double printColumnTitleKern = 0.4;

// The point size of a font of the sheet at the given text size.
double printFontPointSize(PrintFont font, double fontSize);
// Blank space above and below the text of a cue row and of the column header row.
double printRowInset(double fontSize);

// The font for painting on device through a painter scaled so that one unit is one point: its
// glyphs come out the point size tall and it measures in points, on any resolution.
QFont printFont(PrintFont font, double fontSize, const QPaintDevice *device);

// The text's characters (graphemes), which kerned text places one by one.
QStringList printGraphemes(const QString &text);
// The width of the text set character by character with printColumnTitleKern after each.
double printKernedWidth(const QFontMetricsF &metrics, const QString &text);

// Whether the text breaks its line anywhere (LF, CR, line or paragraph separator).
bool printHoldsLineBreak(const QString &text);

// Line breaks of the cue text (LF, CR, CRLF) as the separators text layout breaks at.
QString printLayoutText(const QString &text);
