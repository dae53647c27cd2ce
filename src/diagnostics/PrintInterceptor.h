#pragma once

#include "diagnostics/LogLevel.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

class QObject;

// Routes standard output and standard error into the log store while the lines still reach
// the places descriptors 1 and 2 pointed to before. Each descriptor gets a pipe behind it, read
// by a thread of its own; every line that passes is echoed (its raw bytes) to a saved duplicate
// of the old descriptor, and handed to the store on the main thread in the order read.
// There is one instance per process, and no stop: the redirection lasts until the process ends.
class PrintInterceptor
{
public:
    static PrintInterceptor &shared();

    // Starts capture; only the first call has an effect. Call on the main thread, once the
    // application object exists.
    void startIntercepting();
    bool isIntercepting() const { return m_isIntercepting.load(); }

    // Known system chatter that is neither echoed nor logged.
    static bool isSystemNoise(const QString &line);
    // The level a line's signs and words give it.
    static LogLevel logLevel(const QString &line);

    // Most lines waiting for the main thread; beyond it the oldest waiting lines are dropped
    // (the store keeps far fewer anyway), since holding the writer back could stall the main
    // thread on its own output.
    static constexpr std::size_t maximumQueuedLines = 20000;

private:
    struct QueuedLine
    {
        QString text;
        LogLevel level;
    };

    PrintInterceptor() = default;
    void readLoop(int readFd, int echoFd);
    void handleLine(const QByteArray &raw, int echoFd);
    void enqueue(QString text, LogLevel level);
    void drainOnMainThread();
    void finishAtExit();

    int m_originalStdout = -1;
    int m_originalStderr = -1;
    std::atomic<bool> m_isIntercepting {false};
    std::atomic<bool> m_exiting {false};

    QObject *m_receiver = nullptr;
    std::mutex m_queueMutex;
    std::deque<QueuedLine> m_queue;
    bool m_drainQueued = false;

    std::mutex m_readersMutex;
    std::condition_variable m_readersDone;
    int m_activeReaders = 0;
};
