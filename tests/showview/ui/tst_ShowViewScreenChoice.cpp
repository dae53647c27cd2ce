/*
 * Checks how a display is picked from a list of screens, the index of the main one and two stored
 * settings: a name, and an ordinal among screens of that name. The table-driven test writes the
 * settings itself and looks at the index that comes back. The other test stores them through
 * remember() and reads them through targetScreen(), so the two must agree on the keys and on how
 * twins are counted. Each run gets its own defaults file in a temporary directory and sees no
 * settings of another.
 */
#include "platform/UserDefaults.h"
#include "showview/ui/ShowViewScreenChoice.h"

#include <QTemporaryDir>
#include <QtTest>

using Screens = QList<ShowViewScreen>;
// addColumn() and QFETCH handle column values by metatype, and std::optional<int> is not one of
// Qt's built-in types.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {
ShowViewScreen screen(const char *name, int x)
{
    // Only x varies, so screens at 0, 1920 and 3840 stand side by side without overlapping.
    return {QString::fromLatin1(name), QRect(x, 0, 1920, 1050)};
}
} // namespace

class TestShowViewScreenChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void targetScreen_data()
    {
        QTest::addColumn<Screens>("screens");
        QTest::addColumn<std::optional<int>>("main");
        QTest::addColumn<QVariant>("storedName");
        QTest::addColumn<QVariant>("storedOrdinal");
        QTest::addColumn<std::optional<int>>("expected");

        const Screens two = {screen("Studio", 0), screen("Projector", 1920)};
        const Screens twins
            = {screen("Laptop", 0), screen("DELL U2720Q", 1920), screen("DELL U2720Q", 3840)};
        const QVariant none;
        QTest::newRow("two displays, main first")
            << two << std::optional<int>(0) << none << none << std::optional<int>(1);
        QTest::newRow("two displays, main second")
            << two << std::optional<int>(1) << none << none << std::optional<int>(0);
        QTest::newRow("one display is the main one")
            << Screens {screen("Studio", 0)} << std::optional<int>(0) << none << none
            << std::optional<int>(0);
        QTest::newRow("no main display: the first")
            << two << std::optional<int>() << none << none << std::optional<int>(0);
        QTest::newRow("no displays")
            << Screens {} << std::optional<int>() << none << none << std::optional<int>();
        // The main display is Projector itself, so index 1 can only come from the stored name;
        // without it the answer would be 0, as in the second row.
        QTest::newRow("stored name")
            << two << std::optional<int>(1) << QVariant(QStringLiteral("Projector")) << none
            << std::optional<int>(1);
        QTest::newRow("stored name on the main display")
            << two << std::optional<int>(0) << QVariant(QStringLiteral("Studio")) << none
            << std::optional<int>(0);
        QTest::newRow("stored name not connected")
            << two << std::optional<int>(0) << QVariant(QStringLiteral("Monitor")) << none
            << std::optional<int>(1);
        QTest::newRow("twins without a position: the first of them")
            << twins << std::optional<int>(0) << QVariant(QStringLiteral("DELL U2720Q")) << none
            << std::optional<int>(1);
        // The ordinal counts from zero among screens of the stored name only: index 1 is ordinal
        // 0, index 2 is ordinal 1, and Laptop is not counted.
        QTest::newRow("twins, the second chosen")
            << twins << std::optional<int>(0) << QVariant(QStringLiteral("DELL U2720Q"))
            << QVariant(qint64(1)) << std::optional<int>(2);
        QTest::newRow("twins, position past those connected")
            << twins << std::optional<int>(0) << QVariant(QStringLiteral("DELL U2720Q"))
            << QVariant(qint64(5)) << std::optional<int>(1);
        // With the main display at 1, the expected 0 is the same choice as with no stored name.
        QTest::newRow("a stored name of another type is no name")
            << two << std::optional<int>(1) << QVariant(qint64(3)) << none << std::optional<int>(0);
    }

    void targetScreen()
    {
        QFETCH(Screens, screens);
        QFETCH(std::optional<int>, main);
        QFETCH(QVariant, storedName);
        QFETCH(QVariant, storedOrdinal);
        QFETCH(std::optional<int>, expected);
        QTemporaryDir dir;
        UserDefaults defaults(dir.filePath(QStringLiteral("defaults.json")));
        defaults.setValue(QString::fromLatin1(ShowViewScreenChoice::screenNameKey), storedName);
        defaults.setValue(QString::fromLatin1(ShowViewScreenChoice::screenNameOrdinalKey),
                          storedOrdinal);
        QCOMPARE(ShowViewScreenChoice::targetScreen(screens, main, defaults), expected);
    }

    void rememberedTwinIsFoundAgain()
    {
        QTemporaryDir dir;
        UserDefaults defaults(dir.filePath(QStringLiteral("defaults.json")));
        const Screens twins
            = {screen("DELL U2720Q", 0), screen("Laptop", 1920), screen("DELL U2720Q", 3840)};
        // The passes share one defaults object, so each remember() has to replace what the
        // previous pass stored, the ordinal included.
        for (int chosen : {0, 1, 2}) {
            ShowViewScreenChoice::remember(twins, chosen, defaults);
            QCOMPARE(defaults.stringValue(QStringLiteral("showView.screenName")),
                     twins.at(chosen).name);
            QCOMPARE(ShowViewScreenChoice::targetScreen(twins, 1, defaults),
                     std::optional<int>(chosen));
        }
        // The last pass chose index 2, which has one screen of the same name before it, so the
        // ordinal is 1.
        QCOMPARE(defaults.integerValue(QStringLiteral("showView.screenNameOrdinal")),
                 std::optional<qint64>(1));
        // Out of range: nothing is stored.
        ShowViewScreenChoice::remember(twins, 3, defaults);
        QCOMPARE(defaults.stringValue(QStringLiteral("showView.screenName")),
                 std::optional<QString>(QStringLiteral("DELL U2720Q")));
    }
};

// Screens are plain names and rectangles here, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestShowViewScreenChoice)
#include "tst_ShowViewScreenChoice.moc"
