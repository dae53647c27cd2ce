#pragma once

#include "editing/CueEdit.h"
#include "model/CueStack.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

// Find and replace over cue texts, in two steps that keep no state: propose, then apply.

// One proposal per cell whose text changes, in document order (stack by stack, cue by cue,
// columns left to right, the timer text last), over the stacks whose id is in stackIDs.
// The find text matches verbatim, never as a pattern, and the replace text is inserted as
// typed. Case-insensitive unless matchCase; with wholeWords a match needs a character that is
// no letter or number (of any script), or the text's end, on either side. An empty find text,
// or one that cannot be searched, proposes nothing.
QList<CueEdit> findReplaceMatches(const QString &findText, const QString &replaceText,
                                  bool matchCase, bool wholeWords, const QList<CueStack> &stacks,
                                  const QSet<QUuid> &stackIDs);

// Writes each edit whose cell still holds its old text into the stacks, in list order; edits
// whose stack, cue or column is gone, or whose cell changed since the search, are skipped.
// Returns how many were written.
qint64 applyFindReplaceEdits(const QList<CueEdit> &edits, QList<CueStack> &stacks);
