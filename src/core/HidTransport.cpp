/*
 * Carries request and reply bytes over HID reports. Open sizes the reports from the report
 * descriptor. Exchange splits a request into output reports led by a configured id, then reads
 * input reports, checks their id and payload count, and appends the payload to the leftover buffer
 * until the reply is complete. Surplus payload stays in the leftover buffer and answers the next
 * Exchange before any read, so requests and replies must stay in step. DrainAfterStop reads out
 * what a stopped measurement still sends and then discards everything.
 */
#include "core/HidTransport.h"
#include "core/Exceptions.h"
#include "core/Functions.h"
#include "core/HidReportDescriptor.h"
#include "core/LogFile.h"
#include "core/SettingValue.h"
#include "core/TrafficDump.h"
#include "platform/StringTable.h"
#include <algorithm>
#include <thread>

namespace {

// Each output report gets this deadline, independent of the reply timeout passed to Exchange.
constexpr int WriteTimeoutMs = 500;

} // namespace

QString HidTransport::IoErrorText(const char *what, IoResult result, const QString &error)
{
    switch (result) {
    case IoResult::Timeout: return QStringLiteral("%1 Error: Timeout").arg(QLatin1String(what));
    case IoResult::WaitError: return QStringLiteral("%1 Error: Wait Error").arg(QLatin1String(what));
    // Error and Cancelled both fall here and append the system's message.
    default: return QStringLiteral("%1 Error: ").arg(QLatin1String(what)) + error;
    }
}

HidTransport::HidTransport()
{
    m_hubMode = false;   // HID devices speak the older protocol only
}

HidTransport::~HidTransport()
{
    Close();
}

void HidTransport::Open(const QString &path, const tSettings *config)
{
    m_hubMode = false;
    m_config = config;
    m_backend = tHidBackend::Current();
    QString error;
    m_fd = m_backend->Open(path, error);
    // The message comes from the string table, with the path and the system's reason filled in.
    if (m_fd < 0)
        throw Exception(FormatStr(LoadStr(1007), {path, error}));
    const int wait = IntSetting(config, QStringLiteral("Timeout"), 5000);
    // The wait defaults to 5000 ms; zero or a negative setting skips it.
    if (wait > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    QByteArray descriptor;
    // Throwing here or below leaves m_fd open; only Close releases it.
    if (!m_backend->ReportDescriptor(m_fd, descriptor))
        throw Exception(QStringLiteral("Unable to get HID preparsed data."));
    HidReportLengths lengths;
    // A report needs room for its id and at least one byte of data.
    if (!ParseHidReportDescriptor(descriptor, lengths) || lengths.Input < 2 || lengths.Output < 2)
        throw Exception(QStringLiteral("Unable to get HID Device Capabilities"));
    m_inLen = lengths.Input;
    m_outLen = lengths.Output;
    // ReadReport uses this to place unnumbered reports after a zero id byte.
    m_numbered = lengths.NumberedReports;
    LogToProgramLog(QStringLiteral("IN: %1\tOUT: %2").arg(m_inLen).arg(m_outLen));
}

void HidTransport::Close() noexcept
{
    if (m_fd >= 0 && m_backend)
        m_backend->Close(m_fd);
    // Resetting m_fd makes a second Close, such as the destructor's, do nothing.
    m_fd = -1;
}

void HidTransport::ClearLeftover()
{
    m_leftover.clear();
    // shrink_to_fit also gives back the buffer's memory.
    m_leftover.shrink_to_fit();
}

int HidTransport::PayloadCount(const uint8_t *report, uint32_t inLen)
{
    if (inLen < 2)
        return -1;
    const uint32_t room = inLen - 2;
    const uint32_t count = report[1] == 255 ? room : report[1];
    // With inLen 64 the room is 62: a byte 1 of 10 gives 10, 255 gives 62, and 63 gives -1.
    return count <= room ? int(count) : -1;
}

bool HidTransport::Exchange(const uint8_t *request, uint32_t length, uint8_t *reply, uint32_t replyLength,
                            uint32_t timeoutMs, bool log)
{
    if (HubMode()) {
        LogIf(log, QStringLiteral("HID Device not support HUB mode"));
        return false;
    }
    if (!IsOpen())
        return false;
    const uint32_t L = m_outLen, N = m_inLen;
    std::vector<uint8_t> out(L), in(N, 0);

    LogIf(log, QStringLiteral("SEND: write bytes %1").arg(length));
    uint32_t written = 0;
    bool ok = true;
    // Each report carries OutLen() - 1 request bytes after the id. With OutLen() 64, a 100-byte
    // request goes out as 63 bytes and then 37 zero-padded ones. A length of 0 sends nothing.
    while (written < length && ok) {
        LogIf(log, QStringLiteral("SEND: write report %1").arg(written));
        std::fill(out.begin(), out.end(), 0);
        // The report id is read from the settings for every report and defaults to 2.
        out[0] = uint8_t(IntSetting(m_config, QStringLiteral("HID_SendReportID"), 2));
        const uint32_t chunk = std::min(length - written, L - 1);
        std::copy_n(request + written, chunk, out.begin() + 1);
        LogDump(log, "SEND: ", out.data(), L);
        uint32_t transferred = 0;
        bool atOnce = false;
        QString error;
        const IoResult result = WriteReport(out.data(), WriteTimeoutMs, transferred, atOnce, error);
        if (result == IoResult::Done && atOnce) {
            LogToProgramLog(QStringLiteral("(1) HID Write successfully."));
            LogToProgramLog(QStringLiteral("(1) ovWrite.InternalHigh%1").arg(transferred));
            LogToProgramLog(QStringLiteral("(1) OVW SUCCESS:%1").arg(transferred));
        } else if (result == IoResult::Done) {
            LogToProgramLog(QStringLiteral("HID Write successfully."));
            LogToProgramLog(QStringLiteral("ovWrite.InternalHigh%1").arg(transferred));
            LogToProgramLog(QStringLiteral("OVW SUCCESS:%1").arg(transferred));
            LogToProgramLog(QStringLiteral("OVW SUCCESS:%1").arg(transferred));
            // Under Wine a write that completes through the wait reports one byte less.
            if (IsWine() && IntSetting(m_config, QStringLiteral("FixWine"), 1) != 0)
                ++transferred;
        } else {
            LogIf(log, IoErrorText("Write", result, error));
        }
        // Only a full OutLen() write counts; a short or failed one stops sending and skips the
        // reads below.
        ok = result == IoResult::Done && transferred == L;
        if (ok)
            LogIf(log, QStringLiteral("SEND: report %1 written.").arg(written));
        written += L - 1;
    }
    if (ok && length > 0)
        LogIf(log, QStringLiteral("SEND: request written"));
    LogIf(log, QStringLiteral("RECV: try to read bytes %1").arg(replyLength));

    // Payload left over from earlier reports answers first.
    uint32_t got = 0, want = replyLength;
    if (want > 0) {
        LogIf(log, QStringLiteral("RECV: Bytes in buffer %1").arg(m_leftover.size()));
        if (!m_leftover.empty()) {
            // When the leftover covers the whole reply, no report is read and the rest stays
            // buffered.
            const uint32_t take = std::min<uint32_t>(want, uint32_t(m_leftover.size()));
            std::copy_n(m_leftover.begin(), take, reply);
            m_leftover.erase(m_leftover.begin(), m_leftover.begin() + take);
            got = take;
            want -= take;
            LogIf(log, QStringLiteral("RECV: Read from buffer size%1").arg(got));
            LogDump(log, "RECV: Read from  buffer ", reply, got);
        }
    }

    uint32_t collected = 0;
    // collected is the leftover size, so the loop reads until the buffered payload reaches what is
    // still wanted. With 62 payload bytes per report and 100 wanted, two reports give 124; 100 are
    // handed out and 24 stay for the next call.
    while (ok && want > collected) {
        std::fill(in.begin(), in.end(), 0);
        uint32_t transferred = 0;
        bool atOnce = false;
        QString error;
        const IoResult result = ReadReport(in.data(), int(timeoutMs), -1, transferred, atOnce, error);
        if (result == IoResult::Done && atOnce) {
            LogToProgramLog(QStringLiteral("(1) HID Read successfully."));
            LogToProgramLog(QStringLiteral("(1) ovRead.InternalHigh%1").arg(transferred));
            LogToProgramLog(QStringLiteral("(1) OVR SUCCESS:%1").arg(transferred));
        } else if (result == IoResult::Done) {
            LogToProgramLog(QStringLiteral("HID Read successfully."));
            LogToProgramLog(QStringLiteral("ovRead.InternalHigh%1").arg(transferred));
            LogToProgramLog(QStringLiteral("OVR SUCCESS:%1").arg(transferred));
            LogToProgramLog(QStringLiteral("OVR SUCCESS:%1").arg(transferred));
        } else {
            LogIf(log, IoErrorText("Read", result, error));
        }
        LogIf(log, QStringLiteral("RECV: read bytes %1").arg(transferred));
        LogDump(log, "RECV: ", in.data(), transferred);
        const uint8_t recvId = uint8_t(IntSetting(m_config, QStringLiteral("HID_RecvReportID"), 1));
        // ReadReport pads to InLen(), so this length test mainly rejects failed reads. An input
        // report id other than the setting (default 1) also fails the exchange.
        ok = result == IoResult::Done && transferred == N && in[0] == recvId;
        if (!ok)
            break;
        // A count that does not fit into the report is a broken report, never a copy past it.
        const int c = PayloadCount(in.data(), N);
        if (c < 0) {
            LogIf(log, QStringLiteral("RECV: invalid useful information size=%1").arg(in[1]));
            ok = false;
            break;
        }
        LogIf(log, QStringLiteral("RECV: useful information size=%1").arg(c));
        LogDump(log, "RECV: Useful info ", in.data() + 2, uint32_t(c));
        // Payload gathered before a failure stays in the leftover buffer.
        m_leftover.insert(m_leftover.end(), in.begin() + 2, in.begin() + 2 + c);
        collected = uint32_t(m_leftover.size());
        if (collected >= want) {
            // Copied after any bytes already taken from the leftover at the start.
            std::copy_n(m_leftover.begin(), want, reply + got);
            m_leftover.erase(m_leftover.begin(), m_leftover.begin() + want);
        }
    }
    LogToProgramLog(QString());
    return ok;
}

void HidTransport::DrainAfterStop(int maxPackets)
{
    if (!IsOpen())
        return;
    const int limit = maxPackets < 1 ? 100 : maxPackets;
    // One report's full payload is requested per Exchange; shorter payloads make it read several
    // reports.
    const uint32_t size = m_inLen - 2;
    std::vector<uint8_t> buffer(size);
    int counter = 0;
    while (counter < limit) {
        std::fill(buffer.begin(), buffer.end(), 0);
        LogToProgramLog(QStringLiteral("HID Read After Stop #%1").arg(counter));
        ++counter;
        // A null request of length 0 writes nothing, so each call only reads, ending at the first
        // read that fails or that finds nothing within 500 ms.
        if (!Exchange(nullptr, 0, buffer.data(), size, 500, true))
            break;
        if (counter == limit)
            LogToProgramLog(QStringLiteral("Too many HID Read After Stop.  MaxPackets=%1 Counter=%2")
                                .arg(limit)
                                .arg(counter));
    }
    ClearLeftover();
    // Both the leftover and the device's queue are emptied, so no stale payload answers the next
    // request.
    FlushQueue();
}
