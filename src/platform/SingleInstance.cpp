#include "platform/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <unistd.h>

namespace
{
const QByteArray kActivate = "activate";
}

SingleInstance::SingleInstance(const QString &key, QObject *parent)
    : QObject(parent), m_key(key + QLatin1Char('-') + QString::number(::getuid()))
{
}

SingleInstance::~SingleInstance()
{
    Release();
}

QString SingleInstance::LockFileName() const
{
    return QDir(QDir::tempPath()).filePath(m_key + QStringLiteral(".lock"));
}

QString SingleInstance::ServerName() const
{
    return m_key;
}

bool SingleInstance::TryAcquire(QString *error)
{
    m_lock = std::make_unique<QLockFile>(LockFileName());
    // A lock is stale only when its process is gone, however old it is.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        if (error && m_lock->error() != QLockFile::LockFailedError)
            *error = m_lock->error() == QLockFile::PermissionError
                         ? QStringLiteral("Permission denied: ") + LockFileName()
                         : QStringLiteral("Unknown error: ") + LockFileName();
        m_lock.reset();
        return false;
    }
    // A socket file left by a crashed copy would make listen() fail.
    QLocalServer::removeServer(ServerName());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    // Without the socket the program still runs; a second copy then simply ends.
    m_server->listen(ServerName());
    return true;
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Collect at most the one word; anything that is not it closes the connection.
            QByteArray received = socket->property("received").toByteArray();
            received += socket->read(kActivate.size() + 1 - received.size());
            if (!kActivate.startsWith(received)) {
                socket->abort();
                return;
            }
            socket->setProperty("received", received);
            if (received == kActivate) {
                socket->disconnectFromServer();
                Q_EMIT ActivationRequested();
            }
        });
    }
}

bool SingleInstance::ActivateFirstCopy(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(ServerName(), QIODevice::WriteOnly);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kActivate);
    const bool written = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return written;
}

void SingleInstance::Release()
{
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
}
