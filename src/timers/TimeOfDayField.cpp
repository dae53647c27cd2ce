/*
 * Configures a time edit that covers the whole day and forwards its changes as valueEdited, except
 * those that setValue makes while signals are blocked.
 */
#include "timers/TimeOfDayField.h"

#include <QLocale>
#include <QSignalBlocker>

namespace {

// Hours, minutes and seconds in the locale's 12- or 24-hour preference.
QString localeTimeFormat()
{
    const QString localeFormat = QLocale().timeFormat(QLocale::ShortFormat);
    // An "a" in the locale's short format marks AM/PM; only that choice is taken from the locale,
    // and the seconds are added here.
    if (localeFormat.contains(u'a', Qt::CaseInsensitive))
        return QStringLiteral("h:mm:ss AP");
    return QStringLiteral("HH:mm:ss");
}

} // namespace

TimeOfDayField::TimeOfDayField(QWidget *parent) : QTimeEdit(parent)
{
    setDisplayFormat(localeTimeFormat());
    setTimeRange(QTime(0, 0, 0), QTime(23, 59, 59));
    setWrapping(true);
    setTime(QTime(0, 0, 0));
    connect(this, &QTimeEdit::timeChanged, this, &TimeOfDayField::valueEdited);
}

void TimeOfDayField::setValue(const QTime &time)
{
    if (time == this->time())
        return;
    const QSignalBlocker quiet(this);
    setTime(time);
}
