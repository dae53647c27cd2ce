/*
 * Splits the text at colons and folds the parts from left to right, giving up at the first one
 * that is not an integer.
 */
#include "editing/DurationText.h"

#include <QList>
#include <QStringView>

namespace {

bool isBlank(QChar c)
{
    // Line breaks are not blank here, so a part containing one is refused.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// A decimal integer with at most one leading sign, ASCII digits only.
std::optional<qint64> parsePart(QStringView part)
{
    qsizetype begin = 0;
    qsizetype end = part.size();
    while (begin < end && isBlank(part.at(begin)))
        ++begin;
    while (end > begin && isBlank(part.at(end - 1)))
        --end;
    part = part.sliced(begin, end - begin);
    qsizetype digits = 0;
    if (!part.isEmpty() && (part.front() == u'+' || part.front() == u'-'))
        digits = 1;
    // Nothing is left after the optional sign. A part of spaces alone ends here and fails the
    // whole text, unlike an empty part, which the split drops.
    if (digits == part.size())
        return std::nullopt;
    for (qsizetype i = digits; i < part.size(); ++i) {
        if (part.at(i) < u'0' || part.at(i) > u'9')
            return std::nullopt;
    }
    bool ok = false;
    // Reports failure for digits beyond 64 bits.
    const qint64 value = part.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<qint64> parseDurationText(const QString &text)
{
    const QList<QStringView> parts = QStringView(text).split(u':', Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.size() > 3)
        return std::nullopt;
    // For "1:02:03" the total runs 1, 62, 3723.
    qint64 total = 0;
    for (const QStringView part : parts) {
        const std::optional<qint64> value = parsePart(part);
        if (!value)
            return std::nullopt;
        // Each earlier part counts sixty of the next one.
        if (__builtin_mul_overflow(total, qint64(60), &total)
            || __builtin_add_overflow(total, *value, &total))
            return std::nullopt;
    }
    return total;
}
