#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

// Time-of-day texts ("10:00:00") of the countdown playlist. Number reading and writing here is
// locale-free; only localizedTimeText follows the user's locale.

// Whether a piece of text is an optional "+" or "-" followed by one or more ASCII digits.
bool isWholeDecimal(QStringView piece);

// The whole decimal numbers of a time-of-day text: the pieces between ":" characters that are an
// optional sign followed by ASCII digits, in order. Empty and unreadable pieces are dropped, so
// "10::00:00" and "10:xx:00:00" both give 10, 0, 0.
QList<qint64> timeTextNumbers(QStringView text);

// The local date and time at a clock time of the given day, built from the day and the clock
// time rather than as "start of the day plus seconds", which is an hour off on a day the clocks
// change. Seconds outside one day carry into the neighbouring days (90000 is 01:00 the next day).
// A clock time that a change to summer time skips moves forward by the length of the skip; one
// that the clocks going back repeat is its first occurrence, the next time the clock shows it.
// Invalid when the day is invalid or out of range.
QDateTime localDateTimeAt(QDate day, qint64 secondsOfDay);

// The second time the clock shows the local date and time of `first`, when the clocks going back
// repeat it; none otherwise.
std::optional<QDateTime> repeatedLocalDateTime(const QDateTime &first);

// Seconds since midnight (0 to 86399) of a text of exactly three numbers within the usual ranges
// of hours, minutes and seconds; none otherwise.
std::optional<int> secondsFromTimeString(QStringView text);

// "HH:MM:SS" of any number of seconds, taken modulo one day (-60 is 23:59:00).
QString timeStringFromSeconds(qint64 seconds);

// "HH:MM:SS" of the local clock time of a date.
QString timeStringFromDate(const QDateTime &date);

// The clock time of a text (midnight when it does not read) in the default locale's time format
// with hours, minutes and seconds and the locale's 12- or 24-hour form.
QString localizedTimeText(QStringView text);

// How long until the next occurrence of the text's clock time (midnight when it does not read):
// "tomorrow" once it has passed today, else "in 1 h 5 min", "in 3 h", "in 12 min" or "in 45 sec".
QString timeUntilText(QStringView text, const QDateTime &now);
