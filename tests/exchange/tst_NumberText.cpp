/*
 * Checks how workbook numbers, date serials and format codes turn into text. Qt Test runs a slot
 * ending in _data first to fill a table, then runs the slot of the same name once per row, so the
 * column names and types in the table must match the QFETCH lines. The conversions are plain
 * functions, while the styles parser is fed XML and then asked for its list. That list links the
 * two halves: it holds the date codes that the date conversion takes as its format.
 */
#include "exchange/NumberText.h"
#include "exchange/StylesParser.h"

#include <QtTest>
#include <clocale>

class TestNumberText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void numberText_data();
    void numberText();
    void numberTextIgnoresLocale();
    void dateText_data();
    void dateText();
    void dateFormatCodes_data();
    void dateFormatCodes();
    void stylesList();
};

void TestNumberText::numberText_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << "42"
                           << "42";
    QTest::newRow("whole with point") << "3.0"
                                      << "3";
    QTest::newRow("negative zero") << "-0"
                                   << "0";
    QTest::newRow("exponent whole") << "1E3"
                                    << "1000";
    QTest::newRow("plus sign") << "+7"
                               << "7";
    QTest::newRow("fraction") << "42.5"
                              << "42.5";
    // Fractions keep ten significant digits, which also hides binary noise: 0.30000000000000004
    // rounds to 0.3.
    QTest::newRow("ten digits") << "3.14159265358979"
                                << "3.141592654";
    QTest::newRow("binary noise") << "0.30000000000000004"
                                  << "0.3";
    QTest::newRow("small") << "-1.5E-007"
                           << "-1.5e-07";
    // Whole numbers below 1e15 are written digit by digit, and from 1e15 on the ten-digit form
    // takes over. The row after this one pins the border, since 999999999999999 in ten digits
    // would also read 1e+15.
    QTest::newRow("1e15") << "1e15"
                          << "1e+15";
    QTest::newRow("largest whole") << "999999999999999"
                                   << "999999999999999";
    QTest::newRow("point first") << ".5"
                                 << "0.5";
    // Text that is not entirely a plain decimal number comes back unchanged, white space included.
    // Words and notations that a C number parser may accept, such as inf, NaN and 0x10, count as
    // text here too.
    QTest::newRow("error value") << "#N/A"
                                 << "#N/A";
    QTest::newRow("leading space") << " 4"
                                   << " 4";
    QTest::newRow("trailing text") << "4 cues"
                                   << "4 cues";
    QTest::newRow("infinity word") << "inf"
                                   << "inf";
    QTest::newRow("not a number word") << "NaN"
                                       << "NaN";
    QTest::newRow("hexadecimal") << "0x10"
                                 << "0x10";
    // The value overflows a double, so the written text is kept rather than turned into infinity.
    QTest::newRow("out of range") << "1e400"
                                  << "1e400";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("comma decimal") << "4,5"
                                   << "4,5";
}

void TestNumberText::numberText()
{
    QFETCH(QString, value);
    QFETCH(QString, text);
    // The leading :: is needed because the test method of the same name hides the free function
    // inside the class.
    QCOMPARE(::numberText(value), text);
}

void TestNumberText::numberTextIgnoresLocale()
{
    // A German desktop writes decimal commas; workbook numbers never do.
    const QLocale saved;
    // Qt and the C library keep separate locales, so both are switched before the checks and put
    // back after them.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    QCOMPARE(::numberText("42.5"), QString("42.5"));
    QCOMPARE(excelSerialDateText("m/d/yyyy", 367.5), QString("1/1/1901 12:00"));
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(saved);
}

void TestNumberText::dateText_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("x");
    QTest::addColumn<bool>("date1904");
    QTest::addColumn<QString>("text");
    // Looks the code up by its built-in id, so these rows also depend on the built-in table
    // holding the right codes.
    const auto format = [](int id) {
        return builtInNumberFormats().value(id);
    };
    // Serial 1 is 12/31/1899, so 367 is 366 days later: 1/1/1901. The format's own layout is not
    // followed, as the next row gets the same text from another code.
    QTest::newRow("date") << format(14) << 367.0 << false << "1/1/1901";
    QTest::newRow("day and month names ignored") << format(15) << 367.0 << false << "1/1/1901";
    QTest::newRow("first serial day") << format(14) << 1.0 << false << "12/31/1899";
    // From serial 61 on, the result agrees with the date a spreadsheet shows. Excel counts a 29
    // February 1900 that never existed, so its own dates for lower serials are one day later than
    // those given here.
    QTest::newRow("after the leap-year gap") << format(14) << 61.0 << false << "3/1/1900";
    QTest::newRow("date and time") << format(22) << 367.5 << false << "1/1/1901 12:00";
    QTest::newRow("evening AM/PM") << format(18) << 0.75 << false << "6:00 PM";
    QTest::newRow("midnight") << format(20) << 0.0 << false << "0:00";
    QTest::newRow("midnight AM/PM") << format(18) << 0.0 << false << "12:00 AM";
    // Seconds that are zero are dropped even though the format asks for them; the one-second row
    // below shows them when they are not.
    QTest::newRow("noon") << format(21) << 0.5 << false << "12:00";
    QTest::newRow("noon AM/PM") << format(18) << 0.5 << false << "12:00 PM";
    QTest::newRow("one second") << format(21) << 0.0000115740740740741 << false << "0:00:01";
    // A serial of 1 or more shows its date even under a time-only format, so 1.5 gives a day and a
    // time and not 36 hours.
    QTest::newRow("elapsed hours not summed") << format(46) << 1.5 << false << "12/31/1899 12:00";
    QTest::newRow("lower-case am/pm") << "h:mm am/pm" << 0.25 << false << "6:00 AM";
    QTest::newRow("A/P is not AM/PM") << "h:mm A/P" << 0.75 << false << "18:00";
    // A quarter day before serial 0 is 18:00 on the previous day, and below serial 1 only the time
    // is shown.
    QTest::newRow("negative serial") << format(20) << -0.25 << false << "18:00";
    // A fraction that rounds up to a whole day is the next day at midnight.
    QTest::newRow("rounds into the next day") << format(22) << 367.999999 << false << "1/2/1901";
    // Rounding comes before the choice between time and date: 0.999999999 becomes 1, so a date
    // appears instead of 0:00.
    QTest::newRow("rounds to the first day") << format(22) << 0.999999999 << false << "12/31/1899";
    QTest::newRow("negative rounds to zero") << format(20) << -0.000000001 << false << "0:00";
    // The 1904 date system counts from 1 January 1904.
    QTest::newRow("1904 date") << format(14) << 43830.0 << true << "1/1/2024";
    QTest::newRow("1904 first day") << format(14) << 1.0 << true << "1/2/1904";
    QTest::newRow("1904 time only") << format(18) << 0.75 << true << "6:00 PM";
    // The two date systems lie 1462 days apart, so serial 43830 is 12/31/2019 here and 1/1/2024 in
    // the 1904 row above.
    QTest::newRow("1900 same serial") << format(14) << 43830.0 << false << "12/31/2019";
    // Serials that no calendar can hold fall back to plain number text.
    QTest::newRow("not finite") << format(14) << qInf() << false << "inf";
    QTest::newRow("past any calendar") << format(14) << 1e300 << false << "1e+300";
}

void TestNumberText::dateText()
{
    QFETCH(QString, format);
    QFETCH(double, x);
    QFETCH(bool, date1904);
    QFETCH(QString, text);
    QCOMPARE(excelSerialDateText(format, x, date1904), text);
}

void TestNumberText::dateFormatCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("isDate");
    QTest::newRow("iso date") << "yyyy-mm-dd" << true;
    QTest::newRow("escaped date") << "yyyy\\-mm\\-dd" << true;
    // Quoted text is skipped, or the d, y and s of this word would make a day count look like a
    // date.
    QTest::newRow("quoted word") << "0 \"days\"" << false;
    // The d in Red must not count as a day, while the bracketed h and mm in the rows below do mark
    // elapsed time.
    QTest::newRow("colour section") << "[Red]0.00" << false;
    QTest::newRow("locale section") << "[$€-407]#,##0.00" << false;
    QTest::newRow("elapsed hours") << "[h]:mm" << true;
    QTest::newRow("elapsed minutes only") << "[mm]" << true;
    QTest::newRow("upper-case letters") << "DD.MM.YYYY" << true;
    QTest::newRow("general") << "General" << false;
    QTest::newRow("boolean words") << "\"TRUE\";\"TRUE\";\"FALSE\"" << false;
    QTest::newRow("scientific") << "0.00E+00" << false;
}

void TestNumberText::dateFormatCodes()
{
    QFETCH(QString, code);
    QFETCH(bool, isDate);
    QCOMPARE(isDateFormatCode(code), isDate);
}

void TestNumberText::stylesList()
{
    // Custom codes replace built-in ones of the same id; only the cell formats count.
    StylesParser parser;
    // The parsed list has one entry per xf inside cellXfs, in order, because a cell's style number
    // is an index into it. Counting the xf in cellStyleXfs would shift every entry by one.
    parser.parse(R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
        <numFmts><numFmt numFmtId="164" formatCode="yyyy-mm-dd"/>
                 <numFmt numFmtId="165" formatCode="0 &quot;days&quot;"/>
                 <numFmt numFmtId="14" formatCode="0.00"/>
                 <numFmt numFmtId="166" formatCode="[Red]0"/><numFmt numFmtId="166" formatCode="h:mm"/>
                 <numFmt formatCode="d"/></numFmts>
        <cellStyleXfs><xf numFmtId="22"/></cellStyleXfs>
        <cellXfs><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="165"/><xf numFmtId="14"/>
                 <xf numFmtId="22"/><xf/><xf numFmtId="x"/><xf numFmtId="166"/><xf numFmtId="47"/>
                 <xf numFmtId="48"/></cellXfs>
        <dxfs><dxf><numFmt numFmtId="167" formatCode="mm:ss"/></dxf></dxfs>
        </styleSheet>)");
    // Formats that are not dates leave an empty entry so that later indexes stay right. Id 14 is
    // empty because its custom code 0.00 hides the built-in date, and id 166 is h:mm because the
    // later definition wins.
    QCOMPARE(
        parser.styles(),
        QStringList({"", "yyyy-mm-dd", "", "", "m/d/yyyy h:mm", "", "", "h:mm", "mm:ss.0", ""}));

    StylesParser prefixed;
    prefixed.parse(
        R"(<x:styleSheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
        <x:cellXfs><x:xf numFmtId="14"/></x:cellXfs></x:styleSheet>)");
    QCOMPARE(prefixed.styles(), QStringList({"m/d/yyyy"}));

    // The input ends inside the second xf, so just the completed one is listed.
    StylesParser truncated;
    truncated.parse(R"(<styleSheet><cellXfs><xf numFmtId="14"/><xf numFmtId="2)");
    QCOMPARE(truncated.styles(), QStringList({"m/d/yyyy"}));
}

QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_NumberText.moc"
