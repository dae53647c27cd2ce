#pragma once

#include "model/CueStack.h"

#include <QList>
#include <QStringList>

// What a cue-stack CSV file held: its stacks in the order their names first appear (every
// stack, cue and column new, with fresh ids), and notes on what the file lacked.
struct CueCSVImportResult
{
    QList<CueStack> stacks;
    QStringList warnings;

    bool operator==(const CueCSVImportResult &other) const = default;
};
