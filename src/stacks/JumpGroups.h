#pragma once

#include "model/Column.h"
#include "model/Cue.h"
#include "model/CueJumpGroup.h"
#include "model/CueStack.h"
#include "model/HighlightColorSetting.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <limits>
#include <optional>

// Jump groups: runs of consecutive cues that one highlight rule marks. Pure functions of their
// arguments; groups are rebuilt from the stack whenever they are needed and never stored.

// The groups of the rule at ruleIndex, numbered 1, 2, ... in stack order. Runs whose cues are
// all struck through are dropped without leaving a gap in the numbering.
QList<CueJumpGroup> buildJumpGroups(const CueStack &stack,
                                    const QList<HighlightColorSetting> &rules, int ruleIndex);

// The first column whose name contains "description" (any case); else 1 with two or more
// columns, else 0.
int descriptionColumnIndex(const QList<Column> &columns);

// The nearest cue before index that is not struck through, so the next GO runs into the cue
// at index; index itself when it is 0 or less or when every earlier cue is struck through.
int previousUnstruckCueIndex(int index, const QList<Cue> &cues);

// The first rule (non-empty keyword) whose keyword occurs in any of the cue's values.
std::optional<int> firstMatchingRuleIndex(const Cue &cue,
                                          const QList<HighlightColorSetting> &rules);

// The tidied description of the cue in the given column with the keyword taken off its start.
QString groupNameFromDescription(const Cue &cue, int column, const QString &keyword);

// The first word of a name, without surrounding punctuation.
QString firstWordTitle(const QString &name);

// The video title of a run of cues: from the video column, else from a "VT ..." mention in the
// description column; empty when neither gives one.
QString videoGroupTitle(const QList<Cue> &cues, std::optional<int> videoColumn,
                        int descriptionColumn);

// Splits at Unicode white space (line breaks included). After maxSplits splits the rest of the
// text is the last piece.
QStringList splitOnWhitespace(const QString &text, int maxSplits = std::numeric_limits<int>::max(),
                              bool omitEmptyPieces = true);

// The stack's jump name of the group, with " (demo N)" added when two or more of the groups
// share that name (any case).
QString displayName(const CueJumpGroup &group, const QList<CueJumpGroup> &groups,
                    const CueStack &stack);

// The display names of the groups in order, leaving out blank ones.
QStringList jumpGroupNames(const QList<CueJumpGroup> &groups, const CueStack &stack);

// The group named by wanted (trimmed, any case): by display name, then jump name, then title.
std::optional<CueJumpGroup> findJumpGroup(const QString &wanted, const QList<CueJumpGroup> &groups,
                                          const CueStack &stack);
