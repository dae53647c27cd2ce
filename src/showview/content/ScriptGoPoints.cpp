/*
 * Finds where a cue's [when] words are spoken in a script and carries those words along when a row
 * is retyped. The search compares normalised words, but a match reports positions among the full
 * words of the text and of the row. The rewrite takes such positions with the row's words from
 * before and after the retyping. Everything works on values and shares no state.
 */
#include "showview/content/ScriptGoPoints.h"

#include "showview/content/ScriptText.h"
#include "showview/content/TextTrimming.h"

#include <QRegularExpression>
#include <algorithm>
#include <vector>

namespace ScriptFollow {

namespace {

// A retyped run may grow by this many words and still be the same moment.
constexpr qsizetype maxRunGrowth = 8;

// Question and exclamation marks do not count, so the rewrite leaves them at the end of its
// result.
bool isClosingPunctuation(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char(';')
        || c == QLatin1Char(':');
}

} // namespace

std::optional<GoPointMatch> findGoPoint(const QString &whenText, const DemoScript &script,
                                        qint64 rowID, qsizetype window)
{
    struct Pair
    {
        qsizetype index;
        QString word;
    };
    // Words of pure punctuation are left out, so each pair keeps its index in the full word list:
    // "open - the door" gives the indexes 0, 2 and 3, and a run over all three reports the text
    // range 0 to 4 while covering three row words.
    std::vector<Pair> pairs;
    const QStringList textWords = splitWords(whenText);
    for (qsizetype i = 0; i < textWords.size(); ++i) {
        QString normalized = normalizedWord(textWords.at(i).toLower());
        if (!normalized.isEmpty())
            pairs.push_back({i, std::move(normalized)});
    }
    if (pairs.size() < 2)
        return std::nullopt;
    const qsizetype needed = pairs.size() == 2 ? 2 : 3;

    qsizetype expected = -1;
    for (qsizetype i = 0; i < script.rows.size(); ++i) {
        if (script.rows.at(i).id == rowID) {
            expected = i;
            break;
        }
    }
    if (expected < 0)
        return std::nullopt;
    // A negative window counts as 0, which leaves just the row itself.
    const qsizetype first = std::max<qsizetype>(expected - std::max<qsizetype>(window, 0), 0);
    const qsizetype last
        = std::min<qsizetype>(expected + std::max<qsizetype>(window, 0), script.rows.size() - 1);

    std::optional<GoPointMatch> best;
    qsizetype bestLength = 0;
    qsizetype bestDistance = 0;
    std::vector<qsizetype> previous;
    std::vector<qsizetype> current;
    for (qsizetype position = first; position <= last; ++position) {
        const ScriptRow &row = script.rows.at(position);
        // Row words that normalise to nothing stay as empty entries, so j is a real spoken-word
        // index; no pair is empty, so such an entry ends a run.
        const QStringList words = normalizedWords(row.spokenWords());
        if (words.size() < needed)
            continue;
        const qsizetype distance = std::abs(position - expected);
        previous.assign(size_t(words.size()) + 1, 0);
        current.assign(size_t(words.size()) + 1, 0);
        for (size_t p = 0; p < pairs.size(); ++p) {
            for (qsizetype j = 0; j < words.size(); ++j) {
                // previous[j] is the length of the run ending one word earlier on both sides, so a
                // match extends it by one. For "then we open the door" against "now we open the
                // window" the run reaches 3 at p = 3 and j = 3, giving the range 1 to 4 on both
                // sides.
                const qsizetype run = pairs[p].word == words.at(j) ? previous[size_t(j)] + 1 : 0;
                current[size_t(j) + 1] = run;
                if (run < needed)
                    continue;
                const bool better
                    = !best || run > bestLength || (run == bestLength && distance < bestDistance);
                if (!better)
                    continue;
                best = GoPointMatch {pairs[p + 1 - size_t(run)].index, pairs[p].index + 1, row.id,
                                     j + 1 - run, j + 1};
                bestLength = run;
                bestDistance = distance;
            }
            // No clearing is needed: the next pass overwrites each entry but the first, which
            // stays 0 in both.
            std::swap(previous, current);
        }
    }
    return best;
}

std::optional<QString> rewriteWhenWords(const QString &whenText, qsizetype textStart,
                                        qsizetype textEnd, qsizetype wordStart, qsizetype wordEnd,
                                        const QStringList &oldWords, const QStringList &newWords)
{
    if (wordStart == wordEnd || wordStart < 0 || wordStart > wordEnd || wordEnd > oldWords.size()
        || textStart < 0 || textStart > textEnd)
        return std::nullopt;

    // Longest common subsequence, table filled from the ends.
    const qsizetype n = oldWords.size();
    const qsizetype m = newWords.size();
    const size_t width = size_t(m) + 1;
    std::vector<qint32> table((size_t(n) + 1) * width, 0);
    const auto at = [&](qsizetype i, qsizetype j) -> qint32 & {
        return table[size_t(i) * width + size_t(j)];
    };
    for (qsizetype i = n - 1; i >= 0; --i)
        for (qsizetype j = m - 1; j >= 0; --j)
            at(i, j) = oldWords.at(i) == newWords.at(j) ? at(i + 1, j + 1) + 1
                                                        : std::max(at(i + 1, j), at(i, j + 1));
    // For each old word, the position of the new word it is kept as, or -1; the positions rise.
    // Words are compared exactly, so a change of case counts as a change.
    std::vector<qsizetype> paired(size_t(n), -1);
    for (qsizetype i = 0, j = 0; i < n && j < m;) {
        if (oldWords.at(i) == newWords.at(j)) {
            paired[size_t(i)] = j;
            ++i;
            ++j;
        } else if (at(i, j + 1) > at(i + 1, j)) {
            ++j;
        } else {
            ++i;
        }
    }

    // A lost first word gives way to whatever follows the nearest kept word before it. With old
    // "now we open the door", run 1 to 4, and new "now you open the door", "we" is lost and "now"
    // stays at 0, so the new run is 1 to 4: "you open the".
    qsizetype newStart = 0;
    if (paired[size_t(wordStart)] >= 0) {
        newStart = paired[size_t(wordStart)];
    } else {
        for (qsizetype k = wordStart - 1; k >= 0; --k) {
            if (paired[size_t(k)] >= 0) {
                newStart = paired[size_t(k)] + 1;
                break;
            }
        }
    }
    // The end mirrors this: a lost last word stretches the run up to the next kept word, or to the
    // end of the row.
    qsizetype newEnd = m;
    if (paired[size_t(wordEnd - 1)] >= 0) {
        newEnd = paired[size_t(wordEnd - 1)] + 1;
    } else {
        for (qsizetype k = wordEnd; k < n; ++k) {
            if (paired[size_t(k)] >= 0) {
                newEnd = paired[size_t(k)];
                break;
            }
        }
    }
    // An empty range means the run was deleted. The limit stops a run with lost neighbours from
    // swallowing much of the row: 3 words may become at most 11.
    if (newStart >= newEnd || newEnd - newStart > wordEnd - wordStart + maxRunGrowth)
        return std::nullopt;
    const QStringList newRun = newWords.mid(newStart, newEnd - newStart);
    if (newRun == oldWords.mid(wordStart, wordEnd - wordStart))
        return std::nullopt;

    const QStringList textWords = splitWords(whenText);
    if (textWords.size() < textEnd)
        return std::nullopt;
    QStringList words = textWords.mid(0, textStart);
    words.append(newRun);
    words.append(textWords.mid(textEnd));
    QString result = words.join(QLatin1Char(' '));
    // Punctuation the presenter's sentence ends with belongs in the brackets only when the
    // [when] text had it too.
    if (whenText.isEmpty() || !isClosingPunctuation(whenText.back())) {
        while (!result.isEmpty() && isClosingPunctuation(result.back()))
            result.chop(1);
    }
    // Dropping the punctuation can bring the old text back, as when the row only gained a full
    // stop.
    if (result == whenText)
        return std::nullopt;
    return result;
}

} // namespace ScriptFollow

QString replaceBracketedWords(qsizetype number, const QString &text, const QString &replacement)
{
    if (number < 0)
        return text;
    qsizetype counted = 0;
    QRegularExpressionMatchIterator matches = bracketPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // Blank brackets are passed over without counting, as in bracketedWords, so the numbers
        // agree: in "[ ] Go [now]" number 0 is "now".
        if (TextTrimming::trimmedSpaces(match.captured(1)).isEmpty())
            continue;
        if (counted++ == number) {
            QString replaced = text;
            replaced.replace(match.capturedStart(1), match.capturedLength(1), replacement);
            return replaced;
        }
    }
    return text;
}
