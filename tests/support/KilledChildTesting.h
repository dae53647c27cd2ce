#pragma once

// Helpers of the tests that kill a child process (this test binary, started in a child mode) at
// random moments and then check what it left on disk.

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace KilledChildTesting {

// Writes one line straight to the standard output pipe, so a line written is never lost to a
// kill (stdio would hold it in its buffer).
inline void writeLine(const QByteArray &line)
{
    const QByteArray text = line + '\n';
    qsizetype done = 0;
    while (done < text.size()) {
        const ssize_t n
            = ::write(STDOUT_FILENO, text.constData() + done, size_t(text.size() - done));
        if (n <= 0)
            return;
        done += n;
    }
}

// Changes in a few folders, so a kill can be aimed at the moment the child writes.
class FolderActivity
{
public:
    FolderActivity(const QStringList &folders, uint32_t events) : m_fd(::inotify_init1(IN_NONBLOCK))
    {
        for (const QString &folder : folders)
            ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), events);
    }
    ~FolderActivity() { ::close(m_fd); }
    FolderActivity(const FolderActivity &) = delete;
    FolderActivity &operator=(const FolderActivity &) = delete;

    bool usable() const { return m_fd >= 0; }

    void discard()
    {
        char buffer[8192];
        while (::read(m_fd, buffer, sizeof buffer) > 0) { }
    }

    // Returns as soon as `count` changes have been seen, or when the time is up.
    void waitFor(int count, int timeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        int seen = 0;
        while (seen < count && timer.elapsed() < timeoutMs) {
            pollfd poller {m_fd, POLLIN, 0};
            if (::poll(&poller, 1, int(timeoutMs - timer.elapsed())) <= 0)
                continue;
            alignas(inotify_event) char buffer[8192];
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n && seen < count;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                ++seen;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int m_fd;
};

// What a killed child reported: the last number it wrote after each word ("begin 3", "stored 3")
// and its "error" lines.
struct ChildReport
{
    QHash<QByteArray, int> last;
    QStringList errors;

    std::optional<int> lastOf(const char *word) const
    {
        const auto found = last.constFind(QByteArray(word));
        return found == last.constEnd() ? std::nullopt : std::optional<int>(*found);
    }
};

inline ChildReport readChildReport(const QByteArray &output)
{
    ChildReport report;
    for (const QByteArray &line : output.split('\n')) {
        const qsizetype space = line.indexOf(' ');
        const QByteArray word = line.left(space);
        if (word == "error")
            report.errors.append(QString::fromUtf8(line));
        else if (space > 0)
            report.last.insert(word, line.mid(space + 1).toInt());
    }
    return report;
}

// "3 or 4" for the versions a check allows ("none" for no version).
inline QString describeVersions(const QList<std::optional<int>> &versions)
{
    QStringList names;
    for (const auto &v : versions)
        names.append(v ? QString::number(*v) : QStringLiteral("none"));
    return names.join(QStringLiteral(" or "));
}

} // namespace KilledChildTesting
