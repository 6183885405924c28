// Report reads and writes on the non-blocking node, each wait a poll with a deadline.
#include "core/HidTransport.h"
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Time left until `deadline` in whole milliseconds, rounded up so that a wait never ends
// before its deadline; never negative.
int Remaining(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return int(std::max<long long>(left, 0));
}

QString SystemMessage(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

HidTransport::IoResult HidTransport::WriteReport(const uint8_t *report, int timeoutMs, uint32_t &transferred,
                                                 bool &atOnce, QString &error)
{
    transferred = 0;
    atOnce = true;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const ssize_t n = ::write(m_fd, report, m_outLen);
        if (n >= 0) {
            transferred = uint32_t(n);
            return IoResult::Done;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            error = SystemMessage(errno);
            return IoResult::Error;
        }
        atOnce = false;
        pollfd p{m_fd, POLLOUT, 0};
        const int r = ::poll(&p, 1, Remaining(deadline));
        if (r == 0)
            return IoResult::Timeout;
        if (r < 0 && errno != EINTR)
            return IoResult::WaitError;
        if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) && !(p.revents & POLLOUT))
            return IoResult::WaitError;
    }
}

HidTransport::IoResult HidTransport::ReadReport(uint8_t *report, int timeoutMs, int cancelFd,
                                                uint32_t &transferred, bool &atOnce, QString &error)
{
    transferred = 0;
    atOnce = true;
    // Unnumbered reports arrive without the id byte: they go in after a 0, as the
    // capabilities count them.
    const uint32_t offset = m_numbered ? 0 : 1;
    uint8_t raw[4096];
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        const ssize_t n = ::read(m_fd, raw, sizeof raw);
        if (n > 0) {
            std::fill(report, report + m_inLen, 0);
            std::copy_n(raw, std::min<size_t>(size_t(n), m_inLen - offset), report + offset);
            transferred = m_inLen;   // shorter reports are padded to the input report length
            return IoResult::Done;
        }
        if (n == 0) {
            error = SystemMessage(ENODEV);   // the other end went away
            return IoResult::Error;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            error = SystemMessage(errno);
            return IoResult::Error;
        }
        atOnce = false;
        pollfd p[2] = {{m_fd, POLLIN, 0}, {cancelFd, POLLIN, 0}};
        const int r = ::poll(p, cancelFd >= 0 ? 2 : 1, Remaining(deadline));
        if (r == 0)
            return IoResult::Timeout;
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return IoResult::WaitError;
        }
        if (cancelFd >= 0 && p[1].revents)
            return IoResult::Cancelled;
        if ((p[0].revents & (POLLERR | POLLNVAL)) && !(p[0].revents & POLLIN))
            return IoResult::WaitError;
        // Readable (or hung up): the next read tells which.
    }
}

void HidTransport::FlushQueue()
{
    if (m_fd < 0)
        return;
    uint8_t raw[4096];
    while (::read(m_fd, raw, sizeof raw) > 0) {
    }
}
