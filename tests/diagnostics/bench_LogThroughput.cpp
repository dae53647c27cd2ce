/*
 * Pushes 100,000 made-up log lines through a LogManager twice: once with nothing attached, and
 * once with a visible DebugWindowView over the store. Both runs take each line's level from
 * PrintInterceptor::logLevel and let queued calls through at intervals, so delivery counts in the
 * time. The size checks hold the store and the console's model to LogManager::defaultLogLimit,
 * while the timings are just printed.
 */
#include "diagnostics/DebugWindowView.h"
#include "diagnostics/LogListModel.h"
#include "diagnostics/LogManager.h"
#include "diagnostics/PrintInterceptor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QtTest>

// Figures, not pass or fail: lines per second through the log store, and how long the
// console's event loop is held at most while a burst of 100,000 lines goes through it.

namespace {

constexpr int burstLines = 100000;

QString lineFor(int i)
{
    // Remainders 5, 6 and 7 share the default, so three lines in eight are the plain target line:
    // 13 % 8 is 5 and lands there.
    switch (i % 8) {
    case 0:
        return QStringLiteral("✅ Saved show %1").arg(i);
    case 1:
        return QStringLiteral("⚠️ Slow disk while writing backup %1").arg(i);
    case 2:
        return QStringLiteral("❌ Failed to open file %1").arg(i);
    case 3:
        return QStringLiteral("🔄 Countdown reset: %1").arg(i);
    case 4:
        return QStringLiteral("nw_socket_handle_socket_event %1").arg(i); // noise
    default:
        return QStringLiteral("🎯 Target %1 reached at the stage manager's desk").arg(i);
    }
}

} // namespace

class BenchLogThroughput : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void storeLinesPerSecond();
    void consoleUnderBurst();
};

void BenchLogThroughput::storeLinesPerSecond()
{
    // Built before the clock starts, so that formatting the text is not timed.
    QStringList lines;
    for (int i = 0; i < burstLines; ++i)
        lines << lineFor(i);
    qint64 elapsed = 0;
    // The body may run several times; each pass starts with an empty store, and the figure printed
    // below is that of the last pass.
    QBENCHMARK
    {
        LogManager store;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < burstLines; ++i) {
            const QString &line = lines.at(i);
            store.log(line, PrintInterceptor::logLevel(line));
            if (i % 1000 == 999)
                QCoreApplication::sendPostedEvents(&store, QEvent::MetaCall);
        }
        QCoreApplication::sendPostedEvents(&store, QEvent::MetaCall);
        elapsed = timer.nsecsElapsed();
        QVERIFY(store.logs().size() <= LogManager::defaultLogLimit);
    }
    qInfo("store: %d lines in %.1f ms = %.0f lines/s", burstLines, elapsed / 1e6,
          burstLines / (elapsed / 1e9));
}

void BenchLogThroughput::consoleUnderBurst()
{
    LogManager store;
    DebugWindowView console(&store);
    console.resize(900, 600);
    console.show();
    QVERIFY(QTest::qWaitForWindowExposed(&console));

    // Lines arrive as output capture hands them over: a slice per turn of the event loop.
    constexpr int perTurn = 2000;
    qint64 longestTurn = 0;
    QElapsedTimer total;
    total.start();
    // 100,000 / 2,000 gives 50 turns. perTurn has to divide burstLines, or the last turn would log
    // past the end.
    for (int i = 0; i < burstLines; i += perTurn) {
        QElapsedTimer turn;
        turn.start();
        for (int k = i; k < i + perTurn; ++k) {
            const QString line = lineFor(k);
            store.log(line, PrintInterceptor::logLevel(line));
        }
        QCoreApplication::processEvents();
        // A turn covers logging its slice and handling the events that follow.
        longestTurn = std::max(longestTurn, turn.nsecsElapsed());
    }
    QCoreApplication::processEvents();
    const qint64 elapsed = total.nsecsElapsed();
    QVERIFY(store.logs().size() <= LogManager::defaultLogLimit);
    QVERIFY(console.model()->rowCount() <= LogManager::defaultLogLimit);
    qInfo(
        "console: %d lines in %.1f ms = %.0f lines/s; longest turn %.1f ms; %lld entries, %d rows",
        burstLines, elapsed / 1e6, burstLines / (elapsed / 1e9), longestTurn / 1e6,
        static_cast<long long>(store.logs().size()), console.model()->rowCount());
}

QTEST_MAIN(BenchLogThroughput)
#include "bench_LogThroughput.moc"
