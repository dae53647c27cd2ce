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

QList<PrintPage> paginatePrintRows(const PrintTextMeasurer &measurer,
                                   const QList<PrintStack> &stacks,
                                   const QList<QList<double>> &rowHeights,
                                   const PrintOptions &options, double fontSize, double paperHeight,
                                   double topMargin, double bottomMargin);

PrintLayout buildPrintLayout(const QList<PrintStack> &stacks, const PrintOptions &options,
                             const PrintPageGeometry &geometry, const PrintTextMeasurer &measurer);
// With the real fonts.
PrintLayout buildPrintLayout(const QList<PrintStack> &stacks, const PrintOptions &options,
                             const PrintPageGeometry &geometry);
