#pragma once

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QString>
#include <functional>

class QAbstractScrollArea;

// A diagnostic for unwanted list jumps: watches every scroll area's vertical position and, when
// a long list moves by more than 60 points shortly after a click with no scrolling by the
// user, appends an entry with the call stack to the scroll log. Changes nothing on screen.
// Main thread only.
class ScrollJumpRecorder : public QObject
{
    Q_OBJECT
public:
    static constexpr double jumpThreshold = 60.0;
    static constexpr double clickWindowSeconds = 1.0;
    static constexpr double scrollQuietSeconds = 0.4;
    static constexpr double minimumExtraHeight = 200.0;
    static constexpr qint64 maximumLogSize = 2'000'000;

    // The process-wide recorder, writing to defaultLogPath().
    static ScrollJumpRecorder &shared();
    // "<XDG state folder>/Brevant/Brevant-scroll.log" (on macOS
    // "~/Library/Logs/Brevant-scroll.log").
    static QString defaultLogPath();

    explicit ScrollJumpRecorder(const QString &logPath, QObject *parent = nullptr);
    ~ScrollJumpRecorder() override;

    QString logPath() const { return m_logPath; }
    bool isStarted() const { return m_started; }

    // Installs the input and scroll watchers once; never under the test harness.
    void start();

    // Seconds on a monotonic clock; replaceable so that timing can be checked.
    void setClock(std::function<double()> clock);

    // Notes a left click (time and window position) or a wheel event (time).
    void recordEvent(const QEvent *event);
    // A scroll area's vertical position changed.
    void boundsDidChange(QAbstractScrollArea *area);
    // Appends to the log, starting it afresh once it exceeds the size bound. Failures are silent.
    void appendLine(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QAbstractScrollArea *area);
    static QString callStackText();

    QString m_logPath;
    std::function<double()> m_clock;
    double m_lastClick = 0;
    QPointF m_clickPoint;
    double m_lastScrollGesture = 0;
    QHash<const void *, double> m_offsets;
    bool m_started = false;
};
