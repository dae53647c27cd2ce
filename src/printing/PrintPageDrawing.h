#pragma once

#include "model/Cue.h"
#include "model/HighlightColorSetting.h"
#include "printing/PrintLayout.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <optional>

class QPainter;

// Draws a computed cue sheet. The painter is scaled so that one unit is one point, y downward;
// positions come from the layout, the fonts from PrintFont, so drawing matches the measuring.

// Page pageIndex (from 0) with the content area's top-left corner at (ox, oy); nothing for an
// index outside the layout's pages.
void drawPrintPage(QPainter &painter, int pageIndex, const PrintLayout &layout, double ox,
                   double oy);
// The column header row of a stack, its top edge at y.
void drawPrintStackHeading(QPainter &painter, int stackIndex, const PrintLayout &layout, double x,
                           double y);
// One cue row in its band of height h starting at y: the lines [firstLine, endLine) of its
// cells (endLine −1 runs to the last), the number repeated with " (cont.)" in a later part.
void drawPrintCueRow(QPainter &painter, int stackIndex, int cueIndex, const PrintLayout &layout,
                     double x, double y, double h, int firstLine = 0, int endLine = -1);

// The paper colour of the first rule whose keyword occurs in one of the cue's values.
std::optional<QColor> printHighlightColorForCue(const Cue &cue,
                                                const QList<HighlightColorSetting> &rules);
// The colour darkened in steps of 12% toward black until it has a contrast of at least 3:1 on
// white paper, in at most 12 steps.
QColor printHighlightColor(const QColor &color);

// The print time as the head band shows it after "Printed ": medium date, short time without
// seconds, in the user's locale.
QString formatPrintDate(const QDateTime &date);
