/*
 * Checks how print settings are written to and read from a UserDefaults store, and how a paper
 * size gets its display name. Before each test, init() opens a store on a file in a temporary
 * directory; the tests then either save a PrintConfiguration and load it again, or put raw values
 * under the keys to see how the loaders treat them. The common rule is that a stored value of the
 * wrong type or outside its range gives way to the default, and that bad entries in a collection
 * are dropped while good ones stay.
 */
#include "StackFixtures.h"
#include "model/ColorText.h"
#include "platform/UserDefaults.h"
#include "printing/PrintSettingsPersistence.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

class TestPrintSettingsPersistence : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this by name before each test function and before each row of a data-driven
    // one, so it is not a test itself.
    void init();
    void firstLaunchDefaults();
    void fontSizeRange_data();
    void fontSizeRange();
    void flagsReadAsBooleansOnly();
    void savesAndReadsBack();
    void hiddenColumnsDropEmptySetsAndBadEntries();
    void highlightColorsByKeyword();
    void paperNames_data();
    void paperNames();

private:
    // Declared before the store: members are destroyed in reverse order, so the store is gone
    // before its directory is deleted.
    QTemporaryDir m_dir;
    std::unique_ptr<UserDefaults> m_defaults;
};

void TestPrintSettingsPersistence::init()
{
    // The time in milliseconds gives each run its own file. Two runs within the same millisecond
    // would share a name, which is why the keys below are removed as well.
    m_defaults = std::make_unique<UserDefaults>(m_dir.filePath(
        QStringLiteral("defaults-%1.json").arg(QDateTime::currentMSecsSinceEpoch())));
    const auto keys = {PrintSettingsKeys::landscapeOrientation, PrintSettingsKeys::fontSize,
                       PrintSettingsKeys::hiddenColumns,        PrintSettingsKeys::hiddenTimers,
                       PrintSettingsKeys::highlightColors,      PrintSettingsKeys::showHeaders};
    for (const QString &key : keys)
        m_defaults->remove(key);
}

void TestPrintSettingsPersistence::firstLaunchDefaults()
{
    // With nothing stored, the rules and the document name passed to loadSaved come back
    // unchanged; the remaining options come from built-in defaults.
    const QList<HighlightColorSetting> rules = HighlightColorSetting::defaultRules();
    const PrintOptions options
        = PrintOptions::loadSaved(*m_defaults, rules, QStringLiteral("Gala"));
    QCOMPARE(loadPrintOrientation(*m_defaults), PrintOrientation::portrait);
    QCOMPARE(options.fontSize, 11.0);
    QVERIFY(options.showColumnHeaders && options.useHighlightColors && options.showPageNumbers
            && options.showDocumentInfo && options.newPagePerStack);
    QCOMPARE(options.highlightColors, rules);
    QCOMPARE(options.documentName, QStringLiteral("Gala"));
    QVERIFY(loadPrintHiddenColumns(*m_defaults).isEmpty());
    QVERIFY(loadPrintHiddenTimers(*m_defaults).isEmpty());
}

// Sizes from 7 to 20 are accepted, both ends included. Anything else falls back to 11 and is not
// moved to the nearest limit: 21 gives 11, not 20. A whole number is as good as a double, but text
// is refused even when it reads as a number.
void TestPrintSettingsPersistence::fontSizeRange_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<double>("size");
    QTest::newRow("6 is too small") << QVariant(6.0) << 11.0;
    QTest::newRow("7 is kept") << QVariant(7.0) << 7.0;
    QTest::newRow("12.5 is kept") << QVariant(12.5) << 12.5;
    QTest::newRow("20 is kept") << QVariant(20) << 20.0;
    QTest::newRow("21 is too large") << QVariant(21.0) << 11.0;
    QTest::newRow("text is not a number") << QVariant(QStringLiteral("14")) << 11.0;
}

void TestPrintSettingsPersistence::fontSizeRange()
{
    QFETCH(QVariant, stored);
    m_defaults->setValue(PrintSettingsKeys::fontSize, stored);
    // QTEST compares the result with the column named "size" in the current row.
    QTEST(PrintOptions::loadSaved(*m_defaults, {}, QString()).fontSize, "size");
}

void TestPrintSettingsPersistence::flagsReadAsBooleansOnly()
{
    m_defaults->setValue(PrintSettingsKeys::showHeaders, false);
    m_defaults->setValue(PrintSettingsKeys::withColors, QStringLiteral("no"));
    // QVariant would turn the text "yes" into true, so portrait here shows that the stored type is
    // checked and not merely converted.
    m_defaults->setValue(PrintSettingsKeys::landscapeOrientation, QStringLiteral("yes"));
    const PrintOptions options = PrintOptions::loadSaved(*m_defaults, {}, QString());
    QVERIFY(!options.showColumnHeaders);
    QVERIFY(options.useHighlightColors);
    QCOMPARE(loadPrintOrientation(*m_defaults), PrintOrientation::portrait);
}

void TestPrintSettingsPersistence::savesAndReadsBack()
{
    const CueStack stack = makeStack({QStringLiteral("#"), QStringLiteral("Description")}, {});
    PrintConfiguration configuration;
    configuration.stackIDs = {stack.id};
    // The values set here differ from the defaults (portrait, 11, flags on), so reading them back
    // cannot succeed by falling back to defaults.
    configuration.orientation = PrintOrientation::landscape;
    configuration.hiddenColumns.insert(stack.id, {stack.columns.at(1).id});
    configuration.hiddenTimers = {stack.id};
    configuration.options.fontSize = 14;
    configuration.options.showPageNumbers = false;
    configuration.options.newPagePerStack = false;
    configuration.options.documentName = QStringLiteral("Not kept");
    savePrintSettings(*m_defaults, configuration);

    QCOMPARE(loadPrintOrientation(*m_defaults), PrintOrientation::landscape);
    const PrintOptions options = PrintOptions::loadSaved(*m_defaults, {}, QStringLiteral("Now"));
    QCOMPARE(options.fontSize, 14.0);
    QVERIFY(!options.showPageNumbers && !options.newPagePerStack && options.showColumnHeaders);
    // The document name belongs to the open show and is not restored from the settings: the
    // caller's "Now" is returned, not the "Not kept" that was in the saved configuration.
    QCOMPARE(options.documentName, QStringLiteral("Now"));
    QCOMPARE(loadPrintHiddenColumns(*m_defaults), configuration.hiddenColumns);
    QCOMPARE(loadPrintHiddenTimers(*m_defaults), configuration.hiddenTimers);
    // Kept in the typed store's own forms: a flag, a double, bytes of JSON and a text list.
    QCOMPARE(m_defaults->boolValue(PrintSettingsKeys::landscapeOrientation), std::optional(true));
    QVERIFY(m_defaults->dataValue(PrintSettingsKeys::hiddenColumns).has_value());
    QVERIFY(m_defaults->listValue(PrintSettingsKeys::hiddenTimers).has_value());
}

void TestPrintSettingsPersistence::hiddenColumnsDropEmptySetsAndBadEntries()
{
    const QUuid stack = QUuid::createUuid();
    const QUuid column = QUuid::createUuid();
    PrintConfiguration configuration;
    // A stack with no hidden columns is the same as a stack not listed, so its empty set is left
    // out and the saved object has no entries.
    configuration.hiddenColumns.insert(stack, {});
    savePrintSettings(*m_defaults, configuration);
    QCOMPARE(*m_defaults->dataValue(PrintSettingsKeys::hiddenColumns), QByteArray("{}"));

    QJsonObject object;
    // One good column beside a bad one, and a bad stack key with a good column. Only the pair of
    // valid ids survives: the bad column is dropped alone, the bad key together with its whole
    // list.
    object.insert(uuidText(stack), QJsonArray {uuidText(column), QStringLiteral("nope")});
    object.insert(QStringLiteral("not a uuid"), QJsonArray {uuidText(column)});
    m_defaults->setValue(PrintSettingsKeys::hiddenColumns,
                         QJsonDocument(object).toJson(QJsonDocument::Compact));
    const QHash<QUuid, QSet<QUuid>> hidden = loadPrintHiddenColumns(*m_defaults);
    QCOMPARE(hidden.size(), 1);
    QCOMPARE(hidden.value(stack), QSet<QUuid> {column});

    // Bytes that do not parse as JSON count as nothing hidden, and so does a value of the wrong
    // type under the timers key below.
    m_defaults->setValue(PrintSettingsKeys::hiddenColumns, QByteArray("{not json"));
    QVERIFY(loadPrintHiddenColumns(*m_defaults).isEmpty());
    m_defaults->setValue(PrintSettingsKeys::hiddenTimers,
                         QStringList {uuidText(stack), QStringLiteral("bad")});
    QCOMPARE(loadPrintHiddenTimers(*m_defaults), QSet<QUuid> {stack});
    m_defaults->setValue(PrintSettingsKeys::hiddenTimers, QStringLiteral("not a list"));
    QVERIFY(loadPrintHiddenTimers(*m_defaults).isEmpty());
}

void TestPrintSettingsPersistence::highlightColorsByKeyword()
{
    // The keywords differ only in case and so share one lower-case key in the saved object. The
    // first rule's colour, 112233, is kept; 445566 from the second is not. Colours are saved as
    // six hex digits without a number sign.
    QList<HighlightColorSetting> rules
        = makeRules({QStringLiteral("Video"), QStringLiteral("video")});
    rules[0].color = QColor(0x11, 0x22, 0x33);
    rules[1].color = QColor(0x44, 0x55, 0x66);
    PrintConfiguration configuration;
    configuration.options.highlightColors = rules;
    savePrintSettings(*m_defaults, configuration);
    const QJsonObject saved
        = QJsonDocument::fromJson(*m_defaults->dataValue(PrintSettingsKeys::highlightColors))
              .object();
    QCOMPARE(saved, (QJsonObject {{QStringLiteral("video"), QStringLiteral("112233")}}));

    // The stored key "demo" has to match the rule "Demo", while "other" matches no rule and must
    // not add one.
    m_defaults->setValue(PrintSettingsKeys::highlightColors,
                         QByteArray(R"({"demo":"800000","other":"00FF00"})"));
    QList<HighlightColorSetting> screen
        = makeRules({QStringLiteral("Demo"), QStringLiteral("Cam")});
    const QList<HighlightColorSetting> paper = loadPrintHighlightColors(*m_defaults, screen);
    QCOMPARE(paper.size(), 2);
    // The list on paper follows the screen rules: order, id and keyword come from them, and only
    // the colour is replaced. "Cam" has no stored colour, so its rule stays exactly as on screen.
    QCOMPARE(paper.at(0).id, screen.at(0).id);
    QCOMPARE(paper.at(0).keyword, QStringLiteral("Demo"));
    QCOMPARE(paper.at(0).color, colorFromHex(QStringLiteral("800000")));
    QCOMPARE(paper.at(1), screen.at(1));
}

void TestPrintSettingsPersistence::paperNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << QString() << 612.0 << 792.0 << QStringLiteral("US Letter");
    QTest::newRow("letter within 2 points")
        << QString() << 613.5 << 791.0 << QStringLiteral("US Letter");
    QTest::newRow("614 is not letter")
        << QString() << 614.0 << 792.0 << QStringLiteral("614 × 792 pt");
    QTest::newRow("legal") << QStringLiteral("Legal") << 612.0 << 1008.0
                           << QStringLiteral("US Legal");
    QTest::newRow("A4 landscape") << QString() << 842.0 << 595.0 << QStringLiteral("A4");
    QTest::newRow("tabloid") << QString() << 792.0 << 1224.0 << QStringLiteral("Tabloid");
    QTest::newRow("platform name without na-") << QStringLiteral("na-number-10-envelope") << 297.0
                                               << 684.0 << QStringLiteral("number-10-envelope");
    QTest::newRow("size when unnamed")
        << QString() << 700.9 << 500.2 << QStringLiteral("500 × 700 pt");
}

void TestPrintSettingsPersistence::paperNames()
{
    QFETCH(QString, name);
    QFETCH(double, width);
    QFETCH(double, height);
    // An empty name in a row stands for a paper that came without a name and is passed on as no
    // value at all.
    const std::optional<QString> given = name.isEmpty() ? std::nullopt : std::optional(name);
    QTEST(paperDisplayName(given, width, height), "shown");
}

// Settings and colour values need no window system, so a plain core application is enough and the
// test runs without a display.
QTEST_GUILESS_MAIN(TestPrintSettingsPersistence)
#include "tst_PrintSettingsPersistence.moc"
