#pragma once

#include <QMap>
#include <QRectF>
#include <optional>

class QTimer;

// Drag and click bookkeeping of one cue table. Frames and the pointer are in the row list's
// viewport coordinates (y growing downwards).
class CueDragTracker
{
public:
    CueDragTracker() = default;
    ~CueDragTracker();
    CueDragTracker(const CueDragTracker &) = delete;
    CueDragTracker &operator=(const CueDragTracker &) = delete;

    QMap<int, QRectF> frames; // rows on screen during a drag
    QRectF listFrame;
    qreal pointerY = 0;
    QTimer *timer = nullptr; // the autoscroll timer while a drag runs
    std::optional<int> clickedRow;
    double clickedAt = 0; // seconds of uptime

    void stopTimer();

    // Seconds since an arbitrary fixed point, steady across clock changes.
    static double systemUptime();
};
