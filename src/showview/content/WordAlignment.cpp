#include "showview/content/WordAlignment.h"

#include "platform/TextGraphemes.h"

#include <QHash>
#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr qsizetype minWordCharacters = 3;
// Scores are sums of fractions; sums that are equal in exact arithmetic can differ in the last
// bits of a double, and such a difference must not decide a row.
constexpr double scoreTolerance = 1e-9;

bool isWordCharacter(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
        return true;
    default:
        return false;
    }
}

// A run of ASCII digits that fits a signed 64-bit integer; longer runs are words.
bool isWholeNumber(const QString &word)
{
    for (const QChar c : word)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    bool ok = false;
    word.toLongLong(&ok);
    return ok;
}

void keepWord(QSet<QString> &words, QString &&word)
{
    if (word.size() < minWordCharacters || graphemeCount(word) < minWordCharacters)
        return;
    if (stopWords().contains(word) || isWholeNumber(word))
        return;
    words.insert(std::move(word));
}

// The words of a text in a fixed order, so that sums over them do not depend on hash order.
QStringList sortedWords(const QString &text)
{
    QStringList words = wordSet(text).values();
    words.sort();
    return words;
}

} // namespace

const QSet<QString> &stopWords()
{
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char *word :
             {"the",    "and",   "for",    "with",   "from",  "into", "this",    "that",
              "then",   "after", "before", "on",     "off",   "cue",  "cues",    "slide",
              "slides", "video", "videos", "preset", "music", "fade", "patch",   "camera",
              "cam",    "shot",  "full",   "screen", "show",  "walk", "standby", "next",
              "go",     "start", "end",    "mic",    "hot"})
            set.insert(QString::fromLatin1(word));
        return set;
    }();
    return words;
}

QSet<QString> wordSet(const QString &text)
{
    QSet<QString> words;
    const QString lowered = text.toLower();
    const qsizetype size = lowered.size();
    qsizetype start = -1; // start of the current run of word characters
    for (qsizetype i = 0; i <= size; ++i) {
        bool wordCharacter = false;
        qsizetype width = 1;
        if (i < size) {
            char32_t c = lowered.at(i).unicode();
            if (lowered.at(i).isHighSurrogate() && i + 1 < size
                && lowered.at(i + 1).isLowSurrogate()) {
                c = QChar::surrogateToUcs4(lowered.at(i), lowered.at(i + 1));
                width = 2;
            }
            wordCharacter = isWordCharacter(c);
        }
        if (wordCharacter) {
            if (start < 0)
                start = i;
        } else if (start >= 0) {
            keepWord(words, lowered.mid(start, i - start));
            start = -1;
        }
        i += width - 1;
    }
    return words;
}

QList<qsizetype> alignByWords(const QStringList &texts, const QStringList &rowTexts)
{
    const qsizetype n = texts.size();
    const qsizetype m = rowTexts.size();
    if (n == 0 || m == 0)
        return {};

    // Rows holding each word, ascending; df(w) is the length of its list.
    QHash<QString, std::vector<qsizetype>> rowsOfWord;
    for (qsizetype j = 0; j < m; ++j)
        for (const QString &word : wordSet(rowTexts.at(j)))
            rowsOfWord[word].push_back(j);

    std::vector<double> score(m);
    std::vector<double> previous(m);
    std::vector<double> current(m);
    // Back-pointers as 32-bit positions: a CDD has far fewer rows, and the table is n × m.
    std::vector<qint32> back(size_t(n) * size_t(m));

    const auto scoreText = [&](qsizetype i) {
        std::fill(score.begin(), score.end(), 0.0);
        for (const QString &word : sortedWords(texts.at(i))) {
            const auto it = rowsOfWord.constFind(word);
            if (it == rowsOfWord.constEnd())
                continue;
            const double weight = 1.0 / double(it->size());
            for (const qsizetype j : *it)
                score[j] += weight;
        }
    };

    scoreText(0);
    previous = score;
    for (qsizetype i = 1; i < n; ++i) {
        scoreText(i);
        double best = -std::numeric_limits<double>::infinity();
        qsizetype bestAt = 0;
        qint32 *backRow = back.data() + size_t(i) * size_t(m);
        for (qsizetype j = 0; j < m; ++j) {
            if (previous[j] > best + scoreTolerance) {
                best = previous[j];
                bestAt = j;
            }
            current[j] = score[j] + best;
            backRow[j] = qint32(bestAt);
        }
        std::swap(previous, current);
    }

    QList<qsizetype> rows(n);
    qsizetype last = 0;
    for (qsizetype j = 1; j < m; ++j)
        if (previous[j] > previous[last] + scoreTolerance)
            last = j;
    rows[n - 1] = last;
    for (qsizetype i = n - 1; i >= 1; --i)
        rows[i - 1] = back[size_t(i) * size_t(m) + size_t(rows[i])];
    return rows;
}
