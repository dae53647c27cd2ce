#include "showview/content/ScriptFollow.h"

#include "platform/TextGraphemes.h"
#include "showview/content/ScriptText.h"
#include "showview/content/WordAlignment.h"
#include "stacks/JumpGroups.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <memory>
#include <vector>

namespace ScriptFollow {

namespace {

constexpr qsizetype longTextCharacters = 20;
constexpr qsizetype sharedRowsForOneDocument = 3;
constexpr qsizetype leadInRowsTried = 3;
constexpr qsizetype minRunTargetWords = 3;
constexpr qsizetype minRunWords = 4;
constexpr qsizetype maximumKeptWhenTexts = 20000; // per version of a script's rows

// Words as numbers, so that the run searches compare integers. Each distinct word of the rows
// gets one; a target word that no row holds gets -1 and matches nothing.
using CodedWords = std::vector<int>;

struct CodedRows
{
    QHash<QString, int> codes;
    std::vector<CodedWords> rows;
};

CodedRows codeRows(const QList<QStringList> &rowWords)
{
    CodedRows coded;
    coded.rows.reserve(size_t(rowWords.size()));
    for (const QStringList &words : rowWords) {
        CodedWords row;
        row.reserve(size_t(words.size()));
        for (const QString &word : words) {
            // Empty entries keep positions but never match a target.
            if (word.isEmpty()) {
                row.push_back(-2);
                continue;
            }
            const auto found = coded.codes.constFind(word);
            if (found != coded.codes.constEnd()) {
                row.push_back(*found);
            } else {
                const int code = int(coded.codes.size());
                coded.codes.insert(word, code);
                row.push_back(code);
            }
        }
        coded.rows.push_back(std::move(row));
    }
    return coded;
}

// Length of the longest run of consecutive words that both lists hold in the same order.
qsizetype longestCommonRun(const CodedWords &a, const CodedWords &b, std::vector<qsizetype> &work)
{
    work.assign(2 * (b.size() + 1), 0);
    qsizetype *previous = work.data();
    qsizetype *current = work.data() + b.size() + 1;
    qsizetype longest = 0;
    for (const int word : a) {
        if (word < 0) {
            std::fill(current, current + b.size() + 1, 0);
        } else {
            for (size_t j = 0; j < b.size(); ++j) {
                current[j + 1] = word == b[j] ? previous[j] + 1 : 0;
                longest = std::max(longest, current[j + 1]);
            }
        }
        std::swap(previous, current);
    }
    return longest;
}

std::optional<qsizetype> longestRunRow(const QString &whenText, const CodedRows &rows)
{
    CodedWords targets;
    for (const QString &word : splitWords(whenText)) {
        const QString normalized = normalizedWord(word.toLower());
        if (!normalized.isEmpty())
            targets.push_back(rows.codes.value(normalized, -1));
    }
    if (qsizetype(targets.size()) < minRunTargetWords)
        return std::nullopt;

    std::vector<qsizetype> work;
    qsizetype bestLength = 0;
    QList<qsizetype> bestRows;
    for (size_t row = 0; row < rows.rows.size(); ++row) {
        const CodedWords &words = rows.rows[row];
        if (qsizetype(words.size()) < minRunTargetWords)
            continue;
        const qsizetype length = longestCommonRun(targets, words, work);
        if (length > bestLength) {
            bestLength = length;
            bestRows = {qsizetype(row)};
        } else if (length == bestLength && bestLength >= 1) {
            bestRows.append(qsizetype(row));
        }
    }
    const qsizetype needed
        = qsizetype(targets.size()) == minRunTargetWords ? minRunTargetWords : minRunWords;
    if (bestRows.size() == 1 && bestLength >= needed)
        return bestRows.first();
    return std::nullopt;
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

namespace {

// What planning needs of a script's rows, worked out once per version of the rows: planning
// runs again on every change of the cues or the scripts, mostly with the same scripts, each
// script aligned once for itself and once for every earlier demo. Entries are found by equal
// rows, so an entry always fits the rows it is used for.
struct RowWords
{
    QList<ScriptRow> rows;
    CodedRows spoken; // each row's spoken words, lower-cased and normalised
    QStringList documentTexts;
    // The row each [when] text pins its cue to: a cue edit searches the rows for its own words
    // alone. Kept per thread, like the entry.
    mutable QHash<QString, std::optional<qsizetype>> whenRows;
};

std::shared_ptr<const RowWords> rowWordsOf(const QList<ScriptRow> &rows)
{
    // A show has a few dozen scripts; older versions of edited ones fall out.
    constexpr qsizetype capacity = 64;
    thread_local QList<std::shared_ptr<const RowWords>> kept;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        if (kept.at(i)->rows == rows) {
            if (i > 0)
                kept.move(i, 0);
            return kept.first();
        }
    }
    auto made = std::make_shared<RowWords>();
    made->rows = rows;
    QList<QStringList> spoken;
    spoken.reserve(rows.size());
    made->documentTexts.reserve(rows.size());
    for (const ScriptRow &row : rows) {
        spoken.append(normalizedWords(row.spokenWords()));
        made->documentTexts.append(documentText(row));
    }
    made->spoken = codeRows(spoken);
    kept.prepend(made);
    if (kept.size() > capacity)
        kept.removeLast();
    return made;
}

// The row positions of one alignment with everything they were worked out from. When a cue
// changes, the Show View plans every script again, and most alignments (those of the other
// demos, and of each script for every earlier demo) see the same cues and rows as last time;
// those are taken from here. An entry is used only for equal texts, rows and start.
struct Alignment
{
    QStringList cueTexts; // what the [when] words are read from
    QStringList alignTexts; // the cue texts with their extra texts
    QList<ScriptRow> rows;
    qsizetype start = 0;
    QList<qsizetype> positions;
};

QList<Alignment> &keptAlignments()
{
    thread_local QList<Alignment> kept;
    return kept;
}

std::optional<QList<qsizetype>> keptAlignment(const Alignment &wanted)
{
    QList<Alignment> &kept = keptAlignments();
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const Alignment &entry = kept.at(i);
        if (entry.start == wanted.start && entry.cueTexts == wanted.cueTexts
            && entry.alignTexts == wanted.alignTexts && entry.rows == wanted.rows) {
            if (i > 0)
                kept.move(i, 0);
            return kept.first().positions;
        }
    }
    return std::nullopt;
}

void keepAlignment(const Alignment &alignment)
{
    // Room for every alignment of a show's plans and cards, twice over.
    constexpr qsizetype capacity = 256;
    QList<Alignment> &kept = keptAlignments();
    kept.prepend(alignment);
    if (kept.size() > capacity)
        kept.removeLast();
}

} // namespace

std::optional<qsizetype> longestRunRow(const QString &whenText, const QList<QStringList> &rowWords)
{
    return longestRunRow(whenText, codeRows(rowWords));
}

QList<qsizetype> anchorWhenWords(const QList<qsizetype> &positions, const QList<IndexedCue> &cues,
                                 const DemoScript &script)
{
    if (positions.size() != cues.size() || script.rows.isEmpty())
        return positions;

    QList<QStringList> whenTexts;
    whenTexts.reserve(cues.size());
    bool anyWhen = false;
    for (const IndexedCue &cue : cues) {
        whenTexts.append(bracketedWords(cueText(cue.second)));
        anyWhen = anyWhen || !whenTexts.last().isEmpty();
    }
    if (!anyWhen)
        return positions;

    const std::shared_ptr<const RowWords> words = rowWordsOf(script.rows);
    const CodedRows &coded = words->spoken;

    QList<std::optional<qsizetype>> pins(cues.size());
    qsizetype lastPinned = -1;
    bool anyPin = false;
    for (qsizetype i = 0; i < cues.size(); ++i) {
        std::optional<qsizetype> found;
        for (const QString &when : whenTexts.at(i)) {
            auto known = words->whenRows.constFind(when);
            if (known == words->whenRows.constEnd()) {
                // Retyped words pile up over a long show; the rows are searched again then.
                if (words->whenRows.size() >= maximumKeptWhenTexts)
                    words->whenRows.clear();
                known = words->whenRows.insert(when, longestRunRow(when, coded));
            }
            found = *known;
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

    Alignment alignment;
    alignment.rows = script.rows;
    alignment.start = start;
    alignment.cueTexts.reserve(cues.size());
    alignment.alignTexts.reserve(cues.size());
    for (const IndexedCue &cue : cues) {
        alignment.cueTexts.append(cueText(cue.second));
        alignment.alignTexts.append(alignment.cueTexts.last() + QLatin1Char(' ')
                                    + extraTexts.value(cue.first));
    }

    if (const std::optional<QList<qsizetype>> kept = keptAlignment(alignment)) {
        alignment.positions = *kept;
    } else {
        QStringList rowTexts;
        rowTexts.reserve(script.rows.size() - start);
        for (qsizetype i = start; i < script.rows.size(); ++i)
            rowTexts.append(script.rows.at(i).fullText());
        QList<qsizetype> positions = alignByWords(alignment.alignTexts, rowTexts);
        for (qsizetype &position : positions)
            position += start;
        alignment.positions = anchorWhenWords(positions, cues, script);
        keepAlignment(alignment);
    }
    for (qsizetype i = 0; i < alignment.positions.size() && i < cues.size(); ++i) {
        const qsizetype position = std::clamp(alignment.positions.at(i), start, lastRow);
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
    for (const QString &text : rowWordsOf(script.rows)->documentTexts)
        if (text.size() > longTextCharacters && graphemeCount(text) > longTextCharacters)
            longTexts.insert(text);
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
        for (const QString &text : rowWordsOf(other.rows)->documentTexts)
            if (longTexts.contains(text) && ++shared == sharedRowsForOneDocument)
                break;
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
