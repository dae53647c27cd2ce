/*
 * Cuts texts into words and reduces words to a form that compares equal despite punctuation. The
 * single-word step keeps case, so its list form lower-cases each word first. One shared pattern
 * finds brackets both here and where a bracket's text is replaced, so the two agree on what a
 * bracket is.
 */
#include "showview/content/ScriptText.h"

#include "platform/RegularExpression.h"
#include "platform/TextGraphemes.h"
#include "showview/content/TextTrimming.h"
#include "stacks/JumpGroups.h"

const QRegularExpression &bracketPattern()
{
    // The closing bracket may be missing: a [when] text typed without it still counts.
    static const QRegularExpression pattern
        = makeRegularExpression(QStringLiteral("\\[([^\\]]*)\\]?")).value();
    return pattern;
}

QStringList splitWords(const QString &text)
{
    return splitOnWhitespace(text);
}

QString normalizedWord(const QString &word)
{
    // Most words are plain letters and digits already: they are kept as they are, unshared.
    bool plain = true;
    for (const QChar c : word) {
        const char16_t u = c.unicode();
        if (!((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z'))) {
            plain = false;
            break;
        }
    }
    if (plain)
        return word;
    QString kept;
    kept.reserve(word.size());
    const qsizetype size = word.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar unit = word.at(i);
        // A character outside the 16-bit range takes two units: they are judged as one code point
        // and kept or dropped together.
        if (unit.isHighSurrogate() && i + 1 < size && word.at(i + 1).isLowSurrogate()) {
            if (isAlphanumeric(QChar::surrogateToUcs4(unit, word.at(i + 1)))) {
                kept.append(unit);
                kept.append(word.at(i + 1));
            }
            ++i;
        } else if (isAlphanumeric(unit.unicode())) {
            kept.append(unit);
        }
    }
    return kept;
}

// An inner "[" is plain content: "[a [b] c]" gives "a [b".
QStringList bracketedWords(const QString &text)
{
    QStringList words;
    if (!text.contains(QLatin1Char('[')))
        return words;
    QRegularExpressionMatchIterator matches = bracketPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QString inner = TextTrimming::trimmedSpaces(matches.next().captured(1));
        if (!inner.isEmpty())
            words.append(inner);
    }
    return words;
}

QStringList normalizedWords(const QStringList &words)
{
    // The words "Wait", "-" and "Go!" give "wait", an empty entry and "go".
    QStringList normalized;
    normalized.reserve(words.size());
    for (const QString &word : words)
        normalized.append(normalizedWord(word.toLower()));
    return normalized;
}
