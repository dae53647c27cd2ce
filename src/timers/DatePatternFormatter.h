#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// Formats dates by a Unicode date pattern ("EEE MMM d, yyyy", "h:mm:ss", "a") in local time.
// Qt's own format strings read "h" as a 24-hour hour unless AM/PM is in the same string, so the
// bar's separate "h:mm:ss" and "a" patterns need a formatter of their own.
//
// Fields: y/yyyy (year), yy (two-digit year), M, MM, MMM, MMMM (month), d, dd (day), E to EEE
// and EEEE (weekday), h, hh (1-12), H, HH (0-23), m, mm, s, ss and a (AM/PM). Text in single
// quotes is literal ('' is a quote); every other character is copied.
class DatePatternFormatter
{
public:
    explicit DatePatternFormatter(QString pattern = {}, QLocale locale = QLocale());

    QString pattern() const { return m_pattern; }
    QString format(const QDateTime &dateTime) const;

private:
    QString field(QChar letter, int count, const QDateTime &local) const;

    QString m_pattern;
    QLocale m_locale;
};
