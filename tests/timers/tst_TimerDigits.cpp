/*
 * Checks in both directions the conversion between a count of seconds and the text of a timer.
 * Each data function fills a table and the test slot of the same base name runs once per row, so a
 * new case needs just a new row. Formatting has a full form, used when stopped, and a compact one,
 * used when running; parsing either yields a signed count or refuses the text.
 */
#include "timers/TimerDigits.h"

#include <QtTest>

class TestTimerDigits : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void format_data();
    void format();
    void parse_data();
    void parse();
};

void TestTimerDigits::format_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<QString>("expected");

    QTest::newRow("five minutes, stopped") << qint64(300) << false << "00:05:00";
    QTest::newRow("five minutes, running") << qint64(300) << true << "5:00";
    // Compact text drops the hours when there are none and leaves the leading number unpadded,
    // except below one minute: 59 gives "00:59" but 60 gives "1:00".
    QTest::newRow("59 s running") << qint64(59) << true << "00:59";
    QTest::newRow("60 s running") << qint64(60) << true << "1:00";
    QTest::newRow("zero running") << qint64(0) << true << "00:00";
    QTest::newRow("zero stopped") << qint64(0) << false << "00:00:00";
    QTest::newRow("45 s running") << qint64(45) << true << "00:45";
    QTest::newRow("ten minutes running") << qint64(600) << true << "10:00";
    QTest::newRow("2:05 running") << qint64(125) << true << "2:05";
    QTest::newRow("1:02:05 running") << qint64(3725) << true << "1:02:05";
    QTest::newRow("1:02:05 stopped") << qint64(3725) << false << "01:02:05";
    QTest::newRow("59:59 running") << qint64(3599) << true << "59:59";
    QTest::newRow("an hour running") << qint64(3600) << true << "1:00:00";
    QTest::newRow("hundred hours") << qint64(360000) << false << "100:00:00";
    QTest::newRow("minus an hour") << qint64(-3600) << false << "-01:00:00";
    QTest::newRow("minus 45 s compact") << qint64(-45) << true << "-00:45";
    QTest::newRow("minus 2:05 compact") << qint64(-125) << true << "-2:05";
    // The magnitude of this value does not fit in qint64, so negating it first would overflow. It
    // is 2562047788015215 hours with 1808 seconds left over, which is 30:08.
    QTest::newRow("most negative")
        << std::numeric_limits<qint64>::min() << false << "-2562047788015215:30:08";
}

void TestTimerDigits::format()
{
    QFETCH(qint64, seconds);
    QFETCH(bool, compact);
    QFETCH(QString, expected);
    QCOMPARE(formatTimerDigits(seconds, compact), expected);
}

void TestTimerDigits::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<qint64>("seconds");

    QTest::newRow("2:30:00") << "2:30:00" << true << qint64(9000);
    QTest::newRow("01:30:00") << "01:30:00" << true << qint64(5400);
    QTest::newRow("1:5:7") << "1:5:7" << true << qint64(3907);
    QTest::newRow("minutes past 59") << "0:90:00" << true << qint64(5400);
    QTest::newRow("leading colons") << "::1:2:3" << true << qint64(3723);
    QTest::newRow("unreadable piece dropped") << "1:x:2:3" << true << qint64(3723);
    QTest::newRow("plus sign") << "+1:00:00" << true << qint64(3600);
    QTest::newRow("minus an hour") << "-1:00:00" << true << qint64(-3600);
    // The minus applies to the hours alone: -3600 + 1800 = -1800. By the same rule "-0:05:00" is
    // plus 300.
    QTest::newRow("sign belongs to its piece") << "-1:30:00" << true << qint64(-1800);
    QTest::newRow("minus zero hours") << "-0:05:00" << true << qint64(300);
    QTest::newRow("shown negative digits") << "-01:00:00" << true << qint64(-3600);
    QTest::newRow("hundred hours") << "100:00:00" << true << qint64(360000);
    QTest::newRow("two numbers") << "2:30" << false << qint64(0);
    QTest::newRow("90:00") << "90:00" << false << qint64(0);
    QTest::newRow("four numbers") << "1:00:00:00" << false << qint64(0);
    // A piece with a space in it is unreadable and is dropped, which leaves two numbers where
    // exactly three are needed.
    QTest::newRow("space before a number") << " 1:00:00" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("sign alone") << "-:1:2:3" << true << qint64(3723);
    // The piece itself fits in 64 bits, but multiplied by 3600 it does not, so the text is refused
    // rather than wrapped round.
    QTest::newRow("hours overflow") << "9999999999999999:00:00" << false << qint64(0);
    QTest::newRow("piece beyond 64 bits") << "99999999999999999999:00:00" << false << qint64(0);
    QTest::newRow("largest that fits")
        << "0:0:9223372036854775807" << true << std::numeric_limits<qint64>::max();
    QTest::newRow("sum overflows") << "0:1:9223372036854775807" << false << qint64(0);
    QTest::newRow("non-ASCII digits") << "١:00:00" << false << qint64(0);
}

void TestTimerDigits::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, reads);
    QFETCH(qint64, seconds);
    const std::optional<qint64> result = parseCountdownText(text);
    // Compared before the value is read, since a refused text leaves no value to dereference.
    QCOMPARE(result.has_value(), reads);
    if (reads)
        QCOMPARE(*result, seconds);
}

QTEST_GUILESS_MAIN(TestTimerDigits)
#include "tst_TimerDigits.moc"
