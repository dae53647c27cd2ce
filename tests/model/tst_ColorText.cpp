/*
 * Checks the conversion between colours and hex text in both directions, then the JSON form of a
 * highlight rule that contains such a colour. Table rows pin the reading of tidy, untidy and
 * unreadable text, and the writing of colours from several colour models. A loop over the 8-bit
 * values then joins both directions and expects the text back unchanged. The rule test goes
 * through the show-file codec, including its error path for a bad id.
 */
#include "model/ColorText.h"
#include "model/HighlightColorSetting.h"
#include "model/ShowFileCodec.h"

#include <QJsonObject>
#include <QtTest>

namespace {

// 8-bit components of a colour read from text, which are exact multiples of 1/255.
QList<int> components(const QColor &color)
{
    // The components come back as floating-point numbers, so a value such as 128/255 times 255 may
    // land just below 128. Rounding gives 128 where cutting off the fraction could give 127.
    return {qRound(color.redF() * 255), qRound(color.greenF() * 255), qRound(color.blueF() * 255),
            qRound(color.alphaF() * 255)};
}

} // namespace

class TestColorText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void reading_data();
    void reading();
    void writing_data();
    void writing();
    void eightBitColoursSurviveTheRoundTrip();
    void ruleJson();
};

void TestColorText::reading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("rgba");

    const QList<int> orange {255, 128, 0, 255};
    // These are 8-bit steps, so 1 means 1/255 and not full strength: a nearly black, nearly
    // transparent colour. It differs from the opaque black expected below for six unreadable
    // characters, so the rows can tell a wrong length from unreadable digits.
    const QList<int> fallback {1, 1, 0, 1};
    QTest::newRow("six digits") << "FF8000" << orange;
    QTest::newRow("number sign") << "#FF8000" << orange;
    QTest::newRow("lower case in spaces with line break") << "  ff8000\n" << orange;
    QTest::newRow("signs and punctuation at both ends") << "##FF8000;\u2022" << orange;
    // Each digit is doubled, so "a" becomes AA, and alpha is full.
    QTest::newRow("three digits") << "abc" << QList<int> {0xAA, 0xBB, 0xCC, 255};
    QTest::newRow("three digits white") << "#fff" << QList<int> {255, 255, 255, 255};
    // Alpha comes last: 80 is the 128 at the end. Qt's own eight-digit names put alpha first.
    QTest::newRow("eight digits") << "FF000080" << QList<int> {255, 0, 0, 128};
    QTest::newRow("eight digits with sign") << " #00000000 " << QList<int> {0, 0, 0, 0};
    QTest::newRow("empty") << "" << fallback;
    QTest::newRow("only signs") << "#  #" << fallback;
    QTest::newRow("one digit") << "F" << fallback;
    QTest::newRow("five digits") << "12345" << fallback;
    QTest::newRow("seven digits") << "#1234567" << fallback;
    QTest::newRow("ten digits") << "FF8000FF00" << fallback;
    // The number of characters chooses the form and the scan for digits gives the value. Six
    // characters without a digit thus mean value 0 with full alpha, not the fallback.
    QTest::newRow("six non-digits") << "GGGGGG" << QList<int> {0, 0, 0, 255};
    // With its spaces the text has eight characters, so it is read with alpha. The scan stops
    // after FF, and the value 000000FF is black with alpha 255.
    QTest::newRow("inner spaces stop the scan") << "FF 00 00" << QList<int> {0, 0, 0, 255};
    // The eight characters choose the form with alpha, but the scan skips the prefix. The value
    // 00FF8000 gives red 0, green 255, blue 128 and alpha 0.
    QTest::newRow("0x prefix counts as characters") << "0xFF8000" << QList<int> {0, 255, 128, 0};
    QTest::newRow("upper-case prefix, three characters") << "0XF" << QList<int> {0, 0, 255, 255};
    // The scan ends at G with the value 0x12, which fills the lowest place of a six-digit colour,
    // blue.
    QTest::newRow("digits after a non-digit are not read")
        << "12G456" << QList<int> {0, 0, 0x12, 255};
    // An accent written as its own mark is one character with its letter.
    QTest::newRow("characters, not code units") << "e\u0301ABCDE" << QList<int> {0, 0, 14, 255};
}

void TestColorText::reading()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, rgba);
    const QColor color = colorFromHex(text);
    QVERIFY(color.isValid());
    QCOMPARE(components(color), rgba);
}

void TestColorText::writing_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("text");

    QTest::newRow("opaque white") << QColor::fromRgbF(1, 1, 1) << "FFFFFF";
    QTest::newRow("opaque red") << QColor::fromRgbF(1, 0, 0) << "FF0000";
    // Half of 255 is 127.5, which is expected to round up to 128, written as 80.
    QTest::newRow("half-transparent red") << QColor::fromRgbF(1, 0, 0, 0.5) << "FF000080";
    QTest::newRow("transparent black") << QColor::fromRgbF(0, 0, 0, 0) << "00000000";
    QTest::newRow("upper-case digits") << QColor::fromRgb(0xAB, 0xCD, 0xEF) << "ABCDEF";
    QTest::newRow("mid grey rounds up") << QColor::fromRgbF(0.5, 0.5, 0.5) << "808080";
    QTest::newRow("nearly opaque") << QColor::fromRgb(0, 0, 0, 254) << "000000FE";
    // This colour and the next are not stored as RGB, so they must be converted before their
    // components are written.
    QTest::newRow("hue, saturation, value") << QColor::fromHsv(120, 255, 255) << "00FF00";
    QTest::newRow("printer colour") << QColor::fromCmykF(0, 1, 1, 0) << "FF0000";
    QTest::newRow("beyond the gamut is clamped")
        << QColor::fromRgbF(1.5f, -0.25f, 0.0f) << "FF0000";
    // A default-made QColor is invalid, yet it is written as opaque black without alpha digits.
    QTest::newRow("no colour") << QColor() << "000000";
}

void TestColorText::writing()
{
    QFETCH(QColor, color);
    QFETCH(QString, text);
    QCOMPARE(hexStringFromColor(color), text);
}

void TestColorText::eightBitColoursSurviveTheRoundTrip()
{
    for (int v = 0; v < 256; ++v) {
        // The three channels follow different sequences, so swapped channels show up: v = 1 gives
        // "01FE07". As 7 is odd, the third channel also takes each value from 0 to 255 once.
        const QString opaque = QString::asprintf("%02X%02X%02X", v, 255 - v, (v * 7) % 256);
        QCOMPARE(hexStringFromColor(colorFromHex(opaque)), opaque);
        QCOMPARE(hexStringFromColor(colorFromHex(hexStringFromColor(colorFromHex(opaque)))),
                 opaque);
        // Alpha 255 is left out because an opaque colour is written with six digits, so eight
        // digits ending in FF would not come back as they were.
        if (v < 255) {
            const QString translucent = opaque + QString::asprintf("%02X", v);
            QCOMPARE(hexStringFromColor(colorFromHex(translucent)), translucent);
        }
        // Three digits come back as six.
        const int d = v % 16;
        // For d = 3 the short text is "3C3" and the expected one "33CC33".
        const QString shortForm = QString::asprintf("%X%X%X", d, 15 - d, d);
        QCOMPARE(hexStringFromColor(colorFromHex(shortForm)),
                 QString::asprintf("%X%X%X%X%X%X", d, d, 15 - d, 15 - d, d, d));
    }
}

void TestColorText::ruleJson()
{
    // The texts below depend on the order of the default rules: the second one must be "demo".
    const HighlightColorSetting rule = HighlightColorSetting::defaultRules().at(1);
    const QJsonObject json = ShowFileCodec::highlightRuleToJson(rule);
    // QJsonObject gives its keys sorted, so this list also proves that no other key is written.
    QCOMPARE(json.keys(), (QStringList {"color", "id", "keyword"}));
    QCOMPARE(json.value("keyword").toString(), QStringLiteral("demo"));
    QCOMPARE(json.value("color").toString(), QStringLiteral("FF3B30"));
    QCOMPARE(json.value("id").toString(), uuidText(rule.id));
    QCOMPARE(json.value("id").toString(), json.value("id").toString().toUpper());

    const auto read = ShowFileCodec::highlightRuleFromJson(json);
    QVERIFY(read);
    QCOMPARE(read.value(), rule);

    // Ids and colours are read whatever their case, and the number sign is accepted, so the result
    // must equal the rule made from the written form.
    QJsonObject lowerCase = json;
    lowerCase["id"] = json.value("id").toString().toLower();
    lowerCase["color"] = QStringLiteral("#ff3b30");
    QCOMPARE(ShowFileCodec::highlightRuleFromJson(lowerCase).value(), rule);

    QJsonObject badId = json;
    badId["id"] = QStringLiteral("video");
    // The second argument is the place of the rule in the file; the error must extend it with the
    // failing key.
    const auto failed = ShowFileCodec::highlightRuleFromJson(badId, QStringLiteral("rules[3]"));
    QVERIFY(!failed);
    QCOMPARE(failed.error().keyPath, QStringLiteral("rules[3].id"));
}

QTEST_GUILESS_MAIN(TestColorText)
#include "tst_ColorText.moc"
