/*
 * Emulates a HID sensor over a non-blocking SOCK_SEQPACKET pair, where each write stays one
 * report. Connect starts a thread running Serve on the device end and returns the host end. Serve
 * sends queued injected reports and records each output report. It passes requests carrying the
 * output id to the engine's Feed, and after each round sends what the engine's Idle returns.
 * SendPayload splits replies into input reports that SendReport sizes. The mutex guards the
 * injected and recorded lists shared with the test thread.
 */
#include "emulator/HidStandIn.h"
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace emu {

namespace {
constexpr int IdleTickMs = 5;
}

HidStandIn::HidStandIn(std::unique_ptr<SensorEmulator> engine)
    : m_engine(engine ? std::move(engine) : std::make_unique<SensorEmulator>(ProtocolForm::Older))
{
}

HidStandIn::~HidStandIn()
{
    StopServing();
}

void HidStandIn::SetReports(int inLen, int outLen, uint8_t inputId, uint8_t outputId)
{
    m_inLen = inLen;
    m_outLen = outLen;
    m_inputId = inputId;
    m_outputId = outputId;
    // Answers go out under the input id until SetAnswerReportId changes it.
    m_answerId = inputId;
}

QByteArray HidStandIn::Descriptor() const
{
    // Vendor page; input report `inputId` and output report `outputId` of 8-bit fields.
    QByteArray d;
    auto add = [&d](std::initializer_list<int> bytes) {
        for (int b : bytes)
            d.append(char(b));
    };
    // The counts leave out the report id byte and are written as low and high byte.
    const int inCount = m_inLen - 1, outCount = m_outLen - 1;
    add({0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08});
    add({0x85, m_inputId, 0x96, inCount & 0xFF, inCount >> 8, 0x09, 0x01, 0x81, 0x02});
    add({0x85, m_outputId, 0x96, outCount & 0xFF, outCount >> 8, 0x09, 0x01, 0x91, 0x02});
    add({0xC0});
    return d;
}

int HidStandIn::Connect()
{
    // Ends the previous host's thread and closes its descriptors first, so one host is served at a
    // time.
    StopServing();
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) < 0)
        return -1;
    // Both ends non-blocking: the host's like a hidraw node opened that way; the device's so
    // that a host that stops reading loses reports instead of stalling the device.
    for (int fd : pair)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    m_deviceFd = pair[1];
    m_wake = eventfd(0, EFD_CLOEXEC);
    m_thread = std::thread(&HidStandIn::Serve, this, m_deviceFd, m_wake);
    return pair[0];
}

void HidStandIn::StopServing()
{
    if (m_thread.joinable()) {
        const uint64_t one = 1;
        (void)::write(m_wake, &one, sizeof one);
        m_thread.join();
    }
    if (m_deviceFd >= 0)
        ::close(m_deviceFd);
    if (m_wake >= 0)
        ::close(m_wake);
    m_deviceFd = m_wake = -1;
}

void HidStandIn::InjectReport(const QByteArray &report)
{
    std::lock_guard lock(m_mutex);
    m_injected << report;
}

QList<QByteArray> HidStandIn::OutputReports() const
{
    std::lock_guard lock(m_mutex);
    return m_outputReports;
}

void HidStandIn::SendReport(int fd, QByteArray report)
{
    // Every input report is exactly m_inLen bytes: longer ones are cut, shorter ones padded with
    // zeros.
    report = report.left(m_inLen);
    report.append(QByteArray(m_inLen - report.size(), '\0'));
    // A full queue drops the report, as a device's reports are lost when the host is slow.
    (void)::send(fd, report.constData(), size_t(report.size()), MSG_NOSIGNAL);
}

void HidStandIn::SendPayload(int fd, const QByteArray &bytes)
{
    // Two bytes go to the id and the count. Example: with 64-byte reports, 100 bytes go out as 62
    // and 38, and with SetFullCount255 the first carries 255 as its count; an empty payload sends
    // no report.
    const int room = m_inLen - 2;
    const int per = m_perReport > 0 ? std::min<int>(m_perReport, room) : room;
    for (int at = 0; at < bytes.size(); at += per) {
        const QByteArray chunk = bytes.mid(at, per);
        QByteArray report;
        report.append(char(m_answerId.load()));
        report.append(char(chunk.size() == room && m_count255 ? 255 : chunk.size()));
        report.append(chunk);
        SendReport(fd, report);
    }
}

void HidStandIn::Serve(int fd, int wake)
{
    // The 64 spare bytes let a write longer than the output length arrive whole instead of being
    // truncated by recv.
    QByteArray buffer(m_outLen + 64, '\0');
    for (;;) {
        QList<QByteArray> injected;
        {
            std::lock_guard lock(m_mutex);
            // Swapping under the lock and sending outside it keeps InjectReport from waiting on
            // the socket.
            injected.swap(m_injected);
        }
        for (const QByteArray &r : injected)
            SendReport(fd, r);
        pollfd fds[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
        const int ready = ::poll(fds, 2, IdleTickMs);
        if (ready < 0 || fds[1].revents)
            return;
        if (fds[0].revents & POLLIN) {
            const ssize_t n = ::recv(fd, buffer.data(), size_t(buffer.size()), 0);
            if (n <= 0)
                return;   // the host closed its end
            const QByteArray report = buffer.left(int(n));
            {
                std::lock_guard lock(m_mutex);
                // Recorded before any filtering, so OutputReports also lists reports the device
                // ignores.
                m_outputReports << report;
            }
            if (m_deaf || report.isEmpty() || uint8_t(report[0]) != m_outputId)
                continue;
            // The request ends at its NUL; the rest of the report is padding.
            QByteArray data = report.mid(1);
            const int end = data.indexOf('\0');
            if (end >= 0)
                data.truncate(end + 1);
            SendPayload(fd, m_engine->Feed(data));
        } else if (fds[0].revents & (POLLHUP | POLLERR)) {
            return;
        }
        if (!m_deaf)
            SendPayload(fd, m_engine->Idle());
    }
}

} // namespace emu
