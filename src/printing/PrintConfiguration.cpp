/*
 * Cuts the chosen stacks down to what prints and passes them to the layout builder. Both forms of
 * rebuildPrintLayout go through makePrintStacks, which calls makePrintStack for each chosen stack,
 * so the cut is the same whichever way the text is measured. Nothing is kept between calls.
 */
#include "printing/PrintConfiguration.h"

#include "printing/PrintLayoutComputation.h"
#include "stacks/JumpGroups.h"

namespace {

// Blank means only spaces (Unicode Zs) and tabs; a line break is a visible mark on paper.
bool isBlankForPrint(const QString &text)
{
    // An empty text counts as blank, and so does a space followed by a tab; a lone line feed does
    // not, since its category is control, not space.
    for (const QChar c : text) {
        if (c != QLatin1Char('\t') && c.category() != QChar::Separator_Space)
            return false;
    }
    return true;
}

} // namespace

PrintStack makePrintStack(const CueStack &stack, const PrintConfiguration &configuration)
{
    const QSet<QUuid> hidden = configuration.hiddenColumns.value(stack.id);
    // Two parallel lists: positions in the stack, and the columns found there. With columns A, B
    // and C, B switched off and C blank in every cue, printable is [0].
    QList<int> printable;
    QList<Column> printedColumns;
    for (int i = 0; i < stack.columns.size(); ++i) {
        const Column &column = stack.columns.at(i);
        if (hidden.contains(column.id))
            continue;
        for (const Cue &cue : stack.cues) {
            // A cue may hold fewer values than the stack has columns; a missing value counts as
            // blank.
            if (i < cue.values.size() && !isBlankForPrint(cue.values.at(i))) {
                printable.append(i);
                printedColumns.append(column);
                break;
            }
        }
    }

    PrintStack result;
    result.name = stack.name;
    for (const Column &column : std::as_const(printedColumns))
        result.columns.append(column.name);
    result.cues.reserve(stack.cues.size());
    for (const Cue &cue : stack.cues) {
        Cue cut = cue;
        cut.values.clear();
        cut.values.reserve(printable.size());
        // A value the cue lacks comes out empty, so every cue ends with exactly one value per
        // printed column.
        for (int i : std::as_const(printable))
            cut.values.append(cue.values.value(i));
        result.cues.append(cut);
    }
    result.showsTimer = !configuration.hiddenTimers.contains(stack.id);
    // Looked up among the printed columns, because positions shift once others are dropped.
    result.descriptionColumn = descriptionColumnIndex(printedColumns);
    return result;
}

QList<PrintStack> makePrintStacks(const QList<CueStack> &cueStacks,
                                  const PrintConfiguration &configuration)
{
    QList<PrintStack> stacks;
    // The list sets the order, as the id set has none. A chosen stack without printable columns
    // still gets an entry.
    for (const CueStack &stack : cueStacks) {
        if (configuration.stackIDs.contains(stack.id))
            stacks.append(makePrintStack(stack, configuration));
    }
    return stacks;
}

PrintLayout rebuildPrintLayout(const QList<CueStack> &cueStacks,
                               const PrintConfiguration &configuration,
                               const PrintPageGeometry &geometry)
{
    return buildPrintLayout(makePrintStacks(cueStacks, configuration), configuration.options,
                            geometry);
}

PrintLayout rebuildPrintLayout(const QList<CueStack> &cueStacks,
                               const PrintConfiguration &configuration,
                               const PrintPageGeometry &geometry, const PrintTextMeasurer &measurer)
{
    return buildPrintLayout(makePrintStacks(cueStacks, configuration), configuration.options,
                            geometry, measurer);
}
