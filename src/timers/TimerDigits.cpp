/*
 * Converts between seconds and timer text in two independent functions without shared state. They
 * are not full inverses: compact text such as "5:07" has only two pieces, and parseCountdownText
 * needs three.
 */
#include "timers/TimerDigits.h"

#include "timers/engine/TimeOfDayText.h"

#include <QList>

namespace {

QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

// The sign is put aside and the magnitude split, so -3661 becomes 1, 1 and 1: "-01:01:01" in full
// and "-1:01:01" compact.
QString formatTimerDigits(qint64 seconds, bool compact)
{
    // The magnitude of the most negative value does not fit; one second off does not show.
    const quint64 m = seconds < 0 ? quint64(-(seconds + 1)) + 1 : quint64(seconds);
    const quint64 h = m / 3600;
    const quint64 mm = (m % 3600) / 60;
    const quint64 ss = m % 60;

    QString text;
    if (!compact)
        text = twoDigits(qint64(h)) + u':' + twoDigits(qint64(mm)) + u':' + twoDigits(qint64(ss));
    else if (m >= 3600)
        text = QString::number(h) + u':' + twoDigits(qint64(mm)) + u':' + twoDigits(qint64(ss));
    else if (m >= 60)
        text = QString::number(mm) + u':' + twoDigits(qint64(ss));
    else
        text = QStringLiteral("00:") + twoDigits(qint64(ss));
    return seconds < 0 ? u'-' + text : text;
}

std::optional<qint64> parseCountdownText(QStringView text)
{
    QList<qint64> numbers;
    for (QStringView piece : text.split(u':', Qt::SkipEmptyParts)) {
        // A dropped piece does not count towards the three: "1:x:2:3" reads as 1, 2 and 3, which
        // is 3723 seconds. A number too large for 64 bits instead rejects the whole text.
        if (!isWholeDecimal(piece))
            continue;
        bool ok = false;
        const qint64 value = piece.toLongLong(&ok, 10);
        if (!ok)
            return std::nullopt; // digits only, but too many of them
        numbers.append(value);
    }
    if (numbers.size() != 3)
        return std::nullopt;

    qint64 hours = 0;
    qint64 minutes = 0;
    qint64 total = 0;
    // The typed numbers have no upper limit, so each step is checked; plain signed overflow would
    // be undefined behaviour.
    if (__builtin_mul_overflow(numbers[0], qint64(3600), &hours)
        || __builtin_mul_overflow(numbers[1], qint64(60), &minutes)
        || __builtin_add_overflow(hours, minutes, &total)
        || __builtin_add_overflow(total, numbers[2], &total)) {
        return std::nullopt;
    }
    return total;
}
