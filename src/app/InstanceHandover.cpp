#include "app/InstanceHandover.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

const char *const bufferProperty = "_brevantHandoverBuffer";

QStringList parseMessage(const QByteArray &message)
{
    QStringList paths;
    const QList<QByteArray> lines = message.split('\n');
    for (const QByteArray &line : lines) {
        if (line.isEmpty() || line.size() > InstanceHandover::maximumPathBytes
            || line.contains('\0'))
            continue;
        const QString path = QString::fromUtf8(line);
        // Only whole absolute paths: a relative one would be read against our own folder.
        if (!QDir::isAbsolutePath(path))
            continue;
        paths.append(QDir::cleanPath(path));
    }
    return paths;
}

} // namespace

QString InstanceHandover::defaultSocketPath()
{
    // Qt makes sure the runtime folder exists and belongs to the user alone (mode 0700).
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
        + QStringLiteral("/brevant-xeda.socket");
}

InstanceHandover::InstanceHandover(const QString &socketPath, QObject *parent)
    : QObject(parent), m_socketPath(socketPath)
{ }

InstanceHandover::~InstanceHandover()
{
    // The socket goes before the lock: a launch that takes the lock next finds no listener
    // here that would swallow its files.
    delete m_server;
    m_server = nullptr;
    m_lock.reset();
}

QString InstanceHandover::lockPath() const
{
    return m_socketPath + QStringLiteral(".lock");
}

bool InstanceHandover::holdsLock() const
{
    return m_locked;
}

InstanceHandover::LockState InstanceHandover::takeLock()
{
    if (m_locked)
        return LockState::ours;
    if (!m_lock) {
        m_lock = std::make_unique<QLockFile>(lockPath());
        // Held for the whole run, so its age says nothing; only a holder that is gone frees it.
        m_lock->setStaleLockTime(0);
    }
    if (m_lock->tryLock(0)) {
        m_locked = true;
        return LockState::ours;
    }
    return m_lock->error() == QLockFile::LockFailedError ? LockState::heldElsewhere
                                                         : LockState::unavailable;
}

bool InstanceHandover::handToRunningInstance(const QStringList &paths, int timeoutMilliseconds)
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(timeoutMilliseconds))
        return false;
    QByteArray message;
    for (const QString &path : paths)
        message += QFileInfo(path).absoluteFilePath().toUtf8() + '\n';
    // An empty message still tells the running instance that someone launched it.
    message += '\n';
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMilliseconds))
        return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMilliseconds);
    return true;
}

bool InstanceHandover::listen()
{
    if (m_server)
        return m_server->isListening();
    // Where no lock can be made at all (an unwritable runtime folder) we listen unguarded
    // rather than not at all.
    if (takeLock() == LockState::heldElsewhere)
        return false;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath)) {
        if (m_server->serverError() != QAbstractSocket::AddressInUseError)
            return false;
        // Whoever listened on it is gone: every listener holds the lock we now hold.
        QLocalServer::removeServer(m_socketPath);
        if (!m_server->listen(m_socketPath))
            return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &InstanceHandover::acceptConnections);
    return true;
}

InstanceHandover::Launch InstanceHandover::handOverOrListen(const QStringList &paths,
                                                            int timeoutMilliseconds)
{
    const QDeadlineTimer deadline(timeoutMilliseconds);
    for (;;) {
        if (takeLock() != LockState::heldElsewhere) {
            // A socket that cannot be made still leaves this the one instance.
            listen();
            return Launch::running;
        }
        // The holder may have taken the lock a moment ago and not be listening yet.
        const int wait = int(qBound(qint64(50), deadline.remainingTime(), qint64(2000)));
        if (handToRunningInstance(paths, wait))
            return Launch::handedOver;
        if (deadline.hasExpired())
            return Launch::unreachable;
        QThread::msleep(20);
    }
}

bool InstanceHandover::isListening() const
{
    return m_server && m_server->isListening();
}

void InstanceHandover::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsSameUser(socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() { readPeer(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket]() { readPeer(socket); });
        if (socket->bytesAvailable() > 0)
            readPeer(socket);
    }
}

void InstanceHandover::readPeer(QLocalSocket *socket)
{
    QByteArray buffer = socket->property(bufferProperty).toByteArray();
    if (buffer.isNull() && socket->property(bufferProperty).isValid())
        return; // already handled
    buffer += socket->readAll();
    if (buffer.size() > maximumMessageBytes) {
        socket->setProperty(bufferProperty, QByteArray());
        socket->abort();
        return;
    }
    // The message ends with an empty line.
    if (!buffer.endsWith("\n\n") && buffer != "\n") {
        socket->setProperty(bufferProperty, buffer);
        return;
    }
    socket->setProperty(bufferProperty, QByteArray());
    socket->disconnectFromServer();
    Q_EMIT filesReceived(parseMessage(buffer));
}

bool InstanceHandover::peerIsSameUser(const QLocalSocket *socket)
{
#ifdef Q_OS_LINUX
    ucred credentials {};
    socklen_t length = sizeof(credentials);
    const int fd = int(socket->socketDescriptor());
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == geteuid();
#else
    Q_UNUSED(socket);
    return true; // the socket file's owner-only mode is the guard
#endif
}
