#include "emulator/PtyEmulator.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

namespace emu
{

namespace
{
constexpr int IdleTickMs = 5;

QString SystemError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(strerror(errno)));
}
} // namespace

PtyEmulator::PtyEmulator(std::unique_ptr<SensorEmulator> engine)
    : m_engine(engine ? std::move(engine) : std::make_unique<SensorEmulator>())
{
}

PtyEmulator::~PtyEmulator()
{
    Stop();
}

bool PtyEmulator::Start(QString *error)
{
    auto fail = [&](const char *what) {
        if (error)
            *error = SystemError(what);
        Stop();
        return false;
    };
    if (IsRunning())
        return true;
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0)
        return fail("posix_openpt");
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0)
        return fail("grantpt/unlockpt");
    char name[128];
    if (ptsname_r(m_master, name, sizeof name) != 0)
        return fail("ptsname_r");
    m_path = QString::fromLocal8Bit(name);
    m_slaveHold = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slaveHold < 0)
        return fail("open slave");
    // Raw from the start, so that no byte is changed before the host configures the port.
    termios mode{};
    if (tcgetattr(m_slaveHold, &mode) == 0) {
        cfmakeraw(&mode);
        tcsetattr(m_slaveHold, TCSANOW, &mode);
    }
    const int flags = fcntl(m_master, F_GETFL);
    fcntl(m_master, F_SETFL, flags | O_NONBLOCK);
    m_wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wake < 0)
        return fail("eventfd");
    m_thread = std::thread([this] { Serve(); });
    return true;
}

void PtyEmulator::Stop()
{
    if (m_thread.joinable()) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(m_wake, &one, sizeof one);
        m_thread.join();
    }
    for (int *fd : {&m_wake, &m_slaveHold, &m_master}) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
}

void PtyEmulator::Serve()
{
    QByteArray outbox;
    char buffer[4096];
    for (;;) {
        pollfd fds[2] = {{m_master, short(POLLIN | (outbox.isEmpty() ? 0 : POLLOUT)), 0},
                         {m_wake, POLLIN, 0}};
        const int ready = poll(fds, 2, IdleTickMs);
        if (ready < 0 && errno != EINTR)
            return;
        if (fds[1].revents & POLLIN)
            return;
        if (fds[0].revents & POLLIN) {
            const ssize_t count = read(m_master, buffer, sizeof buffer);
            if (count > 0) {
                m_received += count;
                const bool wasStreaming = m_engine->IsStreaming();
                const QByteArray replies = m_engine->Feed(QByteArray(buffer, int(count)));
                // A device told to stop sends nothing more of its stream: what the line had
                // not taken yet is dropped, so the replies that follow are not queued behind
                // a backlog no device holds.
                if (wasStreaming && !m_engine->IsStreaming())
                    outbox.clear();
                outbox += replies;
            }
        }
        // Streamed output is taken only while the host keeps up, so a host that stops
        // reading holds the stream back instead of growing the outbox.
        if (outbox.size() < 65536)
            outbox += m_engine->Idle();
        if (!outbox.isEmpty()) {
            const ssize_t count = write(m_master, outbox.constData(), size_t(outbox.size()));
            if (count > 0) {
                m_sent += count;
                outbox.remove(0, int(count));
            }
        }
    }
}

} // namespace emu
