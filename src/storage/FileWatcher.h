#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class DocumentStore;
class QThread;

// Watches one file (the open show file) for changes made by anybody and reports them on the
// main thread with a reason. Bursts of writes are merged into one report after a quiet time;
// renames and deletions are reported at once, but only when nothing is left at the path.
// A file replaced at its path (written elsewhere and renamed over it, as editors and sync
// tools do) is reported as a write and watching goes on with the new file. Events while the
// owner's self-write test answers true are dropped, so the application's own saves stay quiet.
//
// Events are read on the watcher's own thread "com.brevant.filewatcher"; the self-write test
// is called there as well as on the main thread, so it must be safe to call from any thread.
class FileWatcher : public QObject
{
    Q_OBJECT
public:
    enum class Reason { write, rename, delete_, other };

    FileWatcher(double debounceInterval, std::function<bool()> isRecentSelfWrite,
                std::function<void(Reason)> onChange, QObject *parent = nullptr);
    ~FileWatcher() override;

    // The self-write test the open file's watcher is given: true while less than the store's
    // settle window has passed since the store last wrote. Safe on any thread; the store must
    // outlive the watcher.
    static std::function<bool()> recentSelfWriteTest(const DocumentStore &store);

    // Stops any earlier watch, then watches the file. A path that cannot be watched is logged
    // on standard error and leaves the watcher stopped.
    void start(const QString &path);
    // Ends the watch; changes not yet reported are dropped, but a report already handed to the
    // main thread still arrives. Idempotent.
    void stop();

    // The watched file's path; absent while stopped.
    std::optional<QString> url() const { return m_url; }
    bool isWatching() const { return m_url.has_value(); }
    double debounceInterval() const { return m_debounceInterval; }

    struct Shared; // state shared with the watcher's thread

private:
    void handleRemoval(quint64 generation, Reason reason, const QString &path);

    const double m_debounceInterval;
    const std::function<void(Reason)> m_onChange;
    std::shared_ptr<Shared> m_shared;
    // The watch whose removal was last handled.
    std::optional<quint64> m_removalReportedFor;
    QThread *m_thread = nullptr;
    QObject *m_worker = nullptr; // lives on m_thread
    std::optional<QString> m_url;
    int m_fd = -1; // the inotify descriptor of the current watch
};

// "write", "rename", "delete" or "other".
QString description(FileWatcher::Reason reason);
