/*
 * Answers measurement requests from hash tables and asks the wrapped measurer only for what is not
 * yet held. Each kind of result has its own table, so equal keys for a text's width and its widest
 * word do not clash. Each lookup that misses first calls bound, then measures and inserts. The
 * wrapped measurer is held by reference and must outlive the cache.
 */
#include "printing/PrintMeasurementCache.h"

#include "stacks/JumpGroups.h"

#include <cmath>

namespace {

// The limit applies to each table separately, not to their sum.
constexpr qsizetype maximumEntries = 250000;

} // namespace

// Hashes the same four fields that equality compares, so equal keys get equal hashes.
size_t qHash(const PrintMeasurementCache::Key &key, size_t seed)
{
    return qHashMulti(seed, key.text, key.fontSize, key.width, key.font);
}

PrintMeasurementCache::PrintMeasurementCache(const PrintTextMeasurer &measurer)
    : m_measurer(measurer)
{ }

double PrintMeasurementCache::lineHeight(PrintFont font, double fontSize) const
{
    return m_measurer.lineHeight(font, fontSize);
}

double PrintMeasurementCache::leading(PrintFont font, double fontSize) const
{
    return m_measurer.leading(font, fontSize);
}

double PrintMeasurementCache::textWidth(PrintFont font, double fontSize, const QString &text) const
{
    const Key key {text, fontSize, 0, int(font)};
    const auto found = m_widths.constFind(key);
    if (found != m_widths.constEnd())
        return *found;
    // Making room must come before the insertion, or the new entry could be dropped at once.
    bound();
    const double width = m_measurer.textWidth(font, fontSize, text);
    m_widths.insert(key, width);
    return width;
}

double PrintMeasurementCache::wrappedTextHeight(PrintFont font, double fontSize,
                                                const QString &text, double width) const
{
    const Key key {text, fontSize, width, int(font)};
    const auto found = m_wrapped.constFind(key);
    if (found != m_wrapped.constEnd())
        return *found;
    bound();
    // A text of one line that fits is one line high: its width is known already.
    const double height = !printHoldsLineBreak(text) && textWidth(font, fontSize, text) <= width
        ? lineHeight(font, fontSize) + leading(font, fontSize)
        : m_measurer.wrappedTextHeight(font, fontSize, text, width);
    m_wrapped.insert(key, height);
    return height;
}

QList<double> PrintMeasurementCache::wrappedLineHeights(PrintFont font, double fontSize,
                                                        const QString &text, double width) const
{
    const Key key {text, fontSize, width, int(font)};
    const auto found = m_lines.constFind(key);
    if (found != m_lines.constEnd())
        return *found;
    bound();
    const QList<double> lines = m_measurer.wrappedLineHeights(font, fontSize, text, width);
    m_lines.insert(key, lines);
    return lines;
}

double PrintMeasurementCache::widestWord(PrintFont font, double fontSize, const QString &text) const
{
    const Key key {text, fontSize, 0, int(font)};
    const auto found = m_words.constFind(key);
    if (found != m_words.constEnd())
        return *found;
    bound();
    double widest = 0;
    for (const QString &word : splitOnWhitespace(text))
        widest = std::max(widest, std::ceil(textWidth(font, fontSize, word)));
    m_words.insert(key, widest);
    return widest;
}

qsizetype PrintMeasurementCache::size() const
{
    return m_widths.size() + m_wrapped.size() + m_words.size() + m_lines.size();
}

void PrintMeasurementCache::bound() const
{
    // One full table empties all four; later requests measure again and give the same results.
    if (m_widths.size() < maximumEntries && m_wrapped.size() < maximumEntries
        && m_words.size() < maximumEntries && m_lines.size() < maximumEntries)
        return;
    m_widths.clear();
    m_wrapped.clear();
    m_words.clear();
    m_lines.clear();
}
