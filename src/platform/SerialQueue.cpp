#include "platform/SerialQueue.h"

#include "platform/ThreadHandoff.h"

#include <QObject>
#include <QThread>

namespace {

// Orders every task after its submission, and the destructor after the last task.
constexpr char handoffChannel = 0;

} // namespace

SerialQueue::SerialQueue(const QString &label, QThread::Priority priority)
    : m_label(label), m_thread(new QThread), m_worker(new QObject)
{
    m_thread->setObjectName(label);
    m_worker->moveToThread(m_thread);
    m_thread->start(priority);
}

SerialQueue::~SerialQueue()
{
    // Queued after every task submitted so far, so those still run.
    QThread *thread = m_thread;
    ThreadHandoff::post<&handoffChannel>(m_worker, [thread] { thread->quit(); });
    m_thread->wait();
    ThreadHandoff::acquire(&handoffChannel);
    delete m_worker;
    delete m_thread;
}

void SerialQueue::async(std::function<void()> task)
{
    ThreadHandoff::post<&handoffChannel>(m_worker, std::move(task));
}
