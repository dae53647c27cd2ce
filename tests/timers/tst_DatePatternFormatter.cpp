/*
 * Formats fixed moments with date patterns and compares the exact text, covering names, padding,
 * the 12-hour clock and quoting. The rows are local times except for one in UTC, so main sets the
 * zone before the tests run.
 */
#include "timers/DatePatternFormatter.h"

#include <QtTest>

class TestDatePatternFormatter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void format_data();
    void format();
};

void TestDatePatternFormatter::format_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QDateTime>("at");
    QTest::addColumn<QString>("expected");

    // This date really is a Friday, which the rows with day names depend on.
    const QDate friday(2026, 12, 18);
    const auto local = [&](int h, int m, int s) {
        return QDateTime(friday, QTime(h, m, s), Qt::LocalTime);
    };

    QTest::newRow("date line") << "EEE MMM d, yyyy" << local(9, 5, 7) << "Fri Dec 18, 2026";
    QTest::newRow("single-digit day")
        << "EEE MMM d, yyyy" << QDateTime(QDate(2027, 3, 1), QTime(12, 0), Qt::LocalTime)
        << "Mon Mar 1, 2027";
    QTest::newRow("morning digits") << "h:mm:ss" << local(9, 5, 7) << "9:05:07";
    QTest::newRow("afternoon is a 12-hour hour") << "h:mm:ss" << local(21, 5, 7) << "9:05:07";
    QTest::newRow("midnight is 12") << "h:mm:ss" << local(0, 0, 0) << "12:00:00";
    QTest::newRow("noon is 12") << "h:mm:ss" << local(12, 30, 0) << "12:30:00";
    // This row and the next stand one second apart, on either side of noon.
    QTest::newRow("AM") << "a" << local(11, 59, 59) << "AM";
    QTest::newRow("PM") << "a" << local(12, 0, 0) << "PM";
    QTest::newRow("24-hour") << "HH:mm" << local(21, 5, 7) << "21:05";
    QTest::newRow("padded 12-hour") << "hh" << local(21, 5, 7) << "09";
    QTest::newRow("long names") << "EEEE, MMMM dd" << local(9, 0, 0) << "Friday, December 18";
    QTest::newRow("numeric month, short year") << "M/d/yy" << local(9, 0, 0) << "12/18/26";
    // Inside quotes, letters are plain text and a doubled quote stands for one apostrophe, so
    // 'o''clock' gives o'clock. The next row shows the same pair working outside quotes.
    QTest::newRow("quoted text") << "'at' h 'o''clock'" << local(15, 0, 0) << "at 3 o'clock";
    QTest::newRow("lone quote pair") << "h''" << local(15, 0, 0) << "3'";
    QTest::newRow("UTC input shown in local time")
        << "HH:mm" << QDateTime(friday, QTime(20, 0), Qt::UTC) << "20:00";
}

void TestDatePatternFormatter::format()
{
    QFETCH(QString, pattern);
    QFETCH(QDateTime, at);
    QFETCH(QString, expected);
    // The locale is fixed so that the names and AM or PM don't depend on the machine.
    QCOMPARE(
        DatePatternFormatter(pattern, QLocale(QLocale::English, QLocale::UnitedStates)).format(at),
        expected);
}

int main(int argc, char *argv[])
{
    // London is on GMT in December, so a UTC moment reads the same clock time.
    qputenv("TZ", "Europe/London");
    // Makes the C library take up the new TZ before a local time is worked out.
    tzset();
    QCoreApplication app(argc, argv);
    TestDatePatternFormatter test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DatePatternFormatter.moc"
