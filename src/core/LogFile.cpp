#include "core/LogFile.h"

#include "core/AppParams.h"
#include "core/Exceptions.h"
#include "platform/MultiReadExclusiveWriteLock.h"
#include "platform/TextCodec.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

tLogFile *ProgramLog = nullptr;

namespace
{

// The locale's long time format with ".zzz" right after the seconds (so a 12-hour format
// keeps its AM/PM after the milliseconds) and without a time-zone field, which a log line
// does not carry; a field in brackets goes with its brackets.
QString timeFormatWithMilliseconds(QString format)
{
    format.remove(QRegularExpression(QStringLiteral("\\s*(\\(t+\\)|t+)")));
    const QRegularExpression seconds(QStringLiteral("s+"));
    const QRegularExpressionMatch match = seconds.match(format);
    if (match.hasMatch())
        format.insert(match.capturedEnd(), QStringLiteral(".zzz"));
    else
        format.append(QStringLiteral(".zzz"));
    return format.trimmed();
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

tLogFile::tLogFile(const QString &fileName) : tLogFile(fileName, FindCmdLineSwitch(QStringLiteral("LOG"))) {}

tLogFile::tLogFile(const QString &fileName, bool writeFile)
{
    m_lock = std::make_unique<MultiReadExclusiveWriteLock>();
    if (!writeFile)
        return;
    const QByteArray path = QFile::encodeName(fileName);
    // Appending: new lines follow the old content. The lock keeps a second writer (another
    // copy of the program) out while others may still read the file.
    m_fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        const QString message = QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, systemError());
        tLogFile::Close();
        throw Exception(message);
    }
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        const QString message =
            QStringLiteral("Cannot open file \"%1\". The file is being written by another process.")
                .arg(fileName);
        tLogFile::Close();
        throw Exception(message);
    }
}

tLogFile::~tLogFile()
{
    tLogFile::Close();
}

void tLogFile::Close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_lock.reset();
}

void tLogFile::Write(const QByteArray &bytes)
{
    if (!m_lock)
        return;
    WriteLocker locker(m_lock.get());
    if (m_fd < 0)
        return;
    // Straight to the system, unbuffered, so a crash loses nothing already logged. A failed
    // write (full disk) loses the line and nothing else.
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(m_fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        data += written;
        left -= written;
    }
}

QString tLogFile::TimeStamp()
{
    return TimeStamp(QLocale::system(), QDateTime::currentDateTime());
}

QString tLogFile::TimeStamp(const QLocale &locale, const QDateTime &time)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat) + u' ' +
                           timeFormatWithMilliseconds(locale.timeFormat(QLocale::LongFormat));
    QString stamp = locale.toString(time, format);
    // Digits of other scripts become ASCII digits: the log is code page 1251 text, which
    // has no others.
    for (QChar &c : stamp) {
        if (c.unicode() >= 0x80 && c.isDigit())
            c = QChar(u'0' + c.digitValue());
    }
    return stamp;
}

void tLogFile::Log(const QString &text)
{
    Log(ToCp1251(text));
}

void tLogFile::Log(const QByteArray &bytes)
{
    QByteArray line = ToCp1251(TimeStamp());
    line.append(' ');
    line.append(bytes);
    line.append("\r\n");
    Write(line);
}
