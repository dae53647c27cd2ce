/*
 * Tests UserDefaults, a key-value store that keeps its entries in a JSON file. Tests open a store
 * on a path inside an IsolatedEnvironment, write through setValue or remove, and read back through
 * the typed getters, whose empty optional means missing or of another type. Where the file itself
 * matters, a second store is opened on the same path, so the answer comes from disk and not from
 * memory. A QSignalSpy on valueChanged counts the changes that were announced.
 */
#include "IsolatedEnvironment.h"
#include "platform/UserDefaults.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

class TestUserDefaults : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void valuesKeepTheirTypesAcrossLaunches();
    void typedReadsRefuseOtherTypes();
    void equalValueNeitherWritesNorSignals();
    void removeSignalsOnlyWhenPresent();
    void unreadableFileIsKeptAside();
    void standardInstanceLivesInConfigFolder();
};

void TestUserDefaults::valuesKeepTheirTypesAcrossLaunches()
{
    IsolatedEnvironment env;
    const QString path = env.path(QStringLiteral("defaults.json"));
    const QVariantMap nested{{QStringLiteral("size"), qint64(12)},
                             {QStringLiteral("name"), QStringLiteral("no")}};
    {
        // The inner scope destroys the first store before the second opens the same file.
        UserDefaults defaults(path);
        defaults.setValue(QStringLiteral("flag"), false);
        // This is 2^53 + 1; a double would round it to 9007199254740992 and the comparison after
        // rereading would fail.
        defaults.setValue(QStringLiteral("count"), 9007199254740993LL); // beyond double precision
        defaults.setValue(QStringLiteral("ratio"), 0.25);
        defaults.setValue(QStringLiteral("text"), QStringLiteral("no"));
        // The length 2 is needed because the data begins with a zero byte, where a plain C string
        // would end.
        defaults.setValue(QStringLiteral("bytes"), QByteArray("\x00\xff", 2));
        defaults.setValue(QStringLiteral("list"), QStringList{QStringLiteral("a"), QStringLiteral("b")});
        defaults.setValue(QStringLiteral("map"), nested);
        QVERIFY(defaults.lastWriteSucceeded());
    }
    UserDefaults reread(path);
    QCOMPARE(reread.boolValue(QStringLiteral("flag")), std::optional<bool>(false));
    QCOMPARE(reread.integerValue(QStringLiteral("count")), std::optional<qint64>(9007199254740993LL));
    QCOMPARE(reread.doubleValue(QStringLiteral("ratio")), std::optional<double>(0.25));
    QCOMPARE(reread.stringValue(QStringLiteral("text")), std::optional<QString>(QStringLiteral("no")));
    QCOMPARE(reread.dataValue(QStringLiteral("bytes")), std::optional<QByteArray>(QByteArray("\x00\xff", 2)));
    QCOMPARE(reread.listValue(QStringLiteral("list")),
             std::optional<QVariantList>(QVariantList{QStringLiteral("a"), QStringLiteral("b")}));
    const auto map = reread.mapValue(QStringLiteral("map"));
    QVERIFY(map);
    // A double 12 would still compare equal as a number, so the stored type itself is checked.
    QCOMPARE(map->value(QStringLiteral("size")).typeId(), int(QMetaType::LongLong));
    QCOMPARE(map->value(QStringLiteral("name")).toString(), QStringLiteral("no"));
}

void TestUserDefaults::typedReadsRefuseOtherTypes()
{
    IsolatedEnvironment env;
    UserDefaults defaults(env.path(QStringLiteral("d.json")));
    defaults.setValue(QStringLiteral("k"), QStringLiteral("true"));
    // QVariant would convert the text "true" to a bool; the typed getter must not.
    QVERIFY(!defaults.boolValue(QStringLiteral("k")));
    QVERIFY(!defaults.integerValue(QStringLiteral("k")));
    defaults.setValue(QStringLiteral("n"), 3);
    QVERIFY(!defaults.boolValue(QStringLiteral("n")));
    // An integer widens to a double, 3 to 3.0, though it is refused as a bool.
    QCOMPARE(defaults.doubleValue(QStringLiteral("n")), std::optional<double>(3.0));
    QVERIFY(!defaults.stringValue(QStringLiteral("missing")));
}

void TestUserDefaults::equalValueNeitherWritesNorSignals()
{
    IsolatedEnvironment env;
    UserDefaults defaults(env.path(QStringLiteral("d.json")));
    QSignalSpy spy(&defaults, &UserDefaults::valueChanged);
    defaults.setValue(QStringLiteral("k"), 1);
    // int 1 and qint64 1 count as the same value, so the signal count stays at 1.
    defaults.setValue(QStringLiteral("k"), qint64(1));
    QCOMPARE(spy.count(), 1);
    defaults.setValue(QStringLiteral("k"), true); // another type is a change
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("k"));
}

void TestUserDefaults::removeSignalsOnlyWhenPresent()
{
    IsolatedEnvironment env;
    const QString path = env.path(QStringLiteral("d.json"));
    UserDefaults defaults(path);
    QSignalSpy spy(&defaults, &UserDefaults::valueChanged);
    defaults.remove(QStringLiteral("absent"));
    QCOMPARE(spy.count(), 0);
    defaults.setValue(QStringLiteral("k"), 1);
    // An invalid QVariant takes the key out, which signals once more after the set: 1 + 1 = 2.
    defaults.setValue(QStringLiteral("k"), QVariant());
    QCOMPARE(spy.count(), 2);
    QVERIFY(!UserDefaults(path).contains(QStringLiteral("k")));
}

void TestUserDefaults::unreadableFileIsKeptAside()
{
    IsolatedEnvironment env;
    const QString path = env.path(QStringLiteral("d.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{ not json");
    // Closing flushes the text to disk before the store reads it.
    file.close();
    UserDefaults defaults(path);
    QVERIFY(!defaults.contains(QStringLiteral("anything")));
    QVERIFY(QFile::exists(path + QStringLiteral(".unreadable")));
}

void TestUserDefaults::standardInstanceLivesInConfigFolder()
{
    QVERIFY(UserDefaults::standard().filePath().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
    QVERIFY(UserDefaults::standard().filePath().endsWith(QStringLiteral("/Brevant/UserDefaults.json")));
}

QTEST_GUILESS_MAIN(TestUserDefaults)
#include "tst_UserDefaults.moc"
