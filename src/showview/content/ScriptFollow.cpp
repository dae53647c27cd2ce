#include "showview/content/ScriptFollow.h"

#include "platform/TextGraphemes.h"
#include "showview/content/ScriptText.h"
#include "showview/content/WordAlignment.h"
#include "stacks/JumpGroups.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <vector>

namespace ScriptFollow {

namespace {

constexpr qsizetype longTextCharacters = 20;
constexpr qsizetype sharedRowsForOneDocument = 3;
constexpr qsizetype leadInRowsTried = 3;
constexpr qsizetype minRunTargetWords = 3;
constexpr qsizetype minRunWords = 4;

// Length of the longest run of consecutive words that both lists hold in the same order.
qsizetype longestCommonRun(const QStringList &a, const QStringList &b)
{
    std::vector<qsizetype> previous(size_t(b.size()) + 1, 0);
    std::vector<qsizetype> current(size_t(b.size()) + 1, 0);
    qsizetype longest = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        for (qsizetype j = 0; j < b.size(); ++j) {
            current[size_t(j) + 1] = a.at(i) == b.at(j) ? previous[size_t(j)] + 1 : 0;
            longest = std::max(longest, current[size_t(j) + 1]);
        }
        std::swap(previous, current);
    }
    return longest;
}

QHash<qint64, qsizetype> positionsByRowID(const DemoScript &script)
{
    QHash<qint64, qsizetype> positions;
    positions.reserve(script.rows.size());
    for (qsizetype i = script.rows.size() - 1; i >= 0; --i)
        positions.insert(script.rows.at(i).id, i);
    return positions;
}

QList<IndexedCue> cuesAt(const QList<int> &indices, const QList<Cue> &cues)
{
    QList<IndexedCue> chosen;
    chosen.reserve(indices.size());
    for (const int index : indices)
        if (index >= 0 && index < cues.size())
            chosen.append({index, cues.at(index)});
    return chosen;
}

Plan planWithoutLeadIn(const QList<int> &demoCues)
{
    return Plan {demoCues, 0, {}};
}

QString itemContext(const CDDItem &item)
{
    return QStringList {item.title, item.detail, item.slideText, item.listenFor}.join(
        QLatin1Char(' '));
}

} // namespace

QString cueText(const Cue &cue)
{
    QStringList parts = cue.values;
    parts.append(cue.timerValue);
    return parts.join(QLatin1Char(' '));
}

QString documentText(const ScriptRow &row)
{
    return row.original.value_or(row.talk).join(QLatin1Char(' ')).toLower();
}

std::optional<qsizetype> longestRunRow(const QString &whenText, const QList<QStringList> &rowWords)
{
    QStringList targets;
    for (const QString &word : splitWords(whenText)) {
        const QString normalized = normalizedWord(word.toLower());
        if (!normalized.isEmpty())
            targets.append(normalized);
    }
    if (targets.size() < minRunTargetWords)
        return std::nullopt;

    qsizetype bestLength = 0;
    QList<qsizetype> bestRows;
    for (qsizetype row = 0; row < rowWords.size(); ++row) {
        const QStringList &words = rowWords.at(row);
        if (words.size() < minRunTargetWords)
            continue;
        const qsizetype length = longestCommonRun(targets, words);
        if (length > bestLength) {
            bestLength = length;
            bestRows = {row};
        } else if (length == bestLength && bestLength >= 1) {
            bestRows.append(row);
        }
    }
    const qsizetype needed = targets.size() == minRunTargetWords ? minRunTargetWords : minRunWords;
    if (bestRows.size() == 1 && bestLength >= needed)
        return bestRows.first();
    return std::nullopt;
}

QList<qsizetype> anchorWhenWords(const QList<qsizetype> &positions, const QList<IndexedCue> &cues,
                                 const DemoScript &script)
{
    if (positions.size() != cues.size() || script.rows.isEmpty())
        return positions;

    QList<QStringList> rowWords;
    rowWords.reserve(script.rows.size());
    for (const ScriptRow &row : script.rows)
        rowWords.append(normalizedWords(row.spokenWords()));

    QList<std::optional<qsizetype>> pins(cues.size());
    qsizetype lastPinned = -1;
    bool anyPin = false;
    for (qsizetype i = 0; i < cues.size(); ++i) {
        std::optional<qsizetype> found;
        for (const QString &when : bracketedWords(cueText(cues.at(i).second))) {
            found = longestRunRow(when, rowWords);
            if (found)
                break;
        }
        // A pin behind an earlier one would send the script backwards: the cue stays free.
        if (found && *found >= lastPinned) {
            pins[i] = found;
            lastPinned = *found;
            anyPin = true;
        }
    }
    if (!anyPin)
        return positions;

    const qsizetype lastRow = script.rows.size() - 1;
    // The nearest pin after each cue, found from the end.
    QList<qsizetype> nextPin(cues.size(), lastRow);
    std::optional<qsizetype> next;
    for (qsizetype i = cues.size() - 1; i >= 0; --i) {
        nextPin[i] = next.value_or(lastRow);
        if (pins.at(i))
            next = pins.at(i);
    }
    QList<qsizetype> corrected(positions.size());
    qsizetype previousPin = 0;
    for (qsizetype i = 0; i < positions.size(); ++i) {
        if (pins.at(i)) {
            corrected[i] = *pins.at(i);
            previousPin = *pins.at(i);
        } else {
            corrected[i] = std::min(std::max(positions.at(i), previousPin), nextPin.at(i));
        }
    }
    for (qsizetype i = 1; i < corrected.size(); ++i)
        corrected[i] = std::max(corrected.at(i), corrected.at(i - 1));
    return corrected;
}

QMap<int, qint64> alignRows(const QList<IndexedCue> &cues, const DemoScript &script,
                            const QMap<int, QString> &extraTexts)
{
    QMap<int, qint64> rows;
    if (script.rows.isEmpty())
        return rows;
    const qsizetype lastRow = script.rows.size() - 1;
    const qsizetype start
        = script.firstRow ? qsizetype(std::clamp<qint64>(*script.firstRow, 0, lastRow)) : 0;

    QStringList cueTexts;
    cueTexts.reserve(cues.size());
    for (const IndexedCue &cue : cues)
        cueTexts.append(cueText(cue.second) + QLatin1Char(' ') + extraTexts.value(cue.first));
    QStringList rowTexts;
    rowTexts.reserve(script.rows.size() - start);
    for (qsizetype i = start; i < script.rows.size(); ++i)
        rowTexts.append(script.rows.at(i).fullText());

    QList<qsizetype> positions = alignByWords(cueTexts, rowTexts);
    for (qsizetype &position : positions)
        position += start;
    positions = anchorWhenWords(positions, cues, script);
    for (qsizetype i = 0; i < positions.size() && i < cues.size(); ++i) {
        const qsizetype position = std::clamp(positions.at(i), start, lastRow);
        rows.insert(cues.at(i).first, script.rows.at(position).id);
    }
    return rows;
}

DemoScript resolveStart(const DemoScript &script, const CueJumpGroup &group,
                        const QList<DemoScript> &scripts, const QList<CueJumpGroup> &groups,
                        const CueStack &stack)
{
    if (script.firstRow || group.cueIndices.isEmpty() || script.rows.isEmpty())
        return script;

    QSet<QString> longTexts;
    for (const ScriptRow &row : script.rows) {
        QString text = documentText(row);
        if (text.size() > longTextCharacters && graphemeCount(text) > longTextCharacters)
            longTexts.insert(std::move(text));
    }
    const QHash<qint64, qsizetype> positions = positionsByRowID(script);
    const int firstCue = group.cueIndices.first();

    qsizetype bestStart = 0;
    for (const DemoScript &other : scripts) {
        if (other.id == script.id)
            continue;
        const std::optional<CueJumpGroup> otherGroup = findJumpGroup(other.demo, groups, stack);
        if (!otherGroup || otherGroup->cueIndices.isEmpty()
            || otherGroup->cueIndices.first() >= firstCue)
            continue;
        qsizetype shared = 0;
        for (const ScriptRow &row : other.rows)
            if (longTexts.contains(documentText(row)))
                ++shared;
        if (shared < sharedRowsForOneDocument)
            continue;
        const QMap<int, qint64> aligned
            = alignRows(cuesAt(otherGroup->cueIndices, stack.cues), script);
        for (const qint64 rowID : aligned) {
            const auto position = positions.constFind(rowID);
            if (position != positions.constEnd())
                bestStart = std::max(bestStart, *position + 1);
        }
    }
    DemoScript resolved = script;
    if (bestStart > 0 && bestStart < script.rows.size())
        resolved.firstRow = bestStart;
    return resolved;
}

std::optional<qint64> leadInItem(const DemoScript &script, qsizetype firstDemoRow,
                                 const QList<CDDItem> &items, qint64 firstItemID, int lookBack)
{
    if (script.startTitle) {
        std::optional<qint64> last;
        for (const CDDItem &item : items) {
            if (item.id > firstItemID || item.title != *script.startTitle)
                continue;
            if (script.startItem && item.id == *script.startItem)
                return item.id;
            last = item.id;
        }
        if (last)
            return last;
    }

    // Only the first few rows before the demo are tried, so only theirs are worked out.
    QList<QSet<QString>> rowWords;
    const qsizetype end = std::min<qsizetype>(firstDemoRow, script.rows.size());
    for (qsizetype i = std::max<qint64>(script.firstRow.value_or(0), 0);
         i < end && rowWords.size() < leadInRowsTried; ++i) {
        const ScriptRow &row = script.rows.at(i);
        if (row.picture || !row.talk.isEmpty())
            rowWords.append(wordSet(row.fullText()));
    }
    if (rowWords.isEmpty())
        return std::nullopt;

    QList<const CDDItem *> pool;
    for (const CDDItem &item : items)
        if (item.kind != CDDItem::Kind::section && item.id < firstItemID)
            pool.append(&item);
    if (pool.size() > lookBack)
        pool = pool.mid(pool.size() - std::max(lookBack, 0));
    QList<QSet<QString>> poolWords;
    poolWords.reserve(pool.size());
    for (const CDDItem *item : pool)
        poolWords.append(wordSet(item->title + QLatin1Char(' ') + item->slideText));

    for (const QSet<QString> &words : rowWords) {
        std::optional<qint64> best;
        qsizetype bestShared = 0;
        qsizetype bestCount = 1;
        for (qsizetype k = 0; k < pool.size(); ++k) {
            const QSet<QString> &itemWords = poolWords.at(k);
            const qsizetype count = itemWords.size();
            if (count < 2)
                continue;
            qsizetype shared = 0;
            for (const QString &word : itemWords)
                if (words.contains(word))
                    ++shared;
            // At least two shared words making at least 0.6 of the item's words.
            if (shared < 2 || shared * 5 < count * 3)
                continue;
            // Shares compared exactly; a later item wins an equal share.
            if (!best || shared * bestCount >= bestShared * count) {
                best = pool.at(k)->id;
                bestShared = shared;
                bestCount = count;
            }
        }
        if (best)
            return best;
    }
    return std::nullopt;
}

Plan plan(const DemoScript &script, const QList<int> &groupCueIndices, const QList<Cue> &cues,
          const QMap<int, qint64> &cueRows, const QList<CDDItem> &items, int lowerBound,
          int lookBack)
{
    QList<int> demoCues;
    for (const int index : groupCueIndices)
        if (index >= 0 && index < cues.size())
            demoCues.append(index);
    std::sort(demoCues.begin(), demoCues.end());
    if (demoCues.isEmpty() || cueRows.isEmpty() || !cueRows.contains(demoCues.first()))
        return planWithoutLeadIn(demoCues);
    const int firstDemoCue = demoCues.first();
    const qint64 firstItemID = cueRows.value(firstDemoCue);

    const QHash<qint64, qsizetype> positions = positionsByRowID(script);
    std::optional<qsizetype> firstDemoRow;
    for (const qint64 rowID : alignRows(cuesAt(demoCues, cues), script)) {
        const auto position = positions.constFind(rowID);
        if (position != positions.constEnd())
            firstDemoRow = std::min(firstDemoRow.value_or(*position), *position);
    }
    if (!script.startTitle && firstDemoRow.value_or(0) == 0)
        return planWithoutLeadIn(demoCues);

    const std::optional<qint64> startItem
        = leadInItem(script, firstDemoRow.value_or(0), items, firstItemID, lookBack);
    if (!startItem)
        return planWithoutLeadIn(demoCues);

    std::optional<int> leadInStart;
    for (int index = std::max(lowerBound, 0); index < firstDemoCue; ++index) {
        if (cueRows.value(index, -1) >= *startItem) {
            leadInStart = index;
            break;
        }
    }
    if (!leadInStart)
        return planWithoutLeadIn(demoCues);

    QHash<qint64, const CDDItem *> itemsByID;
    for (const CDDItem &item : items)
        if (!itemsByID.contains(item.id))
            itemsByID.insert(item.id, &item);
    Plan result;
    for (int index = *leadInStart; index < firstDemoCue; ++index) {
        result.cues.append(index);
        const auto row = cueRows.constFind(index);
        if (row == cueRows.constEnd())
            continue;
        if (const CDDItem *item = itemsByID.value(*row))
            result.context.insert(index, itemContext(*item));
    }
    result.leadIn = int(result.cues.size());
    result.cues.append(demoCues);
    return result;
}

} // namespace ScriptFollow
