#pragma once

#include "exchange/CSVImportAction.h"
#include "exchange/CSVImportFailure.h"
#include "model/CueStack.h"
#include "platform/Result.h"

#include <QList>

// The document's stacks and selected stack after an import choice is applied.
struct CSVImportChange
{
    QList<CueStack> stacks;
    int selectedCueStackIndex = 0;
    // The stacks were replaced: no cue is selected or live, nothing is being edited.
    bool replacedAll = false;

    // Applies the action to the document's stacks. Stacks added at the front keep the selected
    // stack selected; with no valid selection the first stack becomes selected. Fails, changing
    // nothing, when the named stack or the selected stack is not there.
    static Result<CSVImportChange, CSVImportFailure> apply(const CSVImportAction &action,
                                                           const QList<CueStack> &imported,
                                                           const QList<CueStack> &stacks,
                                                           int selectedCueStackIndex);
};
