/*
 * Builds the copy in source order under new ids, then moves the maps keyed by cue id across. The
 * cue loop must run before the rekeyed calls, which pair old and new cues by position.
 */
#include "editing/DuplicateCueStack.h"

#include <QMap>

namespace {

// Re-keys a map by cue id, from the source cues' id texts to their copies'.
template<typename Value>
QMap<QString, Value> rekeyed(const QMap<QString, Value> &map, const QList<Cue> &source,
                             const QList<Cue> &copies)
{
    QMap<QString, Value> result;
    for (qsizetype i = 0; i < source.size(); ++i) {
        // Needs a copy at each source position. A cue without an entry in the map adds none to the
        // result.
        const auto found = map.constFind(uuidText(source.at(i).id));
        if (found != map.cend())
            result.insert(uuidText(copies.at(i).id), found.value());
    }
    return result;
}

} // namespace

CueStack duplicateCueStack(const CueStack &stack, const std::optional<QString> &name)
{
    CueStack copy;
    copy.id = QUuid::createUuid();
    copy.name = name.value_or(stack.name + QStringLiteral(" Copy"));
    for (const Cue &source : stack.cues) {
        Cue cue = source;
        cue.id = QUuid::createUuid();
        copy.cues.append(cue);
    }
    for (const Column &source : stack.columns) {
        Column column = source;
        column.id = QUuid::createUuid();
        copy.columns.append(column);
    }
    if (stack.sourcePlan) {
        SourcePlan plan;
        plan.documents = stack.sourcePlan->documents;
        plan.updated = stack.sourcePlan->updated;
        plan.cues = rekeyed(stack.sourcePlan->cues, stack.cues, copy.cues);
        copy.sourcePlan = plan;
    }
    if (stack.jumpNames) {
        // If no name belongs to a cue of the stack, jumpNames stays unset; a source plan is kept
        // even when its cue map ends up empty.
        QMap<QString, QString> names = rekeyed(*stack.jumpNames, stack.cues, copy.cues);
        if (!names.isEmpty())
            copy.jumpNames = names;
    }
    return copy;
}
