#include "platform/SerialQueue.h"

#include <QObject>
#include <QThread>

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
    QMetaObject::invokeMethod(
        m_worker, [thread] { thread->quit(); }, Qt::QueuedConnection);
    m_thread->wait();
    delete m_worker;
    delete m_thread;
}

void SerialQueue::async(std::function<void()> task)
{
    QMetaObject::invokeMethod(m_worker, std::move(task), Qt::QueuedConnection);
}
