/*
 * Turns the cue stack and highlight rules into the data and texts behind the jump bar.
 * jumpBarSections() builds the sections, and the currents and renamed marks are then computed from
 * that result. The functions keep no state, and a section is identified by its rule index while
 * its position in the list decides its shortcut modifiers.
 */
#include "stacks/JumpBarSection.h"

#include "model/FixedShortcutKeys.h"
#include "platform/KeyHint.h"
#include "stacks/JumpGroups.h"

QList<JumpBarSection> jumpBarSections(const CueStack &stack,
                                      const QList<HighlightColorSetting> &rules)
{
    QList<JumpBarSection> demos;
    QList<JumpBarSection> others;
    for (int r = 0; r < rules.size(); ++r) {
        QList<CueJumpGroup> groups = buildJumpGroups(stack, rules, r);
        if (groups.isEmpty())
            continue;
        if (stack.jumpNames) {
            for (CueJumpGroup &group : groups) {
                // Names are stored under the id of the group's first cue, so a name follows that
                // cue when it moves and no longer applies once another cue comes first.
                const int first = group.cueIndices.first();
                if (first < 0 || first >= stack.cues.size())
                    continue;
                const auto it = stack.jumpNames->constFind(uuidText(stack.cues.at(first).id));
                // An empty stored name replaces the title as well, which leaves the button with
                // its number alone.
                if (it != stack.jumpNames->cend())
                    group.title = it.value();
            }
        }
        JumpBarSection section {r, groups};
        // Matches the text anywhere in the keyword. Rules "Song", "Demo", "Video Demo" give
        // sections with rules 1, 2, 0.
        if (rules.at(r).keyword.toLower().contains(QLatin1String("demo")))
            demos.append(section);
        else
            others.append(section);
    }
    return demos + others;
}

QHash<int, int> jumpBarCurrents(const QList<JumpBarSection> &sections,
                                std::optional<int> selectedCueIndex)
{
    QHash<int, int> currents;
    if (!selectedCueIndex)
        return currents;
    const int selected = *selectedCueIndex;
    for (const JumpBarSection &section : sections) {
        for (const CueJumpGroup &group : section.groups) {
            // The span includes cues between the listed ones: indices 4, 5, 8 match a selection of
            // 6. This needs the indices in ascending order.
            if (group.cueIndices.first() <= selected && selected <= group.cueIndices.last()) {
                currents.insert(section.rule, group.number);
                // The first matching group wins; a rule without a match gets no entry.
                break;
            }
        }
    }
    return currents;
}

QSet<int> jumpBarRenamed(const QList<JumpBarSection> &sections, const CueStack &stack)
{
    QSet<int> renamed;
    if (!stack.jumpNames)
        return renamed;
    for (const JumpBarSection &section : sections) {
        for (const CueJumpGroup &group : section.groups) {
            const int first = group.cueIndices.first();
            // The same key and range check as in jumpBarSections(), so the marks agree with the
            // titles replaced there.
            if (first >= 0 && first < stack.cues.size()
                && stack.jumpNames->contains(uuidText(stack.cues.at(first).id)))
                renamed.insert(first);
        }
    }
    return renamed;
}

QString titleCasedKeyword(const QString &keyword)
{
    QString result = keyword.toLower();
    bool wordStart = true;
    for (QChar &c : result) {
        // Just white space starts a new word: "sound-check DEMO" becomes "Sound-check Demo".
        if (c.isSpace()) {
            wordStart = true;
        } else if (wordStart) {
            c = c.toUpper();
            wordStart = false;
        }
    }
    return result;
}

QString jumpBarSectionLabel(const QString &keyword)
{
    return titleCasedKeyword(keyword).toUpper() + QLatin1Char('S');
}

std::optional<Qt::KeyboardModifiers> jumpBarModifiers(int sectionPosition)
{
    return FixedShortcutKeys::jumpBarModifiers(sectionPosition);
}

QString jumpButtonHelpText(const CueJumpGroup &group, const QString &keyword, int sectionPosition)
{
    const QString number = QString::number(group.number);
    QString text = QStringLiteral("Jump to the cue before ") + titleCasedKeyword(keyword)
        + QLatin1Char(' ') + number + QStringLiteral(", so GO starts it");
    // A title that begins the full name gives way to it: "Word" with name "Word Perfect" shows
    // "Word Perfect", while a custom "Opening" shows as it is. An empty title also selects the
    // name.
    const QString label
        = group.name.toLower().startsWith(group.title.toLower()) ? group.name : group.title;
    if (!label.isEmpty())
        text += QStringLiteral(": ") + label;
    if (!group.cueNumber.isEmpty())
        text += QStringLiteral(" (cue ") + group.cueNumber + QLatin1Char(')');
    // Must keep the conditions makeButton() uses to create the shortcut, or the tooltip would
    // announce a key that does nothing.
    if (const auto modifiers = jumpBarModifiers(sectionPosition);
        modifiers && group.number >= 1 && group.number < 10) {
        text += QStringLiteral("  ")
            + KeyHint::text(
                    QKeySequence(QKeyCombination(*modifiers, Qt::Key(Qt::Key_0 + group.number))));
    }
    return text + QStringLiteral("\nRight-click to rename.");
}

QString jumpButtonAccessibleName(const CueJumpGroup &group, const QString &keyword)
{
    QString text = QStringLiteral("Stand by for ") + titleCasedKeyword(keyword) + QLatin1Char(' ')
        + QString::number(group.number);
    if (!group.title.isEmpty())
        text += QStringLiteral(", ") + group.title;
    return text;
}
