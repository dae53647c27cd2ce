/*
 * Matches cues to CDD rows in two passes. The first reads a slides-ahead count from each cue, then
 * aligns the texts of all cues with those of the rows that are not sections. The second moves each
 * counted cue to a slide row found by counting back from the next ordinary cue's row. Rows are
 * handled as indices into the filtered list until the end, where they become item ids. Nothing is
 * kept between calls except the compiled pattern.
 */
#include "showview/content/CueRowMatcher.h"

#include "platform/RegularExpression.h"
#include "showview/content/WordAlignment.h"

#include <algorithm>
#include <cstdio>

namespace {

// The alignment keeps a back-pointer per cue and row; past this many the table would take
// gigabytes and the main thread tens of seconds.
constexpr qint64 maxAlignmentCells = 16'000'000;

QString cueText(const Cue &cue)
{
    QStringList parts = cue.values;
    parts.append(cue.timerValue);
    return parts.join(QLatin1Char(' '));
}

const Result<QRegularExpression, RegularExpressionError> &slidesAheadRegex()
{
    // Compiled once, on the first call. The final \b keeps "3 slides tomorrow" from matching on
    // its "to".
    static const auto regex = makeRegularExpression(
        QStringLiteral("(\\d+)\\s+slides?\\s+(?:to|til|till|until|before)\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return regex;
}

} // namespace

QString cueMatchText(const CDDItem &item)
{
    QStringList parts {item.title,     item.detail,    item.speaker,
                       item.slideText, item.listenFor, item.screen};
    for (const CDDNote &note : item.notes)
        parts.append(note.text);
    return parts.join(QLatin1Char(' '));
}

// A counted cue keeps its place in the list with an empty text, so that positions still agree with
// the cues while its words, which name a later moment, do not pull it to a row. Cues beyond the
// end of counts are treated as ordinary.
QStringList cueMatchTexts(const QList<Cue> &cues, const QList<std::optional<qint64>> &counts)
{
    QStringList texts;
    texts.reserve(cues.size());
    for (qsizetype k = 0; k < cues.size(); ++k) {
        const bool hasCount = k < counts.size() && counts.at(k).has_value();
        texts.append(hasCount ? QString() : cueText(cues.at(k)));
    }
    return texts;
}

std::optional<qint64> slidesAheadCount(const Cue &cue)
{
    const auto &regex = slidesAheadRegex();
    if (!regex)
        return std::nullopt;
    const QRegularExpressionMatch match = regex->match(cueText(cue));
    if (!match.hasMatch())
        return std::nullopt;
    // Digits of other scripts, or a number too large for 64 bits, give no count.
    bool ok = false;
    const qint64 count = match.capturedView(1).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return count;
}

QMap<int, qint64> matchCuesToRows(const QList<Cue> &cues, const QList<CDDItem> &items)
{
    const qint64 rowCount = std::count_if(items.cbegin(), items.cend(), [](const CDDItem &item) {
        return item.kind != CDDItem::Kind::section;
    });
    // Checked before any text is built. Exactly 16 million cells, such as 4000 cues by 4000 rows,
    // still go through.
    if (qint64(cues.size()) * rowCount > maxAlignmentCells) {
        const QString line
            = QStringLiteral("CDD matching skipped: %1 cues \u00D7 %2 rows is too large to align")
                  .arg(cues.size())
                  .arg(rowCount);
        std::fprintf(stdout, "%s\n", line.toUtf8().constData());
        std::fflush(stdout);
        return {};
    }
    QList<CDDItem> rows;
    rows.reserve(rowCount);
    for (const CDDItem &item : items)
        if (item.kind != CDDItem::Kind::section)
            rows.append(item);

    QList<std::optional<qint64>> counts;
    counts.reserve(cues.size());
    for (const Cue &cue : cues)
        counts.append(slidesAheadCount(cue));

    QStringList rowTexts;
    rowTexts.reserve(rows.size());
    for (const CDDItem &row : rows)
        rowTexts.append(cueMatchText(row));
    const QList<qsizetype> aligned = alignByWords(cueMatchTexts(cues, counts), rowTexts);
    // Everything below indexes aligned by cue position, so it must hold one entry per cue.
    if (aligned.size() != cues.size())
        return {};

    QList<qsizetype> slideRows;
    for (qsizetype j = 0; j < rows.size(); ++j)
        if (rows.at(j).kind == CDDItem::Kind::slide)
            slideRows.append(j);

    // The nearest ordinary cue after and before each cue (-1 for none). Only ordinary cues'
    // rows are read below, so the order in which counted cues are placed does not matter.
    const qsizetype cueCount = cues.size();
    // Each pass inherits its neighbour's answer across runs of counted cues. With cues 0 and 3
    // ordinary and 1 and 2 counted, both counted cues get 3 as next and 0 as previous.
    QList<qsizetype> nextOrdinary(cueCount, -1);
    QList<qsizetype> previousOrdinary(cueCount, -1);
    for (qsizetype k = cueCount - 2; k >= 0; --k)
        nextOrdinary[k] = counts.at(k + 1) ? nextOrdinary.at(k + 1) : k + 1;
    for (qsizetype k = 1; k < cueCount; ++k)
        previousOrdinary[k] = counts.at(k - 1) ? previousOrdinary.at(k - 1) : k - 1;

    QList<qsizetype> placed = aligned;
    // A counted cue with no ordinary cue after it has nothing to count back from and keeps its
    // aligned row.
    for (qsizetype c = 0; c < cueCount; ++c) {
        if (!counts.at(c) || nextOrdinary.at(c) < 0)
            continue;
        const qint64 n = *counts.at(c);
        const qsizetype target = aligned.at(nextOrdinary.at(c));
        // Slide rows above the next ordinary cue's row.
        const qsizetype before
            = std::lower_bound(slideRows.cbegin(), slideRows.cend(), target) - slideRows.cbegin();
        // With slide rows 1, 2, 4 and 5 and target 5, three slide rows lie above: a count of 1
        // gives row 4, and 2 gives row 2. A count of 5 reaches past the top and takes the first
        // slide row, row 1.
        qsizetype candidate;
        if (n == 0)
            candidate = target;
        else if (qint64(before) >= n)
            candidate = slideRows.at(before - qsizetype(n));
        else
            candidate = slideRows.isEmpty() ? target : slideRows.first();
        // Counting back must not carry the cue above the ordinary cue before it.
        if (previousOrdinary.at(c) >= 0)
            candidate = std::max(candidate, aligned.at(previousOrdinary.at(c)));
        // The target is the upper bound too: when no slide row lies above it, the first slide row
        // may be further down.
        placed[c] = std::min(candidate, target);
    }

    QMap<int, qint64> result;
    for (qsizetype k = 0; k < cueCount; ++k)
        result.insert(int(k), rows.at(placed.at(k)).id);
    return result;
}
