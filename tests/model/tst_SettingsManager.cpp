/*
 * Checks how SettingsManager loads, changes and saves one settings record, kept as JSON bytes
 * under a single key of a UserDefaults store. Every test starts with an empty store in a temporary
 * directory; it either puts bytes there before constructing a manager, or changes settings through
 * the manager and then inspects the stored bytes. A missing or mistyped field is expected to
 * reject the whole record in favour of the defaults, and loading must leave the stored bytes
 * alone. Managers work on the fixture's store, so they have to be gone before it is replaced.
 */
#include "model/ColorText.h"
#include "model/SettingsManager.h"
#include "platform/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// The tests read and write the store directly under this key, so it must stay the same as the one
// the manager uses.
const QString key = QStringLiteral("AppSettings");

// A complete stored value, with fields the caller may change or remove.
QJsonObject storedSettings()
{
    // Font size, font colour, clock size, the flag and the number of rules differ from the
    // defaults, for example 18 against 14, so a loaded record cannot be mistaken for a fallback.
    return QJsonObject {
        {QStringLiteral("fontSize"), 18},
        {QStringLiteral("fontColor"), QStringLiteral("FFEE00")},
        {QStringLiteral("backgroundColor"), QStringLiteral("101010")},
        {QStringLiteral("countdownColor"), QStringLiteral("FF0000")},
        {QStringLiteral("dateTimeColor"), QStringLiteral("00FF00")},
        {QStringLiteral("tableBackgroundColor"), QStringLiteral("202020")},
        {QStringLiteral("clockFontSize"), 85},
        {QStringLiteral("stopAtZero"), false},
        {QStringLiteral("highlightColors"),
         QJsonArray {QJsonObject {
             {QStringLiteral("id"), QStringLiteral("0F8C4D2E-1B7A-4C3D-9E5F-6A7B8C9D0E1F")},
             {QStringLiteral("keyword"), QStringLiteral("cue light")},
             {QStringLiteral("color"), QStringLiteral("FFA500")}}}}};
}

// Gives the exact bytes that tests later compare with the store. QJsonObject writes its keys in
// sorted order, so the order of insertion has no effect on the result.
QByteArray bytes(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

class TestSettingsManager : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void firstLaunchUsesDefaultsAndStoresNothing();
    void loadsStoredValue();
    void clockSizeIsLimitedOnlyWhenLoaded_data();
    void clockSizeIsLimitedOnlyWhenLoaded();
    void unreadableValueGivesAllDefaults_data();
    void unreadableValueGivesAllDefaults();
    void colourOfUnexpectedLengthUsesTheFallback();
    void changeStoresTheWholeRecordAsCompactJson();
    void equalValueIsNeitherWrittenNorSignalled();
    void sizeWithoutJsonFormKeepsTheStoredValue_data();
    void sizeWithoutJsonFormKeepsTheStoredValue();
    void defaultsRoundTrip();
    void createsTheShortcutStore();

private:
    // Declared before the store so that it is destroyed after it: the store's file lies in this
    // directory, which is deleted along with the object.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<UserDefaults> m_defaults;
};

// Qt Test runs this before every test function and every data row. The old store is released
// first, because replacing m_dir deletes the directory that holds its file. loadsStoredValue also
// calls it directly to get a second empty store.
void TestSettingsManager::init()
{
    m_defaults.reset();
    m_dir = std::make_unique<QTemporaryDir>();
    m_defaults = std::make_unique<UserDefaults>(m_dir->filePath(QStringLiteral("defaults.json")));
}

void TestSettingsManager::firstLaunchUsesDefaultsAndStoresNothing()
{
    SettingsManager manager(*m_defaults);
    // A reference into the manager, valid only while the manager lives.
    const Settings &s = manager.settings();
    QCOMPARE(s.fontSize, 14.0);
    QCOMPARE(s.fontColor, QColor(255, 255, 255));
    QCOMPARE(s.backgroundColor, Settings::standardDarkGray());
    QCOMPARE(s.countdownColor, Settings::standardRed());
    QCOMPARE(s.dateTimeColor, Settings::standardGreen());
    QCOMPARE(s.tableBackgroundColor, Settings::standardDarkGray());
    QCOMPARE(s.clockFontSize, 80.0);
    QCOMPARE(s.stopAtZero, true);
    QCOMPARE(s.highlightColors.size(), 2);
    QCOMPARE(s.highlightColors.at(0).keyword, QStringLiteral("video"));
    QCOMPARE(s.highlightColors.at(1).keyword, QStringLiteral("demo"));
    QVERIFY(s.highlightColors.at(0).id != s.highlightColors.at(1).id);
    QVERIFY(!m_defaults->contains(key));
    // Reopening still finds nothing stored.
    UserDefaults reread(m_defaults->filePath());
    QVERIFY(!reread.contains(key));
}

void TestSettingsManager::loadsStoredValue()
{
    // The value has to be in place before the manager is constructed for loading to find it.
    m_defaults->setValue(key, bytes(storedSettings()));
    SettingsManager manager(*m_defaults);
    const Settings &s = manager.settings();
    QCOMPARE(s.fontSize, 18.0);
    // Expected colours go through colorFromHex as well, so this test checks which field each text
    // lands in, not how hex digits are parsed.
    QCOMPARE(s.fontColor, colorFromHex(QStringLiteral("FFEE00")));
    QCOMPARE(s.backgroundColor, colorFromHex(QStringLiteral("101010")));
    QCOMPARE(s.countdownColor, colorFromHex(QStringLiteral("FF0000")));
    QCOMPARE(s.dateTimeColor, colorFromHex(QStringLiteral("00FF00")));
    QCOMPARE(s.tableBackgroundColor, colorFromHex(QStringLiteral("202020")));
    QCOMPARE(s.clockFontSize, 85.0);
    QCOMPARE(s.stopAtZero, false);
    QCOMPARE(s.highlightColors.size(), 1);
    QCOMPARE(s.highlightColors.at(0).keyword, QStringLiteral("cue light"));
    QCOMPARE(s.highlightColors.at(0).id,
             QUuid(QStringLiteral("0F8C4D2E-1B7A-4C3D-9E5F-6A7B8C9D0E1F")));
    // Key order and whitespace do not matter to the reader.
    init();
    m_defaults->setValue(key, QJsonDocument(storedSettings()).toJson(QJsonDocument::Indented));
    // The temporary manager lives until the whole comparison has been evaluated, so reading
    // through its settings reference works here.
    QCOMPARE(SettingsManager(*m_defaults).settings().fontSize, 18.0);
}

// The accepted range on loading is 70 to 90 inclusive. Values outside move to the nearer bound, so
// 65 gives 70 and 95 gives 90, while 72.5 stays as it is and shows that no rounding takes place.
void TestSettingsManager::clockSizeIsLimitedOnlyWhenLoaded_data()
{
    QTest::addColumn<double>("stored");
    QTest::addColumn<double>("loaded");
    QTest::newRow("below") << 65.0 << 70.0;
    QTest::newRow("lower bound") << 70.0 << 70.0;
    QTest::newRow("inside") << 80.0 << 80.0;
    QTest::newRow("fraction") << 72.5 << 72.5;
    QTest::newRow("upper bound") << 90.0 << 90.0;
    QTest::newRow("above") << 95.0 << 90.0;
    QTest::newRow("negative") << -4.0 << 70.0;
}

// Follows one size through loading and then assignment. In the "above" row 95 is stored, 90 is
// loaded, the stored bytes still say 95, and then 125 is assigned and must be both kept and
// written.
void TestSettingsManager::clockSizeIsLimitedOnlyWhenLoaded()
{
    QFETCH(double, stored);
    QFETCH(double, loaded);
    QJsonObject object = storedSettings();
    object.insert(QStringLiteral("clockFontSize"), stored);
    m_defaults->setValue(key, bytes(object));
    {
        SettingsManager manager(*m_defaults);
        QCOMPARE(manager.settings().clockFontSize, loaded);
        // The limited value is not written back by loading.
        QCOMPARE(*m_defaults->dataValue(key), bytes(object));

        // A size assigned later is kept and stored as given.
        Settings s = manager.settings();
        // Adding 30 puts the size outside 70 to 90 in every row, for example 65 to 95 and -4 to
        // 26, so a limit applied on assignment would show. It also differs from the loaded size,
        // so the change is not skipped as equal.
        s.clockFontSize = stored + 30;
        manager.setSettings(s);
        QCOMPARE(manager.settings().clockFontSize, stored + 30);
        const QJsonObject written = QJsonDocument::fromJson(*m_defaults->dataValue(key)).object();
        QCOMPARE(written.value(QStringLiteral("clockFontSize")).toDouble(), stored + 30);
    }
}

// Covers text that does not parse, a wrong top-level type, absent fields and fields of the wrong
// type.
void TestSettingsManager::unreadableValueGivesAllDefaults_data()
{
    QTest::addColumn<QByteArray>("stored");
    // Takes one field out of an otherwise valid record, so the absence of that field alone must
    // cause the fallback.
    auto without = [](const QString &name) {
        QJsonObject o = storedSettings();
        o.remove(name);
        return bytes(o);
    };
    // Inserting under an existing key replaces its value, so the record stays complete and only
    // the type is wrong.
    auto with = [](const QString &name, const QJsonValue &value) {
        QJsonObject o = storedSettings();
        o.insert(name, value);
        return bytes(o);
    };
    QTest::newRow("not JSON") << QByteArray("{fontSize: 12");
    QTest::newRow("an array") << QByteArray("[1,2]");
    QTest::newRow("empty object") << QByteArray("{}");
    // The names come from the sample itself, so a field added there gets its own "missing" row.
    const QStringList keys = storedSettings().keys();
    for (const QString &name : keys)
        QTest::addRow("missing %s", qPrintable(name)) << without(name);
    // Text that looks like a number is not converted, and in the next row 1 does not stand for
    // true.
    QTest::newRow("size as text") << with(QStringLiteral("fontSize"), QStringLiteral("14"));
    QTest::newRow("flag as number") << with(QStringLiteral("stopAtZero"), 1);
    QTest::newRow("colour as number") << with(QStringLiteral("fontColor"), 0xFFFFFF);
    QTest::newRow("rules as object") << with(QStringLiteral("highlightColors"), QJsonObject());
    // The first rule is the valid one from the sample; the second lacks id and color. One bad rule
    // must reject the whole record rather than just be dropped from the list.
    QTest::newRow("one bad rule") << with(
        QStringLiteral("highlightColors"),
        QJsonArray {storedSettings().value(QStringLiteral("highlightColors"))[0],
                    QJsonObject {{QStringLiteral("keyword"), QStringLiteral("x")}}});
}

// The values checked are ones where sample and defaults differ, so a partial load would be
// noticed. With "flag as number", for instance, the readable font size 18 must still give way to
// 14.
void TestSettingsManager::unreadableValueGivesAllDefaults()
{
    QFETCH(QByteArray, stored);
    m_defaults->setValue(key, stored);
    SettingsManager manager(*m_defaults);
    const Settings &s = manager.settings();
    QCOMPARE(s.fontSize, 14.0);
    QCOMPARE(s.clockFontSize, 80.0);
    QCOMPARE(s.stopAtZero, true);
    QCOMPARE(s.fontColor, QColor(255, 255, 255));
    QCOMPARE(s.highlightColors.size(), 2);
    QCOMPARE(s.highlightColors.at(0).keyword, QStringLiteral("video"));
    // The stored value stays, ignored, until the next save.
    QCOMPARE(*m_defaults->dataValue(key), stored);
}

// Five digits are an unusual length for a colour, but the field is still a string, so the record
// counts as readable. The colour becomes whatever colorFromHex makes of it, and the other fields
// keep their stored values.
void TestSettingsManager::colourOfUnexpectedLengthUsesTheFallback()
{
    QJsonObject object = storedSettings();
    object.insert(QStringLiteral("countdownColor"), QStringLiteral("F0F0F"));
    m_defaults->setValue(key, bytes(object));
    SettingsManager manager(*m_defaults);
    QCOMPARE(manager.settings().fontSize, 18.0); // not a failure
    QCOMPARE(manager.settings().countdownColor, colorFromHex(QStringLiteral("F0F0F")));
}

// Begins with nothing stored and changes one field, yet all nine fields must be written, since a
// record lacking any of them would be rejected on the next load.
void TestSettingsManager::changeStoresTheWholeRecordAsCompactJson()
{
    SettingsManager manager(*m_defaults);
    // The spy counts only signals sent after it is attached, so it has to come before setSettings.
    QSignalSpy spy(&manager, &SettingsManager::settingsChanged);
    Settings s = manager.settings();
    s.fontSize = 16;
    manager.setSettings(s);
    QCOMPARE(spy.count(), 1);
    const QByteArray stored = *m_defaults->dataValue(key);
    // The default values contain no spaces, unlike the sample's "cue light", so a space or line
    // break here could only come from formatting.
    QVERIFY(!stored.contains('\n'));
    QVERIFY(!stored.contains(' '));
    const QJsonObject o = QJsonDocument::fromJson(stored).object();
    QCOMPARE(o.keys().size(), 9);
    QCOMPARE(o.value(QStringLiteral("fontSize")).toDouble(), 16.0);
    QCOMPARE(o.value(QStringLiteral("fontColor")).toString(), QStringLiteral("FFFFFF"));
    QCOMPARE(o.value(QStringLiteral("backgroundColor")).toString(),
             hexStringFromColor(Settings::standardDarkGray()));
    QCOMPARE(o.value(QStringLiteral("countdownColor")).toString(),
             hexStringFromColor(Settings::standardRed()));
    QCOMPARE(o.value(QStringLiteral("dateTimeColor")).toString(),
             hexStringFromColor(Settings::standardGreen()));
    QCOMPARE(o.value(QStringLiteral("tableBackgroundColor")).toString(),
             hexStringFromColor(Settings::standardDarkGray()));
    QCOMPARE(o.value(QStringLiteral("clockFontSize")).toDouble(), 80.0);
    // Compared as a JSON value so that the type counts too: a number 1 would fail.
    QCOMPARE(o.value(QStringLiteral("stopAtZero")), QJsonValue(true));
    const QJsonArray rules = o.value(QStringLiteral("highlightColors")).toArray();
    QCOMPARE(rules.size(), 2);
    QCOMPARE(rules.at(0)[QStringLiteral("keyword")].toString(), QStringLiteral("video"));
}

void TestSettingsManager::equalValueIsNeitherWrittenNorSignalled()
{
    SettingsManager manager(*m_defaults);
    QSignalSpy spy(&manager, &SettingsManager::settingsChanged);
    // Passes a separate copy, so the manager has to find it equal by value and cannot be looking
    // at its own record.
    manager.setSettings(Settings(manager.settings()));
    QCOMPARE(spy.count(), 0);
    QVERIFY(!m_defaults->contains(key));
    // Unlike setSettings, save does not depend on a change, so the defaults reach the store here.
    manager.save(); // an explicit save writes
    QVERIFY(m_defaults->contains(key));
}

// JSON has no form for NaN or the infinities, and Qt writes them as null. A null size is not a
// number, so storing one would put the whole record at risk on the next load.
void TestSettingsManager::sizeWithoutJsonFormKeepsTheStoredValue_data()
{
    QTest::addColumn<double>("fontSize");
    QTest::addColumn<double>("clockFontSize");
    QTest::newRow("font size not a number") << qQNaN() << 80.0;
    QTest::newRow("clock size infinite") << 14.0 << qInf();
    QTest::newRow("clock size negative infinite") << 14.0 << -qInf();
}

void TestSettingsManager::sizeWithoutJsonFormKeepsTheStoredValue()
{
    QFETCH(double, fontSize);
    QFETCH(double, clockFontSize);
    SettingsManager manager(*m_defaults);
    Settings s = manager.settings();
    // Stores a good record first. 16 differs from the default 14, which lets the last check tell a
    // kept record from a fallback.
    s.fontSize = 16;
    manager.setSettings(s);
    const QByteArray before = *m_defaults->dataValue(key);

    s.fontSize = fontSize;
    s.clockFontSize = clockFontSize;
    // Tries both ways of writing, by change and by explicit save; neither may touch the stored
    // bytes while a size is not finite.
    manager.setSettings(s);
    manager.save();
    QCOMPARE(*m_defaults->dataValue(key), before);

    // The stored preferences still load, rather than falling back to every default.
    SettingsManager next(*m_defaults);
    QCOMPARE(next.settings().fontSize, 16.0);
}

void TestSettingsManager::defaultsRoundTrip()
{
    // A copy, because the manager it is taken from is destroyed at the end of the block.
    Settings written;
    {
        SettingsManager manager(*m_defaults);
        written = manager.settings();
        manager.save();
    }
    // A second store opened on the same file, so the values must come from disk and not from the
    // memory of m_defaults.
    UserDefaults reread(m_defaults->filePath());
    SettingsManager manager(reread);
    const Settings &s = manager.settings();
    QCOMPARE(s.fontSize, written.fontSize);
    QCOMPARE(s.clockFontSize, written.clockFontSize);
    QCOMPARE(s.stopAtZero, written.stopAtZero);
    // Compares 8 bits per channel, which is what the hex text can carry. QColor's own == also
    // looks at the colour spec and at 16-bit channels, and could differ after a round trip.
    QCOMPARE(s.fontColor.rgba(), written.fontColor.rgba());
    QCOMPARE(s.backgroundColor.rgba(), written.backgroundColor.rgba());
    QCOMPARE(s.countdownColor.rgba(), written.countdownColor.rgba());
    QCOMPARE(s.dateTimeColor.rgba(), written.dateTimeColor.rgba());
    QCOMPARE(s.tableBackgroundColor.rgba(), written.tableBackgroundColor.rgba());
    QCOMPARE(s.highlightColors.size(), written.highlightColors.size());
    for (qsizetype i = 0; i < s.highlightColors.size(); ++i) {
        QCOMPARE(s.highlightColors.at(i).keyword, written.highlightColors.at(i).keyword);
        // Default rules get new ids on each call, so matching ids prove that the rules were read
        // back and not created again.
        QCOMPARE(s.highlightColors.at(i).id, written.highlightColors.at(i).id);
        QCOMPARE(s.highlightColors.at(i).color.rgba(), written.highlightColors.at(i).color.rgba());
    }
}

// Constructing a manager is enough to store the shortcuts under their own key, although the
// settings key stays absent until a save. The count of 31 has to be changed here whenever a
// shortcut is added or removed.
void TestSettingsManager::createsTheShortcutStore()
{
    SettingsManager manager(*m_defaults);
    QCOMPARE(manager.shortcutsManager().shortcuts().size(), 31);
    QVERIFY(m_defaults->contains(QStringLiteral("KeyboardShortcuts")));
}

QTEST_GUILESS_MAIN(TestSettingsManager)
#include "tst_SettingsManager.moc"
