/*
 * Works out the document's stacks after an import without altering the lists passed in. apply
 * branches on the kind of action and returns either a new list with the index to select or a
 * failure with the alert's texts. Added stacks are prepared against the existing names and put in
 * front, a replacement is taken as it comes, and a merge changes one stack in a copy.
 */
#include "exchange/CSVImportChange.h"

#include "exchange/CSVImportStacks.h"

#include <QStringList>

namespace {

using Outcome = Result<CSVImportChange, CSVImportFailure>;

// The pointer leads into the list passed in, so it is good only while that list lives unchanged.
// Null means no match.
const CueStack *firstNamed(const QList<CueStack> &stacks, const QString &name)
{
    for (const CueStack &stack : stacks) {
        if (stack.name == name)
            return &stack;
    }
    return nullptr;
}

QStringList namesOf(const QList<CueStack> &stacks)
{
    QStringList names;
    names.reserve(stacks.size());
    for (const CueStack &stack : stacks)
        names.append(stack.name);
    return names;
}

bool isInside(int index, const QList<CueStack> &stacks)
{
    return index >= 0 && index < stacks.size();
}

CSVImportChange insertedAtFront(const QList<CueStack> &prepared, const QList<CueStack> &stacks,
                                int selected)
{
    CSVImportChange change;
    change.stacks = prepared + stacks;
    // Stacks put in front push the old ones back: index 1 with two prepared stacks becomes 3.
    change.selectedCueStackIndex = isInside(selected, stacks) ? selected + int(prepared.size()) : 0;
    return change;
}

} // namespace

Outcome CSVImportChange::apply(const CSVImportAction &action, const QList<CueStack> &imported,
                               const QList<CueStack> &stacks, int selectedCueStackIndex)
{
    if (const auto *one = std::get_if<CSVImportAction::ImportOneStack>(&action.kind)) {
        const CueStack *chosen = firstNamed(imported, one->stackName);
        if (!chosen)
            return Outcome::failure(
                {QStringLiteral("Could not import CSV"),
                 QStringLiteral("The selected stack could not be found in the imported file.")});
        return insertedAtFront(CSVImportStacks::prepareImportedStacks({*chosen}, namesOf(stacks)),
                               stacks, selectedCueStackIndex);
    }
    if (std::holds_alternative<CSVImportAction::AddStacks>(action.kind))
        return insertedAtFront(CSVImportStacks::prepareImportedStacks(imported, namesOf(stacks)),
                               stacks, selectedCueStackIndex);
    if (std::holds_alternative<CSVImportAction::ReplaceAll>(action.kind)) {
        // Without this test an empty file would leave the document with no stacks.
        if (imported.isEmpty())
            return Outcome::failure(
                {QStringLiteral("Could not import CSV"),
                 QStringLiteral("The file contains no cue stacks, so nothing was replaced.")});
        CSVImportChange change;
        change.stacks = imported;
        change.selectedCueStackIndex = 0;
        change.replacedAll = true;
        return change;
    }
    // The other three kinds have returned by now. A new kind needs its own branch above, or
    // std::get throws here.
    const auto &merge = std::get<CSVImportAction::MergeIntoSelected>(action.kind);
    const CueStack *source = firstNamed(imported, merge.sourceStackName);
    if (!isInside(selectedCueStackIndex, stacks) || !source)
        return Outcome::failure(
            {QStringLiteral("Could not merge CSV"),
             QStringLiteral("The selected stack or imported stack could not be found.")});
    CSVImportChange change;
    change.stacks = stacks;
    change.stacks[selectedCueStackIndex]
        = CSVImportStacks::mergeImportedStack(stacks.at(selectedCueStackIndex), *source);
    change.selectedCueStackIndex = selectedCueStackIndex;
    return change;
}
