#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

const QByteArray kActivate = "activate";

enum class Attempt { Taken, Held, Again, Failed };

// The file a lock was taken on still has the lock's name: it was not removed (by a first
// copy that ended) between opening and locking it. A lock on a file without a name locks
// nothing that the next copy would see.
bool stillNamed(int fd, const QByteArray &path)
{
    struct stat held;
    struct stat named;
    return ::fstat(fd, &held) == 0 && ::lstat(path.constData(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

} // namespace

SingleInstance::SingleInstance(const QString &key, QObject *parent)
    : QObject(parent), m_key(key + QLatin1Char('-') + QString::number(::getuid())), m_folder(LockFolder())
{
}

SingleInstance::~SingleInstance()
{
    Release();
}

QString SingleInstance::LockFolder()
{
    // Only an absolute path: a relative one would name another folder from each working folder.
    const auto usable = [](const QString &folder) {
        return QDir::isAbsolutePath(folder) && QFileInfo(folder).isDir();
    };
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (usable(runtime))
        return QDir::cleanPath(runtime);
    // A shared temporary folder gets a folder of the user's own: a name there that anyone
    // could create first would let another user keep the program from starting.
    const QString temporary = qEnvironmentVariable("TMPDIR");
    const QString base = usable(temporary) ? QDir::cleanPath(temporary) : QStringLiteral("/tmp");
    return base + QStringLiteral("/veltrin-") + QString::number(::getuid());
}

bool SingleInstance::preparePrivateFolder(QString *error) const
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && QDir::cleanPath(runtime) == m_folder)
        return true; // the user's runtime folder is the system's to keep private
    const QByteArray path = QFile::encodeName(m_folder);
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = m_folder + QStringLiteral(": ") + reason;
        return false;
    };
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return fail(qt_error_string(errno));
    struct stat info;
    if (::lstat(path.constData(), &info) != 0)
        return fail(qt_error_string(errno));
    if (!S_ISDIR(info.st_mode))
        return fail(QStringLiteral("not a folder of its own (a file or a link)"));
    if (info.st_uid != ::getuid())
        return fail(QStringLiteral("the folder belongs to another user (uid %1)").arg(info.st_uid));
    if ((info.st_mode & 07777) != 0700)
        return fail(QStringLiteral("the folder has permissions %1, only 0700 is safe")
                        .arg(QString::number(info.st_mode & 07777, 8).rightJustified(4, u'0')));
    return true;
}

QString SingleInstance::LockFileName() const
{
    return m_folder + QLatin1Char('/') + m_key + QStringLiteral(".lock");
}

QString SingleInstance::ServerName() const
{
    // A full path: the socket lies beside the lock, not in whatever folder the socket
    // class takes for temporary files.
    return m_folder + QLatin1Char('/') + m_key + QStringLiteral(".socket");
}

int SingleInstance::lockOnce(QString *error)
{
    const QString name = LockFileName();
    const QByteArray path = QFile::encodeName(name);
    const auto fail = [&](int code) {
        if (error)
            *error = qt_error_string(code) + QStringLiteral(": ") + name;
        return int(Attempt::Failed);
    };
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        const int code = errno;
        // An empty folder where the lock belongs holds nothing of anyone's: it goes, and
        // the lock file is made in its place. A folder with files in it stays.
        if (code == EISDIR && ::rmdir(path.constData()) == 0)
            return int(Attempt::Again);
        return fail(code);
    }
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        const int code = errno;
        ::close(fd);
        return fail(code);
    }
    // Another user's file at the lock's path (a shared temporary folder) is not taken:
    // holding it would let that user decide whether this program starts.
    if (info.st_uid != ::getuid() || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(info.st_uid != ::getuid() ? EACCES : EEXIST);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        ::close(fd);
        return code == EWOULDBLOCK ? int(Attempt::Held) : fail(code);
    }
    if (!stillNamed(fd, path)) {
        ::close(fd);
        return int(Attempt::Again);
    }
    // The process number, for whoever looks at the file; the lock does not depend on it.
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    const bool noted =
        ::ftruncate(fd, 0) == 0 && ::write(fd, pid.constData(), size_t(pid.size())) == pid.size();
    Q_UNUSED(noted);
    m_lockFd = fd;
    return int(Attempt::Taken);
}

bool SingleInstance::TryAcquire(QString *error)
{
    Release();
    if (!preparePrivateFolder(error))
        return false;
    Attempt result = Attempt::Again;
    // Each new attempt follows a change made by someone else in between; a few suffice.
    for (int attempt = 0; attempt < 8 && result == Attempt::Again; ++attempt)
        result = Attempt(lockOnce(error));
    if (result == Attempt::Again && error)
        *error = qt_error_string(EAGAIN) + QStringLiteral(": ") + LockFileName();
    if (result != Attempt::Taken)
        return false;
    // A socket file left by a crashed copy would make listen() fail; only the lock's holder
    // may remove it.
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
    if (m_lockFd >= 0) {
        // The name goes while the lock is still held: a copy that opened the file just now
        // sees, once it has the lock, that the file lost its name, and makes a new one.
        ::unlink(QFile::encodeName(LockFileName()).constData());
        ::close(m_lockFd);
        m_lockFd = -1;
    }
}
