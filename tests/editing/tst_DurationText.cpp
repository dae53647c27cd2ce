/*
 * Checks parseDurationText, which turns typed text such as "1:02:03" into an optional count of
 * seconds and gives no value for text it rejects. parse_data() fills a table of named rows and Qt
 * Test runs parse() once for each, so a new case needs only a new row. The first block of rows
 * expects a number, the second expects none.
 */
#include "editing/DurationText.h"

#include <QtTest>

class TestDurationText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
};

void TestDurationText::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<qint64>>("seconds");
    // A row takes a value only in the exact type of its column, so a plain number has to be
    // wrapped first.
    auto some = [](qint64 v) {
        return std::optional<qint64>(v);
    };
    const std::optional<qint64> none;

    QTest::newRow("seconds") << QStringLiteral("90") << some(90);
    QTest::newRow("minutes and seconds") << QStringLiteral("1:30") << some(90);
    // 1 * 3600 + 2 * 60 + 3 = 3723.
    QTest::newRow("hours, minutes, seconds") << QStringLiteral("1:02:03") << some(3723);
    QTest::newRow("blanks around parts") << QStringLiteral(" 1 : 30 ") << some(90);
    QTest::newRow("tabs around parts") << QStringLiteral("\t1\t:\t30\t") << some(90);
    QTest::newRow("empty middle part dropped") << QStringLiteral("1::30") << some(90);
    QTest::newRow("leading colon") << QStringLiteral(":30") << some(30);
    // With the empty part dropped, 2 is the last part left and so counts as seconds, not minutes.
    QTest::newRow("trailing colon") << QStringLiteral("2:") << some(2);
    QTest::newRow("minutes beyond 59") << QStringLiteral("1:75") << some(135);
    QTest::newRow("hours beyond 23") << QStringLiteral("100:00:00") << some(360000);
    QTest::newRow("plus sign") << QStringLiteral("+2:00") << some(120);
    // The sign holds for its own part only: -1 * 60 + 30 = -30.
    QTest::newRow("negative part added as is") << QStringLiteral("-1:30") << some(-30);
    QTest::newRow("negative seconds") << QStringLiteral("2:-30") << some(90);
    QTest::newRow("leading zeros") << QStringLiteral("00:09") << some(9);
    QTest::newRow("zero") << QStringLiteral("0") << some(0);
    QTest::newRow("largest seconds")
        << QStringLiteral("9223372036854775807") << some(std::numeric_limits<qint64>::max());

    QTest::newRow("empty") << QString() << none;
    QTest::newRow("only colons") << QStringLiteral("::") << none;
    QTest::newRow("only blanks") << QStringLiteral("   ") << none;
    // A part made of blanks is not an empty part: it is rejected, while "1::30" passes.
    QTest::newRow("blank middle part") << QStringLiteral("1: :30") << none;
    QTest::newRow("four parts") << QStringLiteral("1:2:3:4") << none;
    QTest::newRow("letter in a part") << QStringLiteral("1:3a") << none;
    QTest::newRow("decimal point") << QStringLiteral("1.5") << none;
    QTest::newRow("sign alone") << QStringLiteral("-:30") << none;
    QTest::newRow("two signs") << QStringLiteral("+-5") << none;
    QTest::newRow("blank inside a number") << QStringLiteral("1 0:00") << none;
    QTest::newRow("line break not trimmed") << QStringLiteral("1:30\n") << none;
    QTest::newRow("non-ASCII digits") << QStringLiteral("١:٣٠") << none;
    QTest::newRow("part beyond 64 bits") << QStringLiteral("9223372036854775808") << none;
    // The part itself fits in 64 bits, but 60 times it does not.
    QTest::newRow("total beyond 64 bits") << QStringLiteral("9223372036854775807:00") << none;
}

void TestDurationText::parse()
{
    QFETCH(QString, text);
    QFETCH(std::optional<qint64>, seconds);
    QCOMPARE(parseDurationText(text), seconds);
}

QTEST_GUILESS_MAIN(TestDurationText)
#include "tst_DurationText.moc"
