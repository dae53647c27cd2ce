#pragma once

#include "model/Cue.h"
#include "model/CueJumpGroup.h"
#include "model/CueStack.h"
#include "showview/content/CDDItem.h"
#include "showview/content/DemoScript.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// Follows a demo script cue by cue: which script row each cue of the demo belongs to, where a
// demo's own part of a shared document begins, and which cues before the demo lead into it.
// A demo is a jump group of the stack, found by the script's demo name. Pure functions of
// values; nothing here fails: unfitting input gives an empty map, unchanged positions, an
// unchanged script or a plan without lead-in.
namespace ScriptFollow {

// How the Show View follows one script.
struct Plan
{
    // Cue indexes into the stack: the lead-in cues, then the demo's cues in ascending order.
    QList<int> cues;
    // How many of cues lead in.
    int leadIn = 0;
    // For each lead-in cue with a CDD row, that row's texts.
    QMap<int, QString> context;

    bool operator==(const Plan &other) const = default;
};

// A cue with its index in the stack.
using IndexedCue = std::pair<int, Cue>;

// The cue's values and timer text, joined with single spaces.
QString cueText(const Cue &cue);
// The row's original lines when present, else its talk lines, joined and lower-cased.
QString documentText(const ScriptRow &row);

// The plan of the script for the demo group's cues. The lead-in reaches back no further than
// lowerBound and looks at the lookBack CDD items before the demo.
Plan plan(const DemoScript &script, const QList<int> &groupCueIndices, const QList<Cue> &cues,
          const QMap<int, qint64> &cueRows, const QList<CDDItem> &items, int lowerBound,
          int lookBack);

// The script with firstRow set past the rows that an earlier demo's copy of the same document
// uses, when that can be told; otherwise the script unchanged.
DemoScript resolveStart(const DemoScript &script, const CueJumpGroup &group,
                        const QList<DemoScript> &scripts, const QList<CueJumpGroup> &groups,
                        const CueStack &stack);

// Cue index to the id of the row it belongs to; empty when the script has no rows. Extra texts
// by cue index join the cues' own texts.
QMap<int, qint64> alignRows(const QList<IndexedCue> &cues, const DemoScript &script,
                            const QMap<int, QString> &extraTexts = {});

// The row positions (one per cue) corrected by the cues' [when] words: a cue whose words pin
// it to one row takes that row, the others stay between their pinned neighbours, and the
// positions never go backwards.
QList<qsizetype> anchorWhenWords(const QList<qsizetype> &positions, const QList<IndexedCue> &cues,
                                 const DemoScript &script);

// The one row holding the longest run of the [when] text's words, when that run is long
// enough to tell (4 words, or all 3 of a 3-word text). rowWords: each row's spoken words,
// lower-cased and normalised.
std::optional<qsizetype> longestRunRow(const QString &whenText, const QList<QStringList> &rowWords);

// The CDD item where the lead-in into the demo starts: the stored start when its title names an
// item, else the item before the demo that the script's rows before the demo talk about.
std::optional<qint64> leadInItem(const DemoScript &script, qsizetype firstDemoRow,
                                 const QList<CDDItem> &items, qint64 firstItemID, int lookBack);

} // namespace ScriptFollow
