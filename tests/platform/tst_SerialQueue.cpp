/*
 * Checks that a serial queue runs its tasks one after another on a single thread of its own, with
 * the label and priority it was given. Several tests put the queue in an inner block: leaving it
 * destroys the queue, which must finish the waiting tasks first, so the results can be read right
 * after the block.
 */
#include "platform/MainQueue.h"
#include "platform/SerialQueue.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>
#include <QtTest>

class TestSerialQueue : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void runsInOrderOnItsOwnThread();
    void finishesQueuedTasksWhenDestroyed();
    void resultsHopBackToTheMainThread();
    void runsAtTheGivenPriority_data();
    void runsAtTheGivenPriority();
};

void TestSerialQueue::runsInOrderOnItsOwnThread()
{
    QMutex mutex;
    QList<int> order;
    QSet<QThread *> threads;
    QString threadName;
    {
        SerialQueue queue(QStringLiteral("com.brevant.test"));
        QCOMPARE(queue.label(), QStringLiteral("com.brevant.test"));
        for (int i = 0; i < 100; ++i) {
            // The index is copied because the loop moves on before the task runs; the rest is
            // shared by reference and outlives the queue.
            queue.async([&, i] {
                // A later task never overtakes an earlier one, even when the earlier one is slow.
                if (i % 10 == 0)
                    QThread::usleep(200);
                // Keeps the shared containers intact even if tasks ran on several threads, so that
                // the thread count below could report it.
                QMutexLocker lock(&mutex);
                order.append(i);
                threads.insert(QThread::currentThread());
                threadName = QThread::currentThread()->objectName();
            });
        }
    }
    QList<int> expected;
    for (int i = 0; i < 100; ++i)
        expected.append(i);
    QCOMPARE(order, expected);
    QCOMPARE(threads.size(), 1);
    QVERIFY(!threads.contains(QThread::currentThread()));
    QCOMPARE(threadName, QStringLiteral("com.brevant.test"));
}

void TestSerialQueue::finishesQueuedTasksWhenDestroyed()
{
    std::atomic<int> ran {0};
    {
        SerialQueue queue(QStringLiteral("q"));
        queue.async([&] {
            // The pause makes it likely that destruction begins while this task is running and the
            // next is still waiting.
            QThread::msleep(50);
            ++ran;
        });
        queue.async([&] { ++ran; });
    }
    QCOMPARE(ran.load(), 2);
}

void TestSerialQueue::resultsHopBackToTheMainThread()
{
    SerialQueue queue(QStringLiteral("q"));
    QThread *deliveredOn = nullptr;
    // The outer task runs on the queue's thread and the inner one on the main thread. The pointer
    // is therefore written and read on the main thread alone and needs no lock.
    queue.async([&] { MainQueue::async([&] { deliveredOn = QThread::currentThread(); }); });
    QTRY_VERIFY(deliveredOn != nullptr);
    QCOMPARE(deliveredOn, QCoreApplication::instance()->thread());
}

void TestSerialQueue::runsAtTheGivenPriority_data()
{
    QTest::addColumn<int>("priority");
    QTest::newRow("utility") << int(QThread::LowPriority);
    QTest::newRow("user-initiated") << int(QThread::HighPriority);
}

void TestSerialQueue::runsAtTheGivenPriority()
{
    QFETCH(int, priority);
    // No QThread priority has the value -1, so it would show that the task never ran.
    std::atomic<int> seen {-1};
    {
        SerialQueue queue(QStringLiteral("q"), QThread::Priority(priority));
        queue.async([&] { seen = int(QThread::currentThread()->priority()); });
    }
    QCOMPARE(seen.load(), priority);
}

QTEST_GUILESS_MAIN(TestSerialQueue)
#include "tst_SerialQueue.moc"
