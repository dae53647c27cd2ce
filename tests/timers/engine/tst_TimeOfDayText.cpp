/*
 * Checks the conversions between clock-time text, seconds of the day and real moments, and the
 * wording of the time left until a clock time. The data rows pair inputs with exact expected
 * results, and many sit on a boundary: the ends of the day, a unit change in the wording, or the
 * two days a year when the clocks change. Expected values are London times, so they hold only
 * while the process's local time zone is London's. Two tests also depend on process-wide state,
 * the default locale and the C library's last used offset, and set it themselves.
 */
#include "timers/engine/TimeOfDayText.h"

#include "LondonTestMain.h"

#include <QLocale>

namespace {

// Builds a local time, so the UTC offset follows from the date: 09:00 is 08:00 UTC in June but
// 09:00 UTC in January.
QDateTime london(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime);
}

} // namespace

class TestTimeOfDayText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void secondsFromTimeString_data();
    void secondsFromTimeString();
    void timeStringFromSeconds_data();
    void timeStringFromSeconds();
    void timeStringFromDateUsesLocalClock();
    void localizedTimeText_data();
    void localizedTimeText();
    void timeUntilText_data();
    void timeUntilText();
    void localDateTimeAtBuildsFromClockTime_data();
    void localDateTimeAtBuildsFromClockTime();
};

void TestTimeOfDayText::secondsFromTimeString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("seconds"); // -1: no result

    QTest::newRow("10:00:00") << "10:00:00" << 36000;
    QTest::newRow("midnight") << "00:00:00" << 0;
    QTest::newRow("last second") << "23:59:59" << 86399;
    QTest::newRow("single digits") << "9:5:7" << 9 * 3600 + 5 * 60 + 7;
    QTest::newRow("plus sign") << "+1:02:03" << 3723;
    QTest::newRow("empty piece dropped") << "10::00:00" << 36000;
    // Pieces between colons that are not whole numbers are dropped before counting, and exactly
    // three must remain. Here "xx" goes and 10, 00, 00 are left, giving 36000.
    QTest::newRow("non-number dropped") << "10:xx:00:00" << 36000;
    QTest::newRow("two numbers") << "10:00" << -1;
    QTest::newRow("four numbers") << "10:00:00:00" << -1;
    QTest::newRow("hour 24") << "24:00:00" << -1;
    QTest::newRow("minute 60") << "10:60:00" << -1;
    QTest::newRow("second 60") << "10:00:60" << -1;
    QTest::newRow("negative") << "-1:00:00" << -1;
    QTest::newRow("empty") << "" << -1;
    // The same dropping makes this one fail: " 10" is discarded, only two numbers are left, and
    // there is no result.
    QTest::newRow("space makes a piece unreadable") << " 10:00:00" << -1;
    QTest::newRow("decimal point unreadable") << "10:00:0.5" << -1;
    QTest::newRow("sign alone unreadable") << "+:10:00:00" << 36000;
    QTest::newRow("non-ASCII digits unreadable") << QString::fromUtf8("١٠:00:00") << -1;
    QTest::newRow("huge number dropped") << "99999999999999999999:10:00:00" << 36000;
}

void TestTimeOfDayText::secondsFromTimeString()
{
    QFETCH(QString, text);
    QFETCH(int, seconds);
    const std::optional<int> result = ::secondsFromTimeString(text);
    // Valid results run from 0 to 86399, so -1 can stand for "no result" without hiding midnight,
    // which is a real 0. The value_or(0) only feeds the failure message.
    if (seconds < 0)
        QVERIFY2(!result, qPrintable(QString::number(result.value_or(0))));
    else
        QCOMPARE(result, std::optional<int>(seconds));
}

void TestTimeOfDayText::timeStringFromSeconds_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");

    QTest::newRow("0") << qint64(0) << "00:00:00";
    QTest::newRow("36000") << qint64(36000) << "10:00:00";
    QTest::newRow("last second") << qint64(86399) << "23:59:59";
    QTest::newRow("one day wraps") << qint64(86400) << "00:00:00";
    // 90061 is 86400 + 3661, and the 3661 seconds left over are 1 h 1 min 1 s.
    QTest::newRow("more than a day") << qint64(90061) << "01:01:01";
    // Negative seconds count back from midnight. The C++ % operator keeps the sign, so a bare
    // remainder would leave -1 here rather than 86399.
    QTest::newRow("-1") << qint64(-1) << "23:59:59";
    QTest::newRow("-60") << qint64(-60) << "23:59:00";
    QTest::newRow("minus one day") << qint64(-86400) << "00:00:00";
}

void TestTimeOfDayText::timeStringFromSeconds()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(::timeStringFromSeconds(seconds), text);
}

void TestTimeOfDayText::timeStringFromDateUsesLocalClock()
{
    QCOMPARE(timeStringFromDate(london(2024, 6, 12, 9, 5, 7)), QStringLiteral("09:05:07"));
    // The same moment given in UTC still reads as the local clock (summer time, UTC+1).
    QCOMPARE(timeStringFromDate(QDateTime(QDate(2024, 6, 12), QTime(8, 5, 7), Qt::UTC)),
             QStringLiteral("09:05:07"));
    // In January the local clock equals UTC, so the hour stays 8.
    QCOMPARE(timeStringFromDate(QDateTime(QDate(2024, 1, 12), QTime(8, 5, 7), Qt::UTC)),
             QStringLiteral("08:05:07"));
}

void TestTimeOfDayText::localizedTimeText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("12-hour") << "en_US"
                             << "13:05:09"
                             << "1:05:09 PM";
    QTest::newRow("24-hour") << "de_DE"
                             << "13:05:09"
                             << "13:05:09";
    QTest::newRow("unreadable is midnight") << "en_US"
                                            << "24:00:00"
                                            << "12:00:00 AM";
}

void TestTimeOfDayText::localizedTimeText()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    // A default-constructed QLocale is the current default, kept here so that it can be put back.
    const QLocale previous;
    QLocale::setDefault(QLocale(locale));
    const QString result = ::localizedTimeText(text);
    // Restored before the comparison because a failing QCOMPARE returns at once and would leave
    // the changed locale to later tests.
    QLocale::setDefault(previous);
    QCOMPARE(result, shown);
}

void TestTimeOfDayText::timeUntilText_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("in 1 h") << london(2024, 6, 12, 9, 0, 0) << "10:00:00"
                            << "in 1 h";
    // 65 min 30 s remain. Seconds are shown only when less than a minute is left, so the 30 are
    // cut off rather than rounded up.
    QTest::newRow("in 1 h 5 min") << london(2024, 6, 12, 8, 54, 30) << "10:00:00"
                                  << "in 1 h 5 min";
    QTest::newRow("in 45 sec") << london(2024, 6, 12, 9, 59, 15) << "10:00:00"
                               << "in 45 sec";
    // 44.5 seconds remain, and the fraction is cut, not rounded.
    QTest::newRow("fraction cut off") << london(2024, 6, 12, 9, 59, 15, 500) << "10:00:00"
                                      << "in 44 sec";
    QTest::newRow("in 10 min") << london(2024, 6, 12, 9, 50, 0) << "10:00:00"
                               << "in 10 min";
    QTest::newRow("in 1 min at 119 s") << london(2024, 6, 12, 9, 58, 1) << "10:00:00"
                                       << "in 1 min";
    QTest::newRow("in 1 min at 60 s") << london(2024, 6, 12, 9, 59, 0) << "10:00:00"
                                      << "in 1 min";
    QTest::newRow("59 sec") << london(2024, 6, 12, 9, 59, 1) << "10:00:00"
                            << "in 59 sec";
    QTest::newRow("the moment itself") << london(2024, 6, 12, 10, 0, 0) << "10:00:00"
                                       << "in 0 sec";
    QTest::newRow("passed") << london(2024, 6, 12, 10, 0, 1) << "10:00:00"
                            << "tomorrow";
    // Whether the moment has passed must be decided in milliseconds: cut to whole seconds, the
    // difference would be 0 and read "in 0 sec".
    QTest::newRow("passed by a millisecond") << london(2024, 6, 12, 10, 0, 0, 1) << "10:00:00"
                                             << "tomorrow";
    QTest::newRow("in 3 h") << london(2024, 6, 12, 7, 0, 0) << "10:00:00"
                            << "in 3 h";
    QTest::newRow("unreadable is midnight, passed") << london(2024, 6, 12, 9, 0, 0) << "bad"
                                                    << "tomorrow";
    QTest::newRow("unreadable at midnight") << london(2024, 6, 12, 0, 0, 0) << "10:00"
                                            << "in 0 sec";
    QTest::newRow("late evening") << london(2024, 6, 12, 0, 0, 0) << "23:59:59"
                                  << "in 23 h 59 min";
    // Days the clocks change: the target is the clock time itself, not the start of the day
    // plus its seconds.
    QTest::newRow("clocks go forward") << london(2024, 3, 31, 0, 30, 0) << "03:00:00"
                                       << "in 1 h 30 min";
    // The day starts in summer time, so 00:30 is 23:30 UTC the evening before, while 03:00 is
    // already winter time and 03:00 UTC: 3 h 30 min apart, not 2 h 30 min.
    QTest::newRow("clocks go back") << london(2024, 10, 27, 0, 30, 0) << "03:00:00"
                                    << "in 3 h 30 min";
    QTest::newRow("after the change forward") << london(2024, 3, 31, 22, 0, 0) << "22:30:00"
                                              << "in 30 min";
    // Start of day plus 77400 seconds would be 22:30 on this 23-hour day, half an hour ahead of
    // now instead of passed.
    QTest::newRow("passed after the change forward") << london(2024, 3, 31, 22, 0, 0) << "21:30:00"
                                                     << "tomorrow";
    QTest::newRow("after the change back") << london(2024, 10, 27, 22, 0, 0) << "22:30:00"
                                           << "in 30 min";
    // 01:30 does not exist on this day and becomes 02:30 summer time, which is 01:30 UTC, an hour
    // after now.
    QTest::newRow("skipped hour moves on") << london(2024, 3, 31, 0, 30, 0) << "01:30:00"
                                           << "in 1 h";
    QTest::newRow("repeated hour: the first time the clock shows it")
        << london(2024, 10, 27, 0, 30, 0) << "01:30:00"
        << "in 1 h";
    // Now is given in UTC because local 01:45 occurs twice. 00:45 UTC is the first 01:45, so the
    // first 01:30 (00:30 UTC) is gone and the second (01:30 UTC) is 45 minutes away.
    QTest::newRow("repeated hour, first time passed: the second")
        << QDateTime(QDate(2024, 10, 27), QTime(0, 45), Qt::UTC) << "01:30:00"
        << "in 45 min";
    QTest::newRow("repeated hour, both passed: tomorrow")
        << QDateTime(QDate(2024, 10, 27), QTime(1, 45), Qt::UTC) << "01:30:00"
        << "tomorrow";
}

void TestTimeOfDayText::timeUntilText()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The result is unused; the conversion itself matters, since it leaves winter's offset as the
    // last one met and keeps the repeated-hour rows from depending on which rows ran before.
    QDateTime(QDate(2024, 12, 1), QTime(12, 0), Qt::LocalTime).toUTC(); // as above
    // The target day has to be taken from the local date of now. Midnight on 12 June is 23:00 UTC
    // on the 11th, so using the UTC date in the second call would pick the wrong day.
    QCOMPARE(::timeUntilText(text, now), expected);
    // The same moment given in UTC reads the same.
    QCOMPARE(::timeUntilText(text, now.toUTC()), expected);
}

void TestTimeOfDayText::localDateTimeAtBuildsFromClockTime_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("utc");

    QTest::newRow("summer") << QDate(2024, 6, 12) << qint64(36000) << "2024-06-12T09:00:00Z";
    QTest::newRow("winter") << QDate(2024, 1, 12) << qint64(36000) << "2024-01-12T10:00:00Z";
    QTest::newRow("after clocks go forward")
        << QDate(2024, 3, 31) << qint64(10800) << "2024-03-31T02:00:00Z";
    QTest::newRow("after clocks go back")
        << QDate(2024, 10, 27) << qint64(10800) << "2024-10-27T03:00:00Z";
    // 5400 seconds is 01:30, which the clock skips; it moves on to 02:30 summer time, or 01:30
    // UTC.
    QTest::newRow("in the skipped hour")
        << QDate(2024, 3, 31) << qint64(5400) << "2024-03-31T01:30:00Z";
    // 01:30 occurs at 00:30 UTC in summer time and again at 01:30 UTC in winter time; the earlier
    // one is expected.
    QTest::newRow("in the repeated hour: the first time")
        << QDate(2024, 10, 27) << qint64(5400) << "2024-10-27T00:30:00Z";
    QTest::newRow("start of the repeated hour: the first time")
        << QDate(2024, 10, 27) << qint64(3600) << "2024-10-27T00:00:00Z";
    // 88200 is 86400 + 1800, so this is 00:30 on the 31st, still before the clocks change and
    // therefore equal to UTC.
    QTest::newRow("carries into the next day")
        << QDate(2024, 3, 30) << qint64(88200) << "2024-03-31T00:30:00Z";
    QTest::newRow("carries into the day before")
        << QDate(2024, 6, 12) << qint64(-3600) << "2024-06-11T22:00:00Z";
}

void TestTimeOfDayText::localDateTimeAtBuildsFromClockTime()
{
    QFETCH(QDate, day);
    QFETCH(qint64, seconds);
    QFETCH(QString, utc);
    // The C library resolves a repeated clock time by the offset it met last; meet winter's.
    QDateTime(QDate(2024, 12, 1), QTime(12, 0), Qt::LocalTime).toUTC();
    // Compared in UTC because both passes through a repeated hour show the same local text, which
    // would hide a wrong choice.
    QCOMPARE(localDateTimeAt(day, seconds).toUTC().toString(Qt::ISODate), utc);
}

BREVANT_LONDON_TEST_MAIN(TestTimeOfDayText)
#include "tst_TimeOfDayText.moc"
