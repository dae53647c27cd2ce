#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// One running application per user: a later launch hands the files it was asked to open to
// the running process over a local socket in the user's runtime folder and exits, as an
// open-file event from the file browser would reach the running application. The socket is
// reachable by the same user only: owner-only permissions, and each peer's user id is checked.
// A lock file beside the socket, held for the whole run, makes the instance that listens the
// only one: launches at the same moment never both listen.
class InstanceHandover : public QObject
{
    Q_OBJECT
public:
    // Bounds on what a peer may send; more is dropped with the connection.
    static constexpr qint64 maximumMessageBytes = 64 * 1024;
    static constexpr int maximumPathBytes = 4096;

    // "<user runtime folder>/brevant-xeda.socket".
    static QString defaultSocketPath();

    explicit InstanceHandover(const QString &socketPath, QObject *parent = nullptr);
    ~InstanceHandover() override;

    QString socketPath() const { return m_socketPath; }

    // Client side: gives the paths (made absolute here) to the running instance; true when
    // one took them. An empty list only asks it to come forward.
    bool handToRunningInstance(const QStringList &paths, int timeoutMilliseconds = 2000);

    // Server side: takes the lock and listens for later launches; false when another process
    // holds the lock or the socket cannot be made. A socket left behind by a process that is
    // gone is replaced.
    bool listen();
    bool isListening() const;
    // True once this process holds the lock: no other instance runs beside it.
    bool holdsLock() const;

    enum class Launch {
        handedOver, // the running instance took the paths; this launch ends
        running, // this process is the one instance (listening unless the socket failed)
        unreachable, // another instance holds the lock but never took the paths
    };
    // The launch step: hands the paths to the running instance, or becomes it. Retried until
    // one of the two happens or the time is up, so that of launches at the same moment exactly
    // one runs and every other one's paths reach it.
    Launch handOverOrListen(const QStringList &paths, int timeoutMilliseconds = 10000);

    // "<socket path>.lock".
    QString lockPath() const;

Q_SIGNALS:
    // Absolute paths in the order sent; empty when a launch without files asked for the window.
    void filesReceived(const QStringList &paths);

private:
    enum class LockState { ours, heldElsewhere, unavailable };
    LockState takeLock();
    void acceptConnections();
    void readPeer(QLocalSocket *socket);
    static bool peerIsSameUser(const QLocalSocket *socket);

    QString m_socketPath;
    QLocalServer *m_server = nullptr;
    std::unique_ptr<QLockFile> m_lock;
    bool m_locked = false;
};
