#include "storage/FileWatcher.h"

#include "platform/MainQueue.h"
#include "platform/ThreadHandoff.h"
#include "storage/DocumentStore.h"

#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <sys/inotify.h>
#include <unistd.h>

// State the watcher's thread shares with the main thread. A watch is one generation: stop
// moves to the next, so every step queued for an older watch finds itself stale and does
// nothing, on either thread.
struct FileWatcher::Shared
{
    std::atomic<quint64> generation {0};
    std::function<bool()> isRecentSelfWrite;
    // Set and cleared on the main thread only; steps posted there find the watcher through it.
    FileWatcher *owner = nullptr;
};

namespace {

// Orders every step handed from the main thread to the watcher's thread; the way back goes
// through the main queue, which marks its own hand-overs.
constexpr char handoffChannel = 0;

constexpr uint32_t fileMask = IN_MODIFY | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF;
// The folder tells us when another file takes the watched name, which the file's own
// watch never sees, and when the name goes away while the file lives on elsewhere.
constexpr uint32_t folderMask = IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_ONLYDIR;

// Event flags gathered from one read of the descriptor, named as the watcher reports them.
struct EventFlags
{
    bool write = false;
    bool attrib = false;
    bool rename = false;
    bool remove = false;
    bool revoke = false;
    bool replaced = false;
    bool unknown = false;

    bool any() const
    {
        return write || attrib || rename || remove || revoke || replaced || unknown;
    }

    FileWatcher::Reason reason() const
    {
        if (remove || revoke)
            return FileWatcher::Reason::delete_;
        if (rename)
            return FileWatcher::Reason::rename;
        if (write || attrib || replaced)
            return FileWatcher::Reason::write;
        return FileWatcher::Reason::other;
    }
};

// How the watcher's thread hands its findings to the main thread (by queued invocation).
struct WorkerHooks
{
    std::function<void(quint64 generation, FileWatcher::Reason, const QString &path)> removal;
    std::function<void(quint64 generation, FileWatcher::Reason)> report;
};

class FileWatchWorker : public QObject
{
public:
    FileWatchWorker(std::shared_ptr<FileWatcher::Shared> shared, WorkerHooks hooks,
                    int debounceMilliseconds)
        : m_shared(std::move(shared)), m_hooks(std::move(hooks))
    {
        m_debounce.setSingleShot(true);
        m_debounce.setInterval(debounceMilliseconds);
        connect(&m_debounce, &QTimer::timeout, this, &FileWatchWorker::deliverDebounced);
    }
    ~FileWatchWorker() override { end(); }

    void begin(quint64 generation, int fd, int fileWd, int folderWd, const QString &path)
    {
        end();
        m_generation = generation;
        m_fd = fd;
        m_fileWd = fileWd;
        m_folderWd = folderWd;
        m_path = path;
        m_fileName = QFileInfo(path).fileName();
        m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &FileWatchWorker::readEvents);
    }

    void end()
    {
        m_debounce.stop();
        delete m_notifier;
        m_notifier = nullptr;
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        m_fileWd = -1;
        m_folderWd = -1;
    }

    // The main thread found another file at the path after a rename or deletion.
    void followReplacement(quint64 generation)
    {
        if (!isCurrent(generation) || m_fd < 0)
            return;
        rearm();
        eventStep(FileWatcher::Reason::write);
    }

private:
    bool isCurrent(quint64 generation) const { return generation == m_shared->generation.load(); }

    void rearm()
    {
        if (m_fileWd >= 0)
            inotify_rm_watch(m_fd, m_fileWd);
        const QByteArray path = QFile::encodeName(m_path);
        // Fails when the new file is gone again; the folder watch reports that removal.
        m_fileWd = inotify_add_watch(m_fd, path.constData(), fileMask);
    }

    void readEvents()
    {
        if (m_fd < 0)
            return;
        EventFlags flags;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
            if (length <= 0)
                break;
            for (ssize_t offset = 0; offset < length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + offset);
                offset += ssize_t(sizeof(inotify_event) + event->len);
                collect(*event, flags);
            }
        }
        if (!isCurrent(m_generation) || !flags.any())
            return;
        eventStep(flags.reason());
    }

    void collect(const inotify_event &event, EventFlags &flags)
    {
        if (event.mask & IN_Q_OVERFLOW) {
            // Events were lost: look at the path afresh and let the owner compare.
            rearm();
            flags.unknown = true;
            return;
        }
        if (event.wd == m_folderWd && m_folderWd >= 0) {
            if (event.mask & IN_UNMOUNT) {
                flags.revoke = true;
                return;
            }
            if (event.len == 0 || QFile::decodeName(event.name) != m_fileName)
                return;
            if (event.mask & (IN_CREATE | IN_MOVED_TO)) {
                // Another file now holds the name: what happened to the old one no longer
                // matters, the change of the open file does.
                rearm();
                flags = EventFlags();
                flags.replaced = true;
            } else if (event.mask & IN_DELETE) {
                flags.remove = true;
            } else if (event.mask & IN_MOVED_FROM) {
                flags.rename = true;
            }
            return;
        }
        if (event.wd != m_fileWd || m_fileWd < 0)
            return; // an earlier file at the path
        if (event.mask & IN_IGNORED) {
            m_fileWd = -1;
            return;
        }
        flags.write |= bool(event.mask & IN_MODIFY);
        flags.attrib |= bool(event.mask & IN_ATTRIB);
        flags.rename |= bool(event.mask & IN_MOVE_SELF);
        flags.remove |= bool(event.mask & IN_DELETE_SELF);
        flags.revoke |= bool(event.mask & IN_UNMOUNT);
    }

    void eventStep(FileWatcher::Reason reason)
    {
        if (m_shared->isRecentSelfWrite && m_shared->isRecentSelfWrite())
            return;
        if (reason == FileWatcher::Reason::rename || reason == FileWatcher::Reason::delete_) {
            // An unlink can reach us in two reads (the link-count change, then the removal):
            // the removal supersedes a write still waiting out its debounce.
            m_debounce.stop();
            m_hooks.removal(m_generation, reason, m_path);
            return;
        }
        m_pendingReason = reason;
        m_debounce.start();
    }

    void deliverDebounced()
    {
        if (!isCurrent(m_generation))
            return;
        if (m_shared->isRecentSelfWrite && m_shared->isRecentSelfWrite())
            return;
        m_hooks.report(m_generation, m_pendingReason);
    }

    std::shared_ptr<FileWatcher::Shared> m_shared;
    WorkerHooks m_hooks;
    QTimer m_debounce {this};
    FileWatcher::Reason m_pendingReason = FileWatcher::Reason::other;
    QSocketNotifier *m_notifier = nullptr;
    quint64 m_generation = 0;
    int m_fd = -1;
    int m_fileWd = -1;
    int m_folderWd = -1;
    QString m_path;
    QString m_fileName;
};

} // namespace

FileWatcher::FileWatcher(double debounceInterval, std::function<bool()> isRecentSelfWrite,
                         std::function<void(Reason)> onChange, QObject *parent)
    : QObject(parent),
      m_debounceInterval(debounceInterval),
      m_onChange(std::move(onChange)),
      m_shared(std::make_shared<Shared>())
{
    m_shared->isRecentSelfWrite = std::move(isRecentSelfWrite);
    m_shared->owner = this;
    WorkerHooks hooks;
    // Posted to the application object rather than to this watcher, so that the owner may
    // drop the watcher from within its change callback; a step finding the watcher gone, or
    // a stop since it was queued, does nothing.
    const std::shared_ptr<Shared> shared = m_shared;
    hooks.removal = [shared](quint64 generation, Reason reason, const QString &path) {
        MainQueue::async([shared, generation, reason, path] {
            if (shared->owner)
                shared->owner->handleRemoval(generation, reason, path);
        });
    };
    // A report on its way to the main thread is delivered even when the watch is stopped or
    // the watcher dropped meanwhile: stop cancels only what has not been sent yet.
    hooks.report = [onChange = m_onChange](quint64, Reason reason) {
        MainQueue::async([onChange, reason] {
            if (onChange)
                onChange(reason);
        });
    };
    const int debounceMilliseconds = int(qBound(0.0, debounceInterval, 86400.0) * 1000.0 + 0.5);
    m_thread = new QThread(this);
    m_thread->setObjectName(QStringLiteral("com.brevant.filewatcher"));
    auto *worker = new FileWatchWorker(m_shared, std::move(hooks), debounceMilliseconds);
    worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, worker, &QObject::deleteLater);
    m_worker = worker;
    m_thread->start(QThread::LowPriority);
}

FileWatcher::~FileWatcher()
{
    m_shared->owner = nullptr;
    stop();
    // The worker closes its descriptor, then its thread ends: both queued behind every step
    // posted before, and waited for.
    auto *worker = static_cast<FileWatchWorker *>(m_worker);
    QThread *thread = m_thread;
    ThreadHandoff::post<&handoffChannel>(worker, [worker, thread] {
        worker->end();
        thread->quit();
    });
    m_thread->wait();
    ThreadHandoff::acquire(&handoffChannel);
}

std::function<bool()> FileWatcher::recentSelfWriteTest(const DocumentStore &store)
{
    return [&store] {
        // Both values are atomics of the store, written on the main thread.
        const qint64 since = store.lastSelfWriteAt().msecsTo(QDateTime::currentDateTimeUtc());
        return double(since) < store.selfWriteSettleWindow() * 1000.0;
    };
}

void FileWatcher::start(const QString &path)
{
    stop();
    const QByteArray encoded = QFile::encodeName(path);
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    int fileWd = -1;
    if (fd >= 0)
        fileWd = inotify_add_watch(fd, encoded.constData(), fileMask);
    if (fd < 0 || fileWd < 0) {
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        std::fprintf(stderr, "FileWatcher: failed to open %s for watching: errno=%d\n",
                     encoded.constData(), error);
        return;
    }
    // Without the folder watch a replacement is still seen once the old file goes away.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int folderWd = inotify_add_watch(fd, folder.constData(), folderMask);
    const quint64 generation = m_shared->generation.load();
    auto *worker = static_cast<FileWatchWorker *>(m_worker);
    ThreadHandoff::post<&handoffChannel>(worker, [worker, generation, fd, fileWd, folderWd, path] {
        worker->begin(generation, fd, fileWd, folderWd, path);
    });
    m_url = path;
    m_fd = fd;
}

void FileWatcher::stop()
{
    // Whatever the old watch still has queued, on either thread, is dropped from here on.
    m_shared->generation.fetch_add(1);
    if (m_fd >= 0) {
        auto *worker = static_cast<FileWatchWorker *>(m_worker);
        ThreadHandoff::post<&handoffChannel>(worker, [worker] { worker->end(); });
    }
    m_fd = -1;
    m_url.reset();
}

void FileWatcher::handleRemoval(quint64 generation, Reason reason, const QString &path)
{
    // A removal found before a stop is still reported while the watcher lives, but it never
    // acts on a watch started since.
    const bool current = generation == m_shared->generation.load();
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink()) {
        if (!current)
            return;
        // Another file stands at the path: a replacement, which is a change of the open file.
        auto *worker = static_cast<FileWatchWorker *>(m_worker);
        ThreadHandoff::post<&handoffChannel>(
            worker, [worker, generation] { worker->followReplacement(generation); });
        return;
    }
    // An unlink read in two parts (the folder entry, then the file itself) sends two removals of
    // one watch: the second finds the watch already stopped by the first and tells nothing new.
    if (m_removalReportedFor == generation)
        return;
    m_removalReportedFor = generation;
    const bool report = !(m_shared->isRecentSelfWrite && m_shared->isRecentSelfWrite());
    if (current)
        stop();
    if (report && m_onChange) {
        // The callback may drop this watcher; touch nothing of it afterwards.
        const auto onChange = m_onChange;
        onChange(reason);
    }
}

QString description(FileWatcher::Reason reason)
{
    switch (reason) {
    case FileWatcher::Reason::write:
        return QStringLiteral("write");
    case FileWatcher::Reason::rename:
        return QStringLiteral("rename");
    case FileWatcher::Reason::delete_:
        return QStringLiteral("delete");
    case FileWatcher::Reason::other:
        return QStringLiteral("other");
    }
    return QString();
}
