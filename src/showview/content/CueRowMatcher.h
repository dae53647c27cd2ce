#pragma once

#include "model/Cue.h"
#include "showview/content/CDDItem.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// Lines the cues of a stack up with the rows of its CDD: by shared words, monotonically down
// the CDD, with a cue that says it comes some slides ahead of a moment ("3 slides to walk-in")
// placed that many slide rows before the next ordinary cue's row. Pure functions.

// The words of a CDD row that a cue may share: its texts and its notes' texts (not the labels).
QString cueMatchText(const CDDItem &item);
// Per cue, its column texts and timer text; empty for a cue with a slides-ahead count.
QStringList cueMatchTexts(const QList<Cue> &cues, const QList<std::optional<qint64>> &counts);
// N of the first "N slide(s) to|til|till|until|before" in the cue's texts, any letter case.
std::optional<qint64> slidesAheadCount(const Cue &cue);

// Cue position in the stack to the id of its CDD item (a slide or back-pocket row; sections are
// never matched). Empty when there are no cues or no such rows, and when cues × rows exceeds 16
// million, which is said in one line on standard output.
QMap<int, qint64> matchCuesToRows(const QList<Cue> &cues, const QList<CDDItem> &items);
