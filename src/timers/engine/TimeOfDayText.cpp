/*
 * Turns time-of-day texts into numbers, local moments and display texts, and back again. Parsing
 * goes from timeTextNumbers to secondsFromTimeString, which sets the ranges; localDateTimeAt then
 * places seconds on a calendar day, and timeUntilText joins these steps to word the wait. The
 * functions keep no state between calls.
 */
#include "timers/engine/TimeOfDayText.h"

#include <QLocale>
#include <QTime>

namespace {

constexpr qint64 secondsPerDay = 86400;

// Rounds down where C++ division cuts toward zero, so seconds before midnight land on the previous
// day: -60 / 86400 gives 0 with remainder -60, the signs differ, and q becomes -1.
qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// The locale's long time format without its time-zone part: hours, minutes and seconds.
QString timeFormatWithoutZone(const QLocale &locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        // Quotes enclose literal text, whose letters must stay. The quote marks are copied too,
        // because QLocale needs them when it formats with the result.
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't')
            continue;
        result += c;
    }
    return result.trimmed();
}

} // namespace

bool isWholeDecimal(QStringView piece)
{
    qsizetype start = 0;
    if (piece.startsWith(u'+') || piece.startsWith(u'-'))
        start = 1;
    // An empty piece or a lone sign has no digits and is refused.
    if (start == piece.size())
        return false;
    for (qsizetype i = start; i < piece.size(); ++i) {
        if (piece[i] < u'0' || piece[i] > u'9')
            return false;
    }
    return true;
}

QList<qint64> timeTextNumbers(QStringView text)
{
    QList<qint64> numbers;
    for (QStringView piece : text.split(u':', Qt::SkipEmptyParts)) {
        if (!isWholeDecimal(piece))
            continue;
        // The digit test sets no length limit, so a number beyond 64 bits fails here and is
        // dropped like an unreadable piece.
        bool ok = false;
        const qint64 value = piece.toLongLong(&ok, 10);
        if (ok)
            numbers.append(value);
    }
    return numbers;
}

namespace {

// Longer than any change of the clocks, so that looking this far either side spans one.
constexpr qint64 clockChangeSpan = 3 * 3600;

bool showsTheSameClockTime(const QDateTime &a, const QDateTime &b)
{
    return a.date() == b.date() && a.time() == b.time();
}

} // namespace

QDateTime localDateTimeAt(QDate day, qint64 secondsOfDay)
{
    if (!day.isValid())
        return {};
    const QDate date = day.addDays(floorDiv(secondsOfDay, secondsPerDay));
    if (!date.isValid())
        return {};
    // Always 0 to 86399, so the milliseconds fit an int: -60 becomes -60 + 86400 = 86340, or
    // 23:59:00 on the day before.
    const qint64 clockSeconds
        = secondsOfDay - floorDiv(secondsOfDay, secondsPerDay) * secondsPerDay;
    QDateTime result(date, QTime::fromMSecsSinceStartOfDay(int(clockSeconds * 1000)),
                     Qt::LocalTime);
    if (!result.isValid()) {
        // The clock time falls in the hour skipped by a change to summer time: counting from the
        // day's start moves it past the skip, as a wall clock would read it.
        result = date.startOfDay(Qt::LocalTime).addSecs(clockSeconds);
        return result;
    }
    // The toolkit may take the second of two clock times the clocks going back repeat.
    const int backBy = result.addSecs(-clockChangeSpan).offsetFromUtc() - result.offsetFromUtc();
    // Positive when the clocks went back within the span before result. If 03:00 became 02:00, a
    // second 02:30 gives 3600 and the moment an hour earlier also shows 02:30, so it is taken;
    // 04:30 gives 3600 too, but an hour earlier shows 03:30, so it stays.
    if (backBy > 0) {
        const QDateTime first = result.addSecs(-backBy);
        if (showsTheSameClockTime(first, result))
            result = first;
    }
    return result;
}

std::optional<QDateTime> repeatedLocalDateTime(const QDateTime &first)
{
    const QDateTime local = first.toLocalTime();
    // Looks forward where localDateTimeAt looks back, so it finds a repeat only when given the
    // first occurrence; from the second, the offset no longer drops.
    const int backBy = local.offsetFromUtc() - local.addSecs(clockChangeSpan).offsetFromUtc();
    if (backBy <= 0)
        return std::nullopt;
    const QDateTime later = local.addSecs(backBy);
    if (!showsTheSameClockTime(later, local))
        return std::nullopt;
    return later;
}

std::optional<int> secondsFromTimeString(QStringView text)
{
    const QList<qint64> n = timeTextNumbers(text);
    if (n.size() != 3)
        return std::nullopt;
    if (n[0] < 0 || n[0] > 23 || n[1] < 0 || n[1] > 59 || n[2] < 0 || n[2] > 59)
        return std::nullopt;
    return int(n[0] * 3600 + n[1] * 60 + n[2]);
}

QString timeStringFromSeconds(qint64 seconds)
{
    // The remainder keeps the sign of seconds, so a negative one is lifted by a day: -60 becomes
    // 86340.
    qint64 s = seconds % secondsPerDay;
    if (s < 0)
        s += secondsPerDay;
    const QChar zero(u'0');
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, zero)
        .arg(s / 60 % 60, 2, 10, zero)
        .arg(s % 60, 2, 10, zero);
}

QString timeStringFromDate(const QDateTime &date)
{
    const QTime time = date.toLocalTime().time();
    if (!time.isValid())
        return timeStringFromSeconds(0);
    return timeStringFromSeconds(time.hour() * 3600 + time.minute() * 60 + time.second());
}

QString localizedTimeText(QStringView text)
{
    const int seconds = secondsFromTimeString(text).value_or(0);
    const QLocale locale;
    return locale.toString(QTime::fromMSecsSinceStartOfDay(seconds * 1000),
                           timeFormatWithoutZone(locale));
}

QString timeUntilText(QStringView text, const QDateTime &now)
{
    const int seconds = secondsFromTimeString(text).value_or(0);
    QDateTime target = localDateTimeAt(now.toLocalTime().date(), seconds);
    // Compares milliseconds as well, so a target of 10:00:00 has already passed at 10:00:00.500.
    if (target < now) {
        // A clock time the clocks going back repeat comes round once more tonight.
        const std::optional<QDateTime> repeat = repeatedLocalDateTime(target);
        if (!repeat || *repeat < now)
            return QStringLiteral("tomorrow");
        target = *repeat;
    }
    // Part units are cut, not rounded: 3659 seconds reads "in 1 h" and 59.9 seconds "in 59 sec".
    const qint64 s = now.msecsTo(target) / 1000;
    const qint64 h = s / 3600;
    const qint64 m = s / 60 % 60;
    if (s >= 3600 && m > 0)
        return QStringLiteral("in %1 h %2 min").arg(h).arg(m);
    if (s >= 3600)
        return QStringLiteral("in %1 h").arg(h);
    if (m > 0)
        return QStringLiteral("in %1 min").arg(m);
    return QStringLiteral("in %1 sec").arg(s);
}
