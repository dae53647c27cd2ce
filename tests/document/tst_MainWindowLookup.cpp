/*
 * Checks the order in which the main window is looked up: a recorded window wins while it exists,
 * even if never shown, then a visible one is taken, and hidden windows alone give null.
 */
#include "document/MainWindowLookup.h"

#include <QGuiApplication>
#include <QTest>
#include <QWindow>
#include <memory>

class TestMainWindowLookup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The record outlives a single test, so it is cleared after each one.
    void cleanup() { MainWindowLookup::recordMainWindow(nullptr); }

    void noWindowFindsNothing();
    void firstVisibleWindowWithoutRecordOrFocus();
    void recordedWindowWinsWhileItLives();
};

void TestMainWindowLookup::noWindowFindsNothing()
{
    QWindow hidden;
    QCOMPARE(MainWindowLookup::findMainWindow(), nullptr);
}

void TestMainWindowLookup::firstVisibleWindowWithoutRecordOrFocus()
{
    QWindow hidden;
    QWindow shown;
    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    QWindow *found = MainWindowLookup::findMainWindow();
    // The focused window, when the platform gives focus, is the visible one as well.
    QCOMPARE(found, &shown);
}

void TestMainWindowLookup::recordedWindowWinsWhileItLives()
{
    QWindow shown;
    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    auto recorded = std::make_unique<QWindow>();
    MainWindowLookup::recordMainWindow(recorded.get());
    QCOMPARE(MainWindowLookup::findMainWindow(), recorded.get());

    // Destroying the recorded window must drop the record, so the lookup falls back to the visible
    // window.
    recorded.reset();
    QCOMPARE(MainWindowLookup::findMainWindow(), &shown);
}

QTEST_MAIN(TestMainWindowLookup)
#include "tst_MainWindowLookup.moc"
