#pragma once

#include "model/CueStack.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// Fitting imported stacks into a document.
namespace CSVImportStacks {

// base + " (n)" for the smallest n from 2 whose result is not taken; never base itself. Names
// compare exactly.
QString uniqueStackName(const QString &base, const QSet<QString> &taken);

// One new stack per imported stack, in order: a fresh id and a name made unique among the
// existing names and the names chosen before it; cues (ids kept), columns, source plan and
// jump names kept; no update history and no linked documents.
QList<CueStack> prepareImportedStacks(const QList<CueStack> &imported,
                                      const QStringList &existingNames);

// The selected stack with the imported stack's cues appended. The target stays the same stack:
// its id, its cues and their ids, its columns and its optional parts (versions, jump names,
// source plan, linked documents) are kept, so whatever is kept under its id still belongs to
// it. Imported columns whose title the target lacks are appended; the appended cues get fresh
// ids and their values go to the target's first column of each title.
CueStack mergeImportedStack(const CueStack &target, const CueStack &imported);

} // namespace CSVImportStacks
