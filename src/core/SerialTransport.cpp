/*
 * Drives a serial port through a Linux file descriptor. OpenPort takes the port exclusively with
 * flock and TIOCEXCL, and SetBaudRate puts it into raw 8N1 at any speed through termios2. Read and
 * Write share Transfer, which repeats non-blocking calls with poll waits until one deadline.
 * Failing calls record the system message for errno through Fail and return false. Close drops
 * RTS, ends exclusive mode and closes the descriptor; the destructor and OpenPort both call it.
 */
#include "core/SerialTransport.h"

#include "core/Exceptions.h"
#include "platform/StringTable.h"

#include <asm/termbits.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace
{

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // The time left is rounded down to whole milliseconds, and a passed deadline gives 0, which
    // Transfer takes as the time-out.
    return left > 0 ? int(left) : 0;
}

QString SystemMessage(int error)
{
    return QString::fromLocal8Bit(strerror(error));
}

} // namespace

SerialTransport::~SerialTransport()
{
    Close();
}

bool SerialTransport::Fail()
{
    // errno must still hold the failing call's code, so Fail is called right after that call.
    m_lastError = SystemMessage(errno);
    return false;
}

void SerialTransport::OpenPort(const QString &path)
{
    Close();
    auto raise = [&](int error) { throw Exception(FormatStr(LoadStr(1007), {path, SystemMessage(error)})); };
    // O_NONBLOCK makes each read and write return at once, leaving all waiting to poll; O_NOCTTY
    // keeps the port from becoming the controlling terminal.
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        raise(errno);
    // No sharing: another program (or another device object) holding the port keeps it.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // A lock held elsewhere reports EWOULDBLOCK and is shown as EBUSY; the descriptor is
        // closed before the throw, so it does not stay open.
        const int error = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        raise(error);
    }
    // The result of TIOCEXCL is not checked, so a port that refuses it still opens.
    ioctl(fd, TIOCEXCL);
    m_fd = fd;
    m_path = path;
    // Each open resets both time-outs to 500 ms, dropping any set for the previous port.
    m_readTimeoutMs = 500;
    m_writeTimeoutMs = 500;
}

void SerialTransport::Close() noexcept
{
    if (m_fd < 0)
        return;
    // Close cannot throw, so a failure to drop RTS only records its message.
    SetRts(false);
    ioctl(m_fd, TIOCNXCL);
    ::close(m_fd); // also releases the lock
    m_fd = -1;
}

bool SerialTransport::Write(const uint8_t *data, uint32_t length, uint32_t &written)
{
    return Transfer(POLLOUT, m_writeTimeoutMs, length, written,
                    [&](uint32_t done) { return ::write(m_fd, data + done, length - done); });
}

bool SerialTransport::Read(uint8_t *buffer, uint32_t length, uint32_t &received)
{
    return Transfer(POLLIN, m_readTimeoutMs, length, received,
                    [&](uint32_t done) { return ::read(m_fd, buffer + done, length - done); });
}

bool SerialTransport::Transfer(short event, uint32_t timeoutMs, uint32_t length, uint32_t &done,
                               const std::function<ssize_t(uint32_t)> &step)
{
    // done is reset first, so a closed port reports zero bytes moved.
    done = 0;
    if (m_fd < 0)
        return false;
    const bool reading = event == POLLIN;
    // One deadline covers the whole transfer, not each wait: a 500 ms read that gets its first
    // bytes after 300 ms has 200 ms left for the rest.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (done < length) {
        const ssize_t count = step(done);
        if (count > 0) {
            done += uint32_t(count);
            // After progress the call is retried at once without polling; only a zero result,
            // EAGAIN or EINTR leads to a wait.
            continue;
        }
        if (count < 0 && errno != EAGAIN && errno != EINTR)
            return Fail();
        const int left = MillisecondsLeft(deadline);
        // At the deadline the loop stops and returns true with done possibly short of length, so
        // callers compare done with length.
        if (left == 0)
            break;
        pollfd p{m_fd, event, 0};
        // An interrupted poll loops back to retry the call; a poll time-out also loops, and the
        // next pass finds no time left.
        if (poll(&p, 1, left) < 0 && errno != EINTR)
            return Fail();
        // Reading, a hang-up with nothing left to read also means the far end is gone.
        const bool hungUp = reading && (p.revents & POLLHUP) && !(p.revents & POLLIN);
        if ((p.revents & (POLLERR | POLLNVAL)) || hungUp) {
            if (reading)
                errno = EIO;
            return Fail();
        }
    }
    return true;
}

bool SerialTransport::SetReadTimeout(uint32_t ms)
{
    // The value is only stored; Transfer applies it at the next Read.
    m_readTimeoutMs = ms;
    return true;
}

bool SerialTransport::Purge(uint32_t purgeFlags)
{
    if (m_fd < 0)
        return false;
    // Clear and abort flags of one direction both flush that direction's queue.
    const bool input = purgeFlags & (PurgeFlag::RxClear | PurgeFlag::RxAbort);
    const bool output = purgeFlags & (PurgeFlag::TxClear | PurgeFlag::TxAbort);
    if (!input && !output)
        return true;
    // Both directions use TCIOFLUSH, input only TCIFLUSH, and output only TCOFLUSH.
    const int queue = input && output ? TCIOFLUSH : (input ? TCIFLUSH : TCOFLUSH);
    return ioctl(m_fd, TCFLSH, queue) == 0 ? true : Fail();
}

bool SerialTransport::SetRts(bool on)
{
    if (m_fd < 0)
        return false;
    const int rts = TIOCM_RTS;
    // TIOCMBIS sets the given modem bits and TIOCMBIC clears them.
    return ioctl(m_fd, on ? TIOCMBIS : TIOCMBIC, &rts) == 0 ? true : Fail();
}

bool SerialTransport::SetBreak(bool on)
{
    if (m_fd < 0)
        return false;
    return ioctl(m_fd, on ? TIOCSBRK : TIOCCBRK) == 0 ? true : Fail();
}

bool SerialTransport::GetModemStatus(uint32_t &status)
{
    status = 0;
    if (m_fd < 0)
        return false;
    int lines = 0;
    if (ioctl(m_fd, TIOCMGET, &lines) != 0) {
        // A port without modem lines (a pseudo-terminal): every line reads clear.
        if (errno == ENOTTY || errno == EINVAL)
            return true;
        return Fail();
    }
    // Only these four input lines are reported; the other bits of the driver's mask are ignored.
    if (lines & TIOCM_CTS)
        status |= ModemLine::ClearToSend;
    if (lines & TIOCM_DSR)
        status |= ModemLine::DataSetReady;
    if (lines & TIOCM_RI)
        status |= ModemLine::Ring;
    if (lines & TIOCM_CD)
        status |= ModemLine::CarrierDetect;
    return true;
}

bool SerialTransport::SetBaudRate(int baud)
{
    if (m_fd < 0)
        return false;
    // A zero or negative speed fails with the EINVAL message before the port is touched.
    if (baud <= 0) {
        errno = EINVAL;
        return Fail();
    }
    termios2 mode{};
    // The current mode is read first, so fields not changed below keep their values.
    if (ioctl(m_fd, TCGETS2, &mode) != 0)
        return Fail();
    // Raw bytes, 8 data bits, no parity, one stop bit, no flow control; reads never block
    // in the driver (deadlines come from poll).
    mode.c_iflag &=
        ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
    mode.c_oflag &= ~OPOST;
    mode.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // Clearing CBAUD in both the output and input halves and then setting BOTHER makes the driver
    // use c_ispeed and c_ospeed as literal rates, so speeds outside the standard table work.
    mode.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS | CBAUD | (CBAUD << IBSHIFT));
    mode.c_cflag |= CS8 | CLOCAL | CREAD | BOTHER | (BOTHER << IBSHIFT);
    mode.c_ispeed = speed_t(baud);
    mode.c_ospeed = speed_t(baud);
    // VMIN 0 and VTIME 0 make read return at once with whatever is buffered.
    mode.c_cc[VMIN] = 0;
    mode.c_cc[VTIME] = 0;
    if (ioctl(m_fd, TCSETS2, &mode) != 0)
        return Fail();
    // m_baud changes only after the driver accepts the mode; the RTS result is not checked.
    m_baud = baud;
    SetRts(true); // RTS control "enable": the line stays asserted
    return true;
}
