#pragma once

#include "model/CueStack.h"
#include "printing/PrintLayout.h"
#include "printing/PrintOptions.h"
#include "printing/PrintOrientation.h"
#include "printing/PrintStack.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QUuid>

class PrintTextMeasurer;

// Everything chosen in the print settings sheet. It holds no cue data: printing always reads
// the stacks current when the layout is built, and ids naming nothing are harmless.
struct PrintConfiguration
{
    QSet<QUuid> stackIDs;
    // Per stack, the switched-off columns; no entry and an empty set both mean all on.
    QHash<QUuid, QSet<QUuid>> hiddenColumns;
    QSet<QUuid> hiddenTimers;
    PrintOrientation orientation = PrintOrientation::portrait;
    PrintOptions options;

    bool operator==(const PrintConfiguration &other) const = default;
};

// The stack cut to its printable columns: switched on and with a visible character in some
// cue. Every cue is kept, its values cut to those columns.
PrintStack makePrintStack(const CueStack &stack, const PrintConfiguration &configuration);

// The chosen stacks, in document order, cut to print.
QList<PrintStack> makePrintStacks(const QList<CueStack> &cueStacks,
                                  const PrintConfiguration &configuration);

// The chosen stacks laid out with the configuration's options on the paper, measured with the
// real fonts, or through the measurer given (a PrintMeasurementCache kept between builds).
PrintLayout rebuildPrintLayout(const QList<CueStack> &cueStacks,
                               const PrintConfiguration &configuration,
                               const PrintPageGeometry &geometry);
PrintLayout rebuildPrintLayout(const QList<CueStack> &cueStacks,
                               const PrintConfiguration &configuration,
                               const PrintPageGeometry &geometry,
                               const PrintTextMeasurer &measurer);
