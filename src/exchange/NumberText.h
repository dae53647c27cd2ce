#pragma once

#include <QHash>
#include <QString>
#include <optional>

// How a numeric cell of a workbook becomes text: plain numbers, and dates and times by the
// cell's number format.

// The number-format ids the workbook format predefines as dates or times, with their codes.
const QHash<int, QString> &builtInNumberFormats();

// Whether a number-format code shows a date or a time: what is left once quoted texts and
// bracketed sections other than elapsed time ([h], [mm], [ss]) are removed holds d, m, y, h or s.
bool isDateFormatCode(const QString &code);

// A cell value read as a double without the user's locale: optional sign, digits, optional
// fraction and exponent, the whole text consumed. Nothing when it does not read.
std::optional<double> readCellNumber(QStringView value);

// Whole numbers below 1e15 without a decimal point, others with ten significant digits;
// a value that is not a number is returned unchanged.
QString numberText(const QString &value);

// The serial number x as "month/day/year hour:minute[:second]" text; the format only decides
// between 24-hour and AM/PM time. date1904: the workbook counts days from 1 January 1904.
QString excelSerialDateText(const QString &format, double x, bool date1904 = false);
