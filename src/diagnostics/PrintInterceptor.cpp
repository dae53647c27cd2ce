#include "diagnostics/PrintInterceptor.h"

#include "diagnostics/LogManager.h"
#include "diagnostics/StreamLineSplitter.h"
#include "platform/ThreadHandoff.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Orders each drain on the main thread after the reader thread queued its lines.
constexpr char drainChannel = 0;

// How long one turn of the main loop spends handing lines to the store, so that a burst of
// output leaves room for painting and input between turns.
constexpr qint64 drainSliceMs = 8;
constexpr std::size_t drainBatch = 256;

std::atomic<bool> g_applicationGone {false};

bool contains(const QString &lowered, const char *text)
{
    return lowered.contains(QString::fromUtf8(text));
}

void writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return; // a failed echo is ignored; the line is still logged
        data += written;
        left -= written;
    }
}

void restoreDescriptor(int fd, int original)
{
    if (original >= 0) {
        ::dup2(original, fd);
        return;
    }
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        ::dup2(null, fd);
        ::close(null);
    }
}

} // namespace

PrintInterceptor &PrintInterceptor::shared()
{
    // Never destroyed: its reader threads may run until the very end of the process.
    static PrintInterceptor *instance = new PrintInterceptor;
    return *instance;
}

void PrintInterceptor::startIntercepting()
{
    // Set first: a start that fails half-way is not retried.
    if (m_isIntercepting.exchange(true))
        return;

    m_originalStdout = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    m_originalStderr = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);

    int outPipe[2] = {-1, -1};
    int errPipe[2] = {-1, -1};
    if (::pipe2(outPipe, O_CLOEXEC) != 0)
        return;
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return;
    }

    // A write whose reader has gone then fails with an error instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(outPipe[1], STDOUT_FILENO);
    ::close(outPipe[1]);
    ::dup2(errPipe[1], STDERR_FILENO);
    ::close(errPipe[1]);
    // A pipe would make stdout fully buffered; lines should reach the console as printed.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);

    m_receiver = new QObject;
    if (QCoreApplication *app = QCoreApplication::instance()) {
        m_receiver->moveToThread(app->thread());
        qAddPostRoutine([] { g_applicationGone.store(true); });
    }

    m_activeReaders = 2;
    const int outEcho = m_originalStdout;
    const int errEcho = m_originalStderr;
    std::thread([this, fd = outPipe[0], outEcho] { readLoop(fd, outEcho); }).detach();
    std::thread([this, fd = errPipe[0], errEcho] { readLoop(fd, errEcho); }).detach();

    std::atexit([] { PrintInterceptor::shared().finishAtExit(); });
}

void PrintInterceptor::readLoop(int readFd, int echoFd)
{
    StreamLineSplitter splitter;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t got = ::read(readFd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        for (const QByteArray &line : splitter.feed(buffer.data(), got))
            handleLine(line, echoFd);
    }
    const QByteArray rest = splitter.finish();
    if (!rest.isEmpty())
        handleLine(rest, echoFd);
    ::close(readFd);

    std::lock_guard lock(m_readersMutex);
    --m_activeReaders;
    m_readersDone.notify_all();
}

void PrintInterceptor::handleLine(const QByteArray &raw, int echoFd)
{
    // Bad bytes decode as U+FFFD for the log; the echo gets the bytes as they were written.
    const QString trimmed = QString::fromUtf8(raw).trimmed();
    if (trimmed.isEmpty() || isSystemNoise(trimmed))
        return;
    if (echoFd >= 0)
        writeAll(echoFd, raw + '\n');
    if (!m_exiting.load() && !g_applicationGone.load())
        enqueue(trimmed, logLevel(trimmed));
}

void PrintInterceptor::enqueue(QString text, LogLevel level)
{
    bool post = false;
    {
        std::lock_guard lock(m_queueMutex);
        if (m_queue.size() >= maximumQueuedLines)
            m_queue.pop_front();
        m_queue.push_back({std::move(text), level});
        if (!m_drainQueued) {
            m_drainQueued = true;
            post = true;
        }
    }
    if (post)
        ThreadHandoff::post<&drainChannel>(m_receiver, [this] { drainOnMainThread(); });
}

void PrintInterceptor::drainOnMainThread()
{
    QElapsedTimer timer;
    timer.start();
    std::vector<QueuedLine> batch;
    for (;;) {
        batch.clear();
        {
            std::lock_guard lock(m_queueMutex);
            if (m_queue.empty()) {
                m_drainQueued = false;
                return;
            }
            if (timer.elapsed() >= drainSliceMs)
                break;
            while (!m_queue.empty() && batch.size() < drainBatch) {
                batch.push_back(std::move(m_queue.front()));
                m_queue.pop_front();
            }
        }
        LogManager &store = LogManager::shared();
        for (const QueuedLine &line : batch)
            store.log(line.text, line.level);
    }
    // More waiting: carry on in the next turn, after painting and input.
    QMetaObject::invokeMethod(
        m_receiver, [this] { drainOnMainThread(); }, Qt::QueuedConnection);
}

void PrintInterceptor::finishAtExit()
{
    m_exiting.store(true);
    std::fflush(stdout);
    std::fflush(stderr);
    // Putting the old descriptors back removes the pipes' writers, so the readers reach the
    // end of their pipes and echo what is still in them (an unfinished last line included).
    restoreDescriptor(STDOUT_FILENO, m_originalStdout);
    restoreDescriptor(STDERR_FILENO, m_originalStderr);
    std::unique_lock lock(m_readersMutex);
    m_readersDone.wait_for(lock, std::chrono::seconds(1), [this] { return m_activeReaders == 0; });
}

bool PrintInterceptor::isSystemNoise(const QString &line)
{
    const QString l = line.toLower();
    return contains(l, "malloc: nano zone") || contains(l, "nw_path_evaluator")
        || contains(l, "attributegraph: cycle")
        || contains(l, "timer server synchronized with system time")
        || (contains(l, "connection status:") && contains(l, "active: 0/"))
        || contains(l, "nw_proto_tcp_route_init")
        || contains(l, "nw_connection_copy_protocol_metadata")
        || contains(l, "nw_endpoint_flow_failed") || contains(l, "nw_socket_handle_socket_event")
        || contains(l, "nw_protocol_socket_reset_linger")
        || contains(l, "is already cancelled, ignoring cancel")
        || (contains(l, "so_error") && contains(l, "connection reset by peer"));
}

LogLevel PrintInterceptor::logLevel(const QString &line)
{
    const QString l = line.toLower();
    const auto any = [&](std::initializer_list<const char *> texts) {
        for (const char *text : texts) {
            if (contains(l, text))
                return true;
        }
        return false;
    };
    if (any({"error", "failed", "\u274C", "exception"}))
        return LogLevel::error;
    if (any({"warning", "\u26A0\uFE0F", "deprecated"}))
        return LogLevel::warning;
    if (any({"\U0001F50D", "\U0001F504", "\U0001F4E1", "\U0001F4CB", "\U0001F310", "\U0001F550"}))
        return LogLevel::debug;
    return LogLevel::info;
}
