/*
 * Checks delivery of named notifications and the queue that defers work to the main thread. A post
 * calls its observers before it returns, so those tests compare results straight away. Work given
 * to the main queue waits for the event loop, so that test has to let the loop run before it
 * looks.
 */
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"

#include <QtTest>
#include <memory>

class TestNotificationCenter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void deliversByNameInOrder();
    void observerGoesWithItsContext();
    void removalDuringPostSkipsTheRemoved();
    void mainQueueRunsOnNextTurnInOrder();
};

void TestNotificationCenter::deliversByNameInOrder()
{
    NotificationCenter center;
    QObject context;
    QStringList seen;
    center.observe(QStringLiteral("A"), &context, [&](const Notification &n) {
        // With object "x" and newIndex 3 this yields "1:x:3", which shows that both the object and
        // the user info arrive.
        seen << QStringLiteral("1:%1:%2").arg(n.object.toString(), n.userInfo.value("newIndex").toString());
    });
    center.observe(QStringLiteral("A"), &context, [&](const Notification &) { seen << QStringLiteral("2"); });
    center.observe(QStringLiteral("B"), &context, [&](const Notification &) { seen << QStringLiteral("B"); });
    center.post(QStringLiteral("A"), QStringLiteral("x"), {{QStringLiteral("newIndex"), 3}});
    QCOMPARE(seen, (QStringList{QStringLiteral("1:x:3"), QStringLiteral("2")}));
}

void TestNotificationCenter::observerGoesWithItsContext()
{
    NotificationCenter center;
    int calls = 0;
    auto context = std::make_unique<QObject>();
    center.observe(QStringLiteral("A"), context.get(), [&](const Notification &) { ++calls; });
    center.post(QStringLiteral("A"));
    // Destroying the context is the only thing that ends the observation, so the count stays at 1
    // after the second post.
    context.reset();
    center.post(QStringLiteral("A"));
    QCOMPARE(calls, 1);
}

void TestNotificationCenter::removalDuringPostSkipsTheRemoved()
{
    NotificationCenter center;
    QObject context;
    int second = 0;
    NotificationCenter::Token token2 = 0;
    // The token is captured by reference because the second observer does not exist yet. By the
    // time of the post it holds that observer's token, and the first observer, registered earlier,
    // runs first and removes it.
    center.observe(QStringLiteral("A"), &context, [&](const Notification &) { center.removeObserver(token2); });
    token2 = center.observe(QStringLiteral("A"), &context, [&](const Notification &) { ++second; });
    center.post(QStringLiteral("A"));
    QCOMPARE(second, 0);
}

void TestNotificationCenter::mainQueueRunsOnNextTurnInOrder()
{
    QStringList order;
    MainQueue::async([&] { order << QStringLiteral("first"); });
    MainQueue::async([&] { order << QStringLiteral("second"); });
    // Added directly while both tasks are still waiting, so it must come first in the list.
    order << QStringLiteral("now");
    QTRY_COMPARE(order, (QStringList{QStringLiteral("now"), QStringLiteral("first"), QStringLiteral("second")}));
    auto context = std::make_unique<QObject>();
    bool ran = false;
    MainQueue::async(context.get(), [&] { ran = true; });
    // The context goes before the event loop has had a turn, so the task must be dropped; the wait
    // gives it time to run if it was not.
    context.reset();
    QTest::qWait(20);
    QVERIFY(!ran);
}

QTEST_GUILESS_MAIN(TestNotificationCenter)
#include "tst_NotificationCenter.moc"
