/*
 * Stops and deletes the autoscroll timer, at the latest with the tracker, and supplies steady time
 * in seconds.
 */
#include "stacks/CueDragTracker.h"

#include <QTimer>
#include <chrono>

CueDragTracker::~CueDragTracker()
{
    stopTimer();
}

void CueDragTracker::stopTimer()
{
    if (timer) {
        timer->stop();
        delete timer;
        // A null pointer makes a repeated call do nothing.
        timer = nullptr;
    }
}

double CueDragTracker::systemUptime()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
