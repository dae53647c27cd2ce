#include "exchange/CSVImportStacks.h"

#include <QHash>

namespace CSVImportStacks {

QString uniqueStackName(const QString &base, const QSet<QString> &taken)
{
    for (qint64 n = 2;; ++n) {
        const QString candidate = base + QStringLiteral(" (") + QString::number(n) + u')';
        if (!taken.contains(candidate))
            return candidate;
    }
}

QList<CueStack> prepareImportedStacks(const QList<CueStack> &imported,
                                      const QStringList &existingNames)
{
    QSet<QString> taken(existingNames.cbegin(), existingNames.cend());
    QList<CueStack> prepared;
    prepared.reserve(imported.size());
    for (const CueStack &stack : imported) {
        const QString name
            = taken.contains(stack.name) ? uniqueStackName(stack.name, taken) : stack.name;
        taken.insert(name);
        CueStack made;
        made.id = QUuid::createUuid();
        made.name = name;
        made.cues = stack.cues;
        made.columns = stack.columns;
        made.sourcePlan = stack.sourcePlan;
        made.jumpNames = stack.jumpNames;
        prepared.append(made);
    }
    return prepared;
}

CueStack mergeImportedStack(const CueStack &target, const CueStack &imported)
{
    CueStack merged = target;

    // Position of the first target column of each title; titles only the file has come after.
    QHash<QString, qsizetype> firstColumn;
    for (qsizetype c = target.columns.size() - 1; c >= 0; --c)
        firstColumn.insert(target.columns.at(c).name, c);
    for (const Column &column : imported.columns) {
        if (firstColumn.contains(column.name))
            continue;
        firstColumn.insert(column.name, merged.columns.size());
        merged.columns.append(column);
    }
    const qsizetype columnCount = merged.columns.size();

    // The target's cues keep their values; they only read as empty in the appended columns,
    // which they are given explicitly.
    if (columnCount > target.columns.size()) {
        for (Cue &cue : merged.cues) {
            while (cue.values.size() < columnCount)
                cue.values.append(QString());
        }
    }

    // Where each imported column's values go: the first merged column of its title.
    QList<qsizetype> destination;
    destination.reserve(imported.columns.size());
    QSet<QString> placed;
    for (const Column &column : imported.columns) {
        // A second imported column of one title has nowhere of its own to go.
        destination.append(placed.contains(column.name) ? -1 : firstColumn.value(column.name));
        placed.insert(column.name);
    }
    merged.cues.reserve(merged.cues.size() + imported.cues.size());
    for (const Cue &source : imported.cues) {
        Cue cue;
        cue.id = QUuid::createUuid();
        cue.values = QList<QString>(columnCount);
        for (qsizetype c = 0; c < destination.size() && c < source.values.size(); ++c) {
            if (destination.at(c) >= 0)
                cue.values[destination.at(c)] = source.values.at(c);
        }
        cue.timerValue = source.timerValue;
        cue.isStruckThrough = source.isStruckThrough;
        merged.cues.append(cue);
    }
    return merged;
}

} // namespace CSVImportStacks
