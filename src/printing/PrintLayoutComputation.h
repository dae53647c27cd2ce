#pragma once

#include "model/Cue.h"
#include "printing/PrintLayout.h"

#include <QList>
#include <QStringList>

class PrintTextMeasurer;

// The cue sheet as pure computation over measured text: column widths, row heights and the
// split into pages. Lengths in points, y downward from the top of the content area.

struct PrintRowMetrics
{
    double headerRowHeight = 0;
    double line = 0; // the column-title font's line height, rounded up
};

struct PrintColumnWidths
{
    QList<double> widths;
    double timerWidth = 0;
};

PrintRowMetrics printRowMetrics(const PrintTextMeasurer &measurer, double fontSize);

// The width a column title takes in the column-title font.
double measurePrintHeaderText(const PrintTextMeasurer &measurer, const QString &text,
                              double fontSize);

// The printed columns' widths, each floored to a multiple of 0.5, and the timer column's.
PrintColumnWidths printColumnWidths(const PrintTextMeasurer &measurer, const QStringList &columns,
                                    const QList<Cue> &cues, bool showsTimer, int descriptionColumn,
                                    double fontSize, double cellInset, double available);

// The height of each cue's row for the stack's column widths.
QList<double> printRowHeights(const PrintTextMeasurer &measurer, const PrintStack &stack,
                              const QList<double> &widths, double fontSize);

// The stacks split into pages. A row taller than a page runs on over as many pages as it needs,
// split between the lines of its cells (widths gives the columns they wrap in); no row ever
// reaches below the page's body.
QList<PrintPage> paginatePrintRows(const PrintTextMeasurer &measurer,
                                   const QList<PrintStack> &stacks,
                                   const QList<QList<double>> &rowHeights,
                                   const QList<QList<double>> &widths, const PrintOptions &options,
                                   double fontSize, double paperHeight, double topMargin,
                                   double bottomMargin);

// The printed column holding the cue's number, which a cue run on over pages repeats at the top
// of each later part: the first column, unless it is the only one or the description column.
// −1 for none.
int printNumberColumn(const PrintStack &stack);
// What that column shows in a later part: the number on one line, then " (cont.)".
QString printContinuedNumber(const QString &number);

PrintLayout buildPrintLayout(const QList<PrintStack> &stacks, const PrintOptions &options,
                             const PrintPageGeometry &geometry, const PrintTextMeasurer &measurer);
// With the real fonts.
PrintLayout buildPrintLayout(const QList<PrintStack> &stacks, const PrintOptions &options,
                             const PrintPageGeometry &geometry);
