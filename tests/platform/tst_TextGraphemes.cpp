/*
 * Checks that text length is counted in characters as a reader sees them, not in UTF-16 units.
 */
#include "platform/TextGraphemes.h"

#include <QtTest>

class TestTextGraphemes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void counts_data();
    void counts();
};

void TestTextGraphemes::counts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("expected");
    QTest::newRow("empty") << QString() << qsizetype(0);
    QTest::newRow("ascii") << QStringLiteral("Walk-in") << qsizetype(7);
    // The accent joins the "e" before it, so five units count as 4.
    QTest::newRow("combining accent") << QStringLiteral("Cafe\u0301") << qsizetype(4);
    QTest::newRow("surrogate pair") << QStringLiteral("\U0001F3AC") << qsizetype(1);
    // Two regional indicators, four units in all, form one flag.
    QTest::newRow("flag") << QStringLiteral("\U0001F1E9\U0001F1EA") << qsizetype(1);
    QTest::newRow("skin tone") << QStringLiteral("\U0001F44D\U0001F3FD!") << qsizetype(2);
    QTest::newRow("crlf") << QStringLiteral("a\r\nb") << qsizetype(3);
    // Only CR followed by LF joins into one; in this order they stay apart, giving 4 instead of 3.
    QTest::newRow("cr and lf apart") << QStringLiteral("a\n\rb") << qsizetype(4);
    QTest::newRow("latin-1 and controls") << QStringLiteral("\u00e9\u00ad\t\u007f") << qsizetype(4);
    // The first letter would count alone, but the accent after it joins it, leaving 2 with the
    // "x".
    QTest::newRow("accent after latin-1") << QStringLiteral("\u00e9\u0301x") << qsizetype(2);
}

void TestTextGraphemes::counts()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, expected);
    QCOMPARE(graphemeCount(text), expected);
}

QTEST_GUILESS_MAIN(TestTextGraphemes)
#include "tst_TextGraphemes.moc"
