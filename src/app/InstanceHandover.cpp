#include "app/InstanceHandover.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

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

InstanceHandover::~InstanceHandover() = default;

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
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath)) {
        if (m_server->serverError() != QAbstractSocket::AddressInUseError)
            return false;
        // Nobody answered on it (the caller asked first), so it is a leftover.
        QLocalServer::removeServer(m_socketPath);
        if (!m_server->listen(m_socketPath))
            return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &InstanceHandover::acceptConnections);
    return true;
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
