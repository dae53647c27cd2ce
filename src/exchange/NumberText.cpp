/*
 * Turns the raw values of workbook cells into display text. readCellNumber() parses strictly and
 * without regard to locale, and numberText() builds on it for plain numbers. For dates,
 * isDateFormatCode() judges a format code, while excelSerialDateText() splits a serial number into
 * whole days and a fraction of a day.
 */
#include "exchange/NumberText.h"

#include <QDate>
#include <QRegularExpression>
#include <charconv>
#include <cmath>

const QHash<int, QString> &builtInNumberFormats()
{
    static const QHash<int, QString> formats {
        {14, QStringLiteral("m/d/yyyy")},      {15, QStringLiteral("d-mmm-yy")},
        {16, QStringLiteral("d-mmm")},         {17, QStringLiteral("mmm-yy")},
        {18, QStringLiteral("h:mm AM/PM")},    {19, QStringLiteral("h:mm:ss AM/PM")},
        {20, QStringLiteral("h:mm")},          {21, QStringLiteral("h:mm:ss")},
        {22, QStringLiteral("m/d/yyyy h:mm")}, {45, QStringLiteral("mm:ss")},
        {46, QStringLiteral("[h]:mm:ss")},     {47, QStringLiteral("mm:ss.0")},
    };
    return formats;
}

bool isDateFormatCode(const QString &code)
{
    static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\""));
    // The lookahead spares brackets holding only h, m or s. "[Red]0.00" shrinks to "0.00" and is
    // no date, though "Red" has a d; "[h]:mm" stays whole and is one. Quoted text goes first, so
    // the d in "0 "days"" does not count either.
    static const QRegularExpression bracketed(QStringLiteral("\\[(?![hms]+\\])[^\\]]*\\]"));
    QString rest = code;
    rest.remove(quoted);
    rest.remove(bracketed);
    rest = rest.toLower();
    for (const QChar c : rest) {
        if (c == u'd' || c == u'm' || c == u'y' || c == u'h' || c == u's')
            return true;
    }
    return false;
}

std::optional<double> readCellNumber(QStringView value)
{
    // Cell values are ASCII; anything else cannot be a number.
    QByteArray text;
    text.reserve(value.size());
    for (const QChar c : value) {
        if (c.unicode() > 0x7f)
            return std::nullopt;
        text.append(char(c.unicode()));
    }
    const char *first = text.constData();
    const char *last = first + text.size();
    // from_chars takes no "+" but the C conversion does.
    if (first != last && *first == '+')
        ++first;
    // Digits or a point must follow the sign: no white space, "inf", "nan" or a second sign.
    const char *body = (first != last && *first == '-') ? first + 1 : first;
    if (body == last || !(std::isdigit(uchar(*body)) || *body == '.'))
        return std::nullopt;
    double x = 0;
    const auto [end, error] = std::from_chars(first, last, x, std::chars_format::general);
    // The whole text has to be used up, so "12abc" fails, and so does a value out of a double's
    // range such as "1e999".
    if (error != std::errc() || end != last)
        return std::nullopt;
    return x;
}

QString numberText(const QString &value)
{
    const std::optional<double> read = readCellNumber(value);
    if (!read)
        return value;
    const double x = *read;
    char buffer[64];
    // Below 1e15 the cast to qint64 cannot overflow and a double still holds whole numbers
    // exactly. "3.0" becomes "3" and "1E3" becomes "1000", while "0.30000000000000004" goes on to
    // the ten-digit form and becomes "0.3".
    if (x == std::round(x) && std::fabs(x) < 1e15) {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, qint64(x));
        return QString::fromLatin1(buffer, result.ptr - buffer);
    }
    // Same text as printf's "%.10g" in the C locale.
    const auto result
        = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 10);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString excelSerialDateText(const QString &format, double x, bool date1904)
{
    // Past a few million years no calendar text means anything; show the number.
    if (!std::isfinite(x) || std::fabs(x) > 1e9) {
        char buffer[64];
        const auto result
            = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 10);
        return QString::fromLatin1(buffer, result.ptr - buffer);
    }
    const bool twelveHour = format.toUpper().contains(QLatin1String("AM/PM"));
    // 45292.75 gives day 45292 and 0.75 * 86400 = 64800 seconds, which ends as "1/1/2024 18:00",
    // or "1/1/2024 6:00 PM" with an AM/PM format.
    qint64 day = qint64(std::floor(x));
    qint64 secs = qint64(std::round((x - double(day)) * 86400.0));
    // A fraction that rounds up to a whole day is the start of the next day.
    if (secs >= 86400) {
        day += secs / 86400;
        secs %= 86400;
    }

    QStringList parts;
    if (day > 0) {
        // Starting at 30 December 1899 makes serial 61 come out as 1 March 1900, in step with
        // workbooks that count a 29 February 1900 that never was.
        const QDate epoch = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
        const QDate date = epoch.addDays(day);
        parts.append(QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year()));
    }
    // Day 0 is a time without a date, so 0.25 gives "6:00" and 0 still gives "0:00"; a whole day
    // such as 45292 shows the date alone.
    if (secs > 0 || day == 0) {
        const qint64 hours = (secs / 3600) % 24;
        const qint64 minutes = (secs / 60) % 60;
        const qint64 seconds = secs % 60;
        const QString secondsPart
            = seconds > 0 ? QStringLiteral(":%1").arg(seconds, 2, 10, QLatin1Char('0')) : QString();
        const auto twoDigits = [](qint64 n) {
            return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        };
        if (twelveHour) {
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            const qint64 h12 = hours % 12 == 0 ? 12 : hours % 12;
            parts.append(QStringLiteral("%1:%2").arg(h12).arg(twoDigits(minutes)) + secondsPart
                         + (hours < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM")));
        } else {
            parts.append(QStringLiteral("%1:%2").arg(hours).arg(twoDigits(minutes)) + secondsPart);
        }
    }
    return parts.join(QLatin1Char(' '));
}
