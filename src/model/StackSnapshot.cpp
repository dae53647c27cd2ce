#include "model/StackSnapshot.h"

#include "model/CanonicalText.h"

#include <QLocale>
#include <QRegularExpression>

bool StackSnapshot::operator==(const StackSnapshot &other) const
{
    return id == other.id && date == other.date && canonicallyEqual(label, other.label)
        && cues == other.cues && columns == other.columns && sourcePlan == other.sourcePlan;
}

QString versionDateText(const QDateTime &date)
{
    const QLocale locale;
    // Qt has no abbreviated date style; the locale's long date without the weekday and with the
    // short month name keeps the locale's own order and separators.
    QString format = locale.dateFormat(QLocale::LongFormat);
    static const QRegularExpression weekday(
        QStringLiteral("d{4}[\\s,\\x{060C}\\x{3001}]*|[\\s,\\x{060C}\\x{3001}]*d{4}"));
    format.remove(weekday);
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    const QDateTime local = date.toLocalTime();
    return locale.toString(local.date(), format.trimmed()) + QLatin1Char(' ')
        + locale.toString(local.time(), QLocale::ShortFormat);
}
