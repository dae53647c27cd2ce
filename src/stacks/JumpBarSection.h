#pragma once

#include "model/CueJumpGroup.h"
#include "model/CueStack.h"
#include "model/HighlightColorSetting.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <Qt>
#include <optional>

// One section of the demo jump bar: the jump groups of one highlight rule. Never empty.
struct JumpBarSection
{
    int rule = 0; // index into the rules; also the section's identity
    QList<CueJumpGroup> groups;

    bool operator==(const JumpBarSection &other) const = default;
};

// The bar's sections: one per rule with groups, each group titled with the stack's custom jump
// name where it has one; sections of "demo" rules first, then the others, each in rule order.
QList<JumpBarSection> jumpBarSections(const CueStack &stack,
                                      const QList<HighlightColorSetting> &rules);

// Rule index -> number of the group of that rule whose span holds the selected cue.
QHash<int, int> jumpBarCurrents(const QList<JumpBarSection> &sections,
                                std::optional<int> selectedCueIndex);

// First cue indices of the groups that carry a custom jump name.
QSet<int> jumpBarRenamed(const QList<JumpBarSection> &sections, const CueStack &stack);

// The keyword with each word capitalised ("demo" -> "Demo").
QString titleCasedKeyword(const QString &keyword);

// The section label: the keyword in capitals with an "S" added ("demo" -> "DEMOS").
QString jumpBarSectionLabel(const QString &keyword);

// The digit shortcut modifiers of a section (FixedShortcutKeys: Alt, then Alt and Shift on
// Linux), none for the sections after the second.
std::optional<Qt::KeyboardModifiers> jumpBarModifiers(int sectionPosition);

// The tooltip of a group's button in the section at sectionPosition.
QString jumpButtonHelpText(const CueJumpGroup &group, const QString &keyword, int sectionPosition);

// The button's accessible name: "Stand by for Demo 3, Word".
QString jumpButtonAccessibleName(const CueJumpGroup &group, const QString &keyword);
