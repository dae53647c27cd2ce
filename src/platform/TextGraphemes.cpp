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
