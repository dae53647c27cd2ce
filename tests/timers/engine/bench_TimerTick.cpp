#include "timers/engine/AuthoritativeTimerServer.h"

#include "StdoutCapture.h"

#include <QtTest>
#include <memory>

// What the ten ticks a second cost on the system clock: with nothing to publish, and with both
// countdowns running.
class BenchTimerTick : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void idleTick();
    void runningTick();
};

void BenchTimerTick::idleTick()
{
    std::unique_ptr<AuthoritativeTimerServer> engine;
    {
        StdoutCapture quiet;
        engine = std::make_unique<AuthoritativeTimerServer>(false);
    }
    QBENCHMARK
    {
        engine->tick();
    }
}

void BenchTimerTick::runningTick()
{
    StdoutCapture quiet;
    AuthoritativeTimerServer engine(false);
    engine.setCountdownTime(24 * 3600);
    engine.startCountdown();
    engine.startCountdownToTime();
    QBENCHMARK
    {
        engine.tick();
    }
    QVERIFY(engine.countdownRunning());
}

QTEST_GUILESS_MAIN(BenchTimerTick)
#include "bench_TimerTick.moc"
