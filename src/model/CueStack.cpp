/*
 * Keeps a cue stack's version history and jump names, and finds cues by position. Recording copies
 * the current cues, columns and source plan into a capped history; restoring records the present
 * state first, so it can itself be undone. Jump names hang on the id of a group's first cue and so
 * follow that cue when it moves. The free functions step over struck-through cues and carry
 * positions from one state of a stack to another.
 */
#include "model/CueStack.h"

#include "model/CanonicalText.h"

#include <algorithm>

// This form is the key of jumpNames: storing and looking up must both use it, or names are not
// found.
QString uuidText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

void CueStack::recordSnapshot(const QString &label, const QDateTime &date)
{
    StackSnapshot version;
    version.date = date;
    version.label = label;
    version.cues = cues;
    version.columns = columns;
    version.sourcePlan = sourcePlan;

    QList<StackSnapshot> history = updateHistory.value_or(QList<StackSnapshot>());
    history.append(version);
    // New versions go to the end, so the surplus is cut from the front, oldest first.
    if (history.size() > maxKeptVersions)
        history.remove(0, history.size() - maxKeptVersions);
    updateHistory = history;
}

bool CueStack::restoreVersion(const QUuid &versionID, const QDateTime &now)
{
    if (!updateHistory || updateHistory->isEmpty())
        return false;
    const auto found = std::find_if(updateHistory->cbegin(), updateHistory->cend(),
                                    [&](const StackSnapshot &v) { return v.id == versionID; });
    if (found == updateHistory->cend())
        return false;
    // A copy, because removing the version below invalidates what found points to.
    const StackSnapshot chosen = *found;

    // The chosen version leaves the history before the current state is recorded, so a full
    // history loses no other version.
    updateHistory->removeIf([&](const StackSnapshot &v) { return v.id == versionID; });
    // Must come before the assignments below, or it would record the restored state instead of the
    // current one.
    recordSnapshot(
        QStringLiteral("Before restoring the version from ") + versionDateText(chosen.date), now);

    cues = chosen.cues;
    columns = chosen.columns;
    sourcePlan = chosen.sourcePlan;
    return true;
}

QString CueStack::jumpName(const CueJumpGroup &group) const
{
    if (group.cueIndices.isEmpty() || !jumpNames)
        return group.title;
    const int position = group.cueIndices.first();
    if (position < 0 || position >= cues.size())
        return group.title;
    const auto found = jumpNames->constFind(uuidText(cues.at(position).id));
    return found != jumpNames->cend() ? found.value() : group.title;
}

void CueStack::setJumpName(const std::optional<QString> &name, int cuePosition)
{
    if (cuePosition < 0 || cuePosition >= cues.size())
        return;
    const QString key = uuidText(cues.at(cuePosition).id);
    const QString trimmed = name.value_or(QString()).trimmed();

    QMap<QString, QString> names = jumpNames.value_or(QMap<QString, QString>());
    // An absent or blank name deletes the entry, so jumpName falls back to the group's title.
    if (trimmed.isEmpty())
        names.remove(key);
    else
        names.insert(key, trimmed);
    // No names are stored as an absent map, since operator== treats absent and empty as different.
    if (names.isEmpty())
        jumpNames.reset();
    else
        jumpNames = names;
}

bool CueStack::operator==(const CueStack &other) const
{
    if (id != other.id || !canonicallyEqual(name, other.name) || cues != other.cues
        || columns != other.columns || sourcePlan != other.sourcePlan
        || updateHistory != other.updateHistory || linkedDocuments != other.linkedDocuments)
        return false;
    if (jumpNames.has_value() != other.jumpNames.has_value())
        return false;
    return !jumpNames || canonicallyEqual(*jumpNames, *other.jumpNames);
}

std::optional<int> upNextCueIndex(int position, const QList<Cue> &cues)
{
    // Position -1 stands before the first cue, so the search then starts at index 0.
    if (position < -1)
        return std::nullopt;
    for (qsizetype i = qsizetype(position) + 1; i < cues.size(); ++i) {
        if (!cues.at(i).isStruckThrough)
            return int(i);
    }
    return std::nullopt;
}

std::optional<int> previousCueIndex(int position, const QList<Cue> &cues)
{
    if (position <= 0)
        return std::nullopt;
    // A position past the end steps back from the last cue.
    for (qsizetype i = std::min<qsizetype>(qsizetype(position) - 1, cues.size() - 1); i >= 0; --i) {
        if (!cues.at(i).isStruckThrough)
            return int(i);
    }
    return std::nullopt;
}

QList<int> remapCueIndices(const QList<int> &positions, const CueStack &before,
                           const CueStack &after)
{
    QList<int> result;
    result.reserve(positions.size());
    for (const int position : positions) {
        // Values below -1 pass through unchanged, while -1 and positions past the end give -1.
        if (position < -1) {
            result.append(position);
            continue;
        }
        if (position == -1 || position >= before.cues.size()) {
            result.append(-1);
            continue;
        }
        const QUuid id = before.cues.at(position).id;
        // Stays -1 when the cue is gone. With cues A, B, C before and C, A after, positions 0, 1,
        // 2 become 1, -1, 0.
        int found = -1;
        for (qsizetype i = 0; i < after.cues.size(); ++i) {
            if (after.cues.at(i).id == id) {
                found = int(i);
                break;
            }
        }
        result.append(found);
    }
    return result;
}
