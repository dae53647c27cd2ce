#pragma once

#include <QString>
#include <QThread>
#include <functional>

class QObject;

// A labelled serial queue: one worker thread that runs its tasks one after another, in the order
// they were submitted. Tasks must not touch objects of the main thread; they hand results back
// with MainQueue::async.
class SerialQueue
{
public:
    // A queue of utility quality of service passes QThread::LowPriority.
    explicit SerialQueue(const QString &label,
                         QThread::Priority priority = QThread::InheritPriority);
    // Runs the tasks already submitted, then stops the thread.
    ~SerialQueue();
    SerialQueue(const SerialQueue &) = delete;
    SerialQueue &operator=(const SerialQueue &) = delete;

    QString label() const { return m_label; }

    // Safe to call from any thread.
    void async(std::function<void()> task);

private:
    QString m_label;
    QThread *m_thread = nullptr;
    QObject *m_worker = nullptr;
};
