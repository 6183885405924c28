/*
 * Replaces a file's content in one step. mkstemp creates a hidden temporary beside the target,
 * which gets the target's permissions or those a new file would get. It receives the pieces, is
 * fsynced and closed, and is then renamed over the target. On any failure the temporary is
 * unlinked and the error text comes from the first failing call's errno. ProcessUmask reads the
 * mask from /proc rather than calling umask.
 */
#include "platform/ReplaceFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// The old file's permissions, or those a new file gets.
mode_t targetMode(const QByteArray &target)
{
    struct stat info {
    };
    if (::stat(target.constData(), &info) == 0)
        return info.st_mode & 07777;
    // The mode open would give a new file: umask 022 gives 0644.
    return 0666 & ~ProcessUmask();
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        // An interrupted write is retried; a write of zero bytes counts as an I/O error, so errno
        // is set.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

} // namespace

mode_t ProcessUmask()
{
    // "Umask:\t0022" in the status file (Linux 4.7 on); without it the common default.
    // Read with plain calls: the file reports a size of 0.
    QByteArray status;
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        char buffer[4096];
        ssize_t n = 0;
        while (status.size() < 64 * 1024 &&
               ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)))
            if (n > 0)
                status.append(buffer, n);
        ::close(fd);
    }
    const qsizetype at = status.indexOf("\nUmask:");
    if (at >= 0) {
        const qsizetype end = status.indexOf('\n', at + 1);
        bool ok = false;
        // at + 7 skips the seven characters of the newline and "Umask:"; the value parses as
        // octal, so 0022 becomes 022.
        const uint mask = status.mid(at + 7, end < 0 ? -1 : end - at - 7).trimmed().toUInt(&ok, 8);
        if (ok && mask <= 0777)
            return mode_t(mask);
    }
    return 022;
}

bool WriteFileReplacing(const QString &fileName, const QByteArray &bytes, QString *error)
{
    // Hands over the bytes on the first call and an empty piece afterwards, which ends the loop;
    // empty bytes therefore give an empty file.
    bool given = false;
    return WriteFileReplacing(
        fileName,
        [&]() {
            if (given)
                return QByteArray();
            given = true;
            return bytes;
        },
        error);
}

bool WriteFileReplacing(const QString &fileName, const std::function<QByteArray()> &nextPiece, QString *error)
{
    const QFileInfo info(fileName);
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    QByteArray temporary =
        QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()) + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        *error = systemError(errno);
        return false;
    }
    // Every write is checked on its own: a short write (a full disk, a size limit) must
    // not pass for a complete file.
    bool ok = ::fchmod(fd, targetMode(target)) == 0;
    while (ok) {
        const QByteArray piece = nextPiece();
        if (piece.isEmpty())
            break;
        ok = writeAll(fd, piece);
    }
    ok = ok && ::fsync(fd) == 0;
    // errno is taken right after the failing call, before close or unlink can overwrite it.
    int code = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (ok && ::rename(temporary.constData(), target.constData()) != 0) {
        ok = false;
        code = errno;
    }
    if (!ok) {
        ::unlink(temporary.constData());
        *error = systemError(code);
    }
    return ok;
}
