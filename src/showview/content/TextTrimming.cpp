/*
 * Trims and splits text by two character classes, horizontal space and line ends. Both public
 * trimming depths share one view-based scan and differ only in the predicate they pass. Line
 * splitting is narrower than trimming: it breaks at LF and CR alone.
 */
#include "showview/content/TextTrimming.h"

namespace TextTrimming {

namespace {

// For text that is all trimmed, the first loop reaches the end and the second stops at once,
// giving an empty view. The view is valid only as long as the text it points into.
template<typename Predicate> QStringView trimmedViewBy(QStringView text, Predicate trims)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && trims(text.at(first)))
        ++first;
    while (last > first && trims(text.at(last - 1)))
        --last;
    return text.sliced(first, last - first);
}

template<typename Predicate> QString trimmedBy(const QString &text, Predicate trims)
{
    const QStringView trimmed = trimmedViewBy(QStringView(text), trims);
    // An untrimmed text keeps sharing its storage.
    return trimmed.size() == text.size() ? text : trimmed.toString();
}

bool isSpaceOrLineEnd(QChar c)
{
    return isHorizontalSpace(c) || isLineEnd(c);
}

} // namespace

bool isHorizontalSpace(QChar c)
{
    // Tab is tested by itself because Unicode classes it as a control character. The no-break
    // space counts as a space separator.
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

bool isLineEnd(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

QString trimmedSpaces(const QString &text)
{
    return trimmedBy(text, isHorizontalSpace);
}

QString trimmedSpacesAndLineEnds(const QString &text)
{
    return trimmedBy(text, isSpaceOrLineEnd);
}

QStringView trimmedSpacesAndLineEnds(QStringView text)
{
    return trimmedViewBy(text, isSpaceOrLineEnd);
}

QStringList lines(const QString &text)
{
    QStringList result;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        result.append(text.mid(start, i - start));
        // CRLF is one break: "a\r\nb" gives "a" and "b", with no empty line between.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // The rest is appended even when empty, so "a\n" gives two lines and an empty text gives one.
    result.append(text.mid(start));
    return result;
}

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

QString lineBreaksAsSpaces(const QString &text)
{
    if (!hasLineBreak(text))
        return text;
    return lines(text).join(QLatin1Char(' '));
}

} // namespace TextTrimming
