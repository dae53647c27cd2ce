#include "platform/TextGraphemes.h"

#include <QTextBoundaryFinder>

qsizetype graphemeCount(const QString &text)
{
    // Below U+0300 every code unit is a cluster of its own, except CR LF, which is one; most
    // texts are counted without the boundary finder.
    bool simple = true;
    for (qsizetype i = 0; simple && i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        simple = u < 0x0300 && !(u == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n');
    }
    if (simple)
        return text.size();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

bool isAlphanumeric(char32_t c)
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
