/*
 * Turns a date into text by walking the pattern once from left to right. format() handles quoted
 * text and plain characters itself and gathers each run of one repeated letter, which field()
 * turns into a value; the length of the run selects the form.
 */
#include "timers/DatePatternFormatter.h"

#include <utility>

namespace {

QString padded(int value, int width)
{
    // The width is a minimum: 7 at width 2 gives "07", but 12 at width 1 stays "12".
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

bool isPatternLetter(QChar c)
{
    // ASCII letters only, so accented and other letters in a pattern are copied as they are.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

DatePatternFormatter::DatePatternFormatter(QString pattern, QLocale locale)
    : m_pattern(std::move(pattern)), m_locale(std::move(locale))
{ }

QString DatePatternFormatter::format(const QDateTime &dateTime) const
{
    const QDateTime local = dateTime.toLocalTime();
    QString out;
    qsizetype i = 0;
    const qsizetype n = m_pattern.size();
    while (i < n) {
        const QChar c = m_pattern[i];
        if (c == u'\'') {
            if (i + 1 < n && m_pattern[i + 1] == u'\'') {
                out += u'\'';
                i += 2;
                continue;
            }
            ++i;
            // Copies up to the closing quote, with a doubled quote standing for one. For "h
            // 'o''clock'" at three this yields "3 o'clock". A quote that is not closed makes the
            // rest of the pattern literal.
            while (i < n) {
                if (m_pattern[i] == u'\'') {
                    if (i + 1 < n && m_pattern[i + 1] == u'\'') {
                        out += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                out += m_pattern[i++];
            }
            continue;
        }
        if (!isPatternLetter(c)) {
            out += c;
            ++i;
            continue;
        }
        int count = 0;
        while (i < n && m_pattern[i] == c) {
            ++count;
            ++i;
        }
        out += field(c, count, local);
    }
    return out;
}

QString DatePatternFormatter::field(QChar letter, int count, const QDateTime &local) const
{
    const QDate date = local.date();
    const QTime time = local.time();
    switch (letter.unicode()) {
    case 'y':
        // For 2025, "yy" gives 25 and "y" or "yyyy" gives 2025.
        return count == 2 ? padded(date.year() % 100, 2) : padded(date.year(), qMax(count, 1));
    case 'M':
        if (count >= 4)
            return m_locale.monthName(date.month(), QLocale::LongFormat);
        if (count == 3)
            return m_locale.monthName(date.month(), QLocale::ShortFormat);
        return padded(date.month(), count);
    case 'd':
        return padded(date.day(), count);
    case 'E':
        return m_locale.dayName(date.dayOfWeek(),
                                count >= 4 ? QLocale::LongFormat : QLocale::ShortFormat);
    case 'h': {
        // Hours 0 and 12 both leave 0 and are shown as 12; 13 becomes 1.
        const int hour = time.hour() % 12;
        return padded(hour == 0 ? 12 : hour, count);
    }
    case 'H':
        return padded(time.hour(), count);
    case 'm':
        return padded(time.minute(), count);
    case 's':
        return padded(time.second(), count);
    case 'a': {
        const bool pm = time.hour() >= 12;
        const QString text = pm ? m_locale.pmText() : m_locale.amText();
        // Some locales may have no AM/PM text, so the English words stand in and the field is not
        // blank.
        if (!text.isEmpty())
            return text;
        return pm ? QStringLiteral("PM") : QStringLiteral("AM");
    }
    default:
        // An unsupported letter comes out as often as it was written.
        return QString(count, letter);
    }
}
