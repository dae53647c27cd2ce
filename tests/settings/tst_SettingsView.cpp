/*
 * Checks that the settings window and the stored key settings.selectedTab agree in both
 * directions. Most tests build a SettingsFixture, put a value under the key, construct a
 * SettingsView on the fixture's manager, defaults and chooser, and then read the tab index and
 * width back. Others click a tab and look at what the key then holds. The defaults store is the
 * state shared by test and view, so for the opening tests it has to be filled before the view is
 * constructed.
 */
#include "SettingsFixture.h"
#include "platform/SymbolIcon.h"
#include "settings/SettingsView.h"

#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

namespace {
const QString tabKey = QStringLiteral("settings.selectedTab");
}

class tst_SettingsView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test, so the fallback theme is in place when
    // tabsAreLabelledInOrder demands an icon on every tab.
    void initTestCase() { SymbolIcon::installFallbackTheme(); }

    void opensOnTheStoredTab_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("width");
        QTest::newRow("nothing stored") << QVariant() << 0 << 560;
        QTest::newRow("appearance") << QVariant(QStringLiteral("appearance")) << 1 << 560;
        QTest::newRow("clocks") << QVariant(QStringLiteral("clocks")) << 2 << 560;
        QTest::newRow("highlights") << QVariant(QStringLiteral("highlights")) << 3 << 560;
        QTest::newRow("shortcuts") << QVariant(QStringLiteral("shortcuts")) << 4 << 560;
        QTest::newRow("capital S") << QVariant(QStringLiteral("Shortcuts")) << 0 << 560;
        // Only the exact raw value selects a tab: another letter case, or a word that is no raw
        // value, falls back to index 0.
        QTest::newRow("symbol name") << QVariant(QStringLiteral("keyboard")) << 0 << 560;
        QTest::newRow("empty text") << QVariant(QString()) << 0 << 560;
        // 4 is the index of Shortcuts, yet index 0 is expected: a stored number must not be taken
        // for a tab index.
        QTest::newRow("not a text") << QVariant(qint64(4)) << 0 << 560;
        // Stream Deck has no tab in the bar, so the index stays 0 as for an unknown text; the
        // width of 880 instead of 560 is what tells the two apart.
        QTest::newRow("stream deck") << QVariant(QStringLiteral("streamDeck")) << 0 << 880;
    }

    void opensOnTheStoredTab()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, index);
        QFETCH(int, width);
        SettingsFixture f;
        f.defaults->setValue(tabKey, stored);
        SettingsView view(*f.manager, *f.defaults, f.chooser);
        QCOMPARE(view.tabs()->currentIndex(), index);
        QCOMPARE(view.tabs()->width(), width);
        // Showing a tab for a stored text stores nothing of its own.
        QCOMPARE(f.defaults->value(tabKey), stored);
    }

    void tabsAreLabelledInOrder()
    {
        SettingsFixture f;
        SettingsView view(*f.manager, *f.defaults, f.chooser);
        QStringList labels;
        for (int i = 0; i < view.tabs()->count(); ++i) {
            labels.append(view.tabs()->tabText(i));
            QVERIFY(!view.tabs()->tabIcon(i).isNull());
        }
        QCOMPARE(labels,
                 (QStringList {"General", "Appearance", "Clocks", "Highlights", "Shortcuts"}));
        // Raw values must survive the round trip for all six enum values, including streamDeck,
        // which is missing from the five labels above.
        for (SettingsView::Tab tab : {SettingsView::Tab::general, SettingsView::Tab::appearance,
                                      SettingsView::Tab::clocks, SettingsView::Tab::highlights,
                                      SettingsView::Tab::shortcuts, SettingsView::Tab::streamDeck})
            QCOMPARE(SettingsView::tabFromRawValue(SettingsView::rawValue(tab)), tab);
    }

    void clickingATabStoresItForTheNextLaunch()
    {
        SettingsFixture f;
        {
            // The inner block destroys the first view before the relaunch, so the second one can
            // learn of tab 3 only through the stored key.
            SettingsView view(*f.manager, *f.defaults, f.chooser);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            QTabBar *bar = view.tabs()->tabBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
            QCOMPARE(f.defaults->stringValue(tabKey), std::optional<QString>("highlights"));
        }
        f.relaunch();
        SettingsView view(*f.manager, *f.defaults, f.chooser);
        QCOMPARE(view.tabs()->currentIndex(), 3);
    }

    void followsTheKeyWhileOpen()
    {
        SettingsFixture f;
        f.defaults->setValue(tabKey, QStringLiteral("clocks"));
        SettingsView view(*f.manager, *f.defaults, f.chooser);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.tabs()->currentIndex(), 2);
        // The main window's shortcuts command writes the key, then opens the window.
        f.defaults->setValue(tabKey, QStringLiteral("shortcuts"));
        // No event loop wait stands between the write and this check, so the view has to follow
        // the key synchronously.
        QCOMPARE(view.tabs()->currentIndex(), 4);
        f.defaults->setValue(tabKey, QStringLiteral("streamDeck"));
        QCOMPARE(view.tabs()->width(), 880);
        QCOMPARE(view.width(), 880);
        QCOMPARE(view.tabs()->currentIndex(), 0);
        // Clicking the General tab, which shows in its place, chooses General.
        QTabBar *bar = view.tabs()->tabBar();
        // Index 0 is already current, so this click changes no index and QTabWidget emits no
        // currentChanged; the key and the width must change all the same.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
        QCOMPARE(f.defaults->stringValue(tabKey), std::optional<QString>("general"));
        QCOMPARE(view.tabs()->currentIndex(), 0);
        QCOMPARE(view.tabs()->width(), 560);
        QCOMPARE(view.width(), 560);
    }
};

QTEST_MAIN(tst_SettingsView)
#include "tst_SettingsView.moc"
