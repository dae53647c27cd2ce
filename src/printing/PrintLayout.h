#pragma once

#include "printing/PrintOptions.h"
#include "printing/PrintPage.h"
#include "printing/PrintPageGeometry.h"
#include "printing/PrintStack.h"

#include <QList>

// A whole cue sheet, computed once and then drawn page by page by the print job and the
// preview alike. widths, timerWidths and rowHeights hold one entry per stack; widths[s] one per
// printed column of stack s, rowHeights[s] one per cue. Every index an item holds is valid.
struct PrintLayout
{
    QList<PrintStack> stacks;
    PrintOptions options;
    PrintPageGeometry geometry;
    QList<PrintPage> pages; // at least one; the first may be empty
    QList<QList<double>> widths; // each a multiple of 0.5
    QList<double> timerWidths; // 0 where the stack prints no timer
    QList<QList<double>> rowHeights;

    bool operator==(const PrintLayout &other) const = default;
};
