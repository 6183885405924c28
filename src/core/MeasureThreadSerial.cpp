// The acquisition loops of the serial-port and FTDI links: one procedure over the
// serial-style primitives of the link, with the few FTDI differences switched by a flag.
#include "core/MeasureThread.h"

#include "core/AppParams.h"
#include "core/DeviceTransport.h"
#include "core/Exceptions.h"
#include "core/FTDILibrary.h"
#include "core/LogFile.h"
#include "core/ThreadAffinity.h"
#include "platform/AppMessage.h"

#include <chrono>
#include <memory>

namespace
{

// A hub's start reply is a fixed 39 bytes, read in one call.
constexpr int HubReplyLength = 39;

// True only while a log file is open, so the hex dumps are built only when they will be written.
bool LogWrites()
{
    return ProgramLog && ProgramLog->IsWriting();
}

// The text followed by the raw bytes as received, for the log lines that show a reply.
QByteArray Raw(const char *text, const uint8_t *bytes, uint32_t count)
{
    return QByteArray(text) + QByteArray(reinterpret_cast<const char *>(bytes), int(count));
}

// Each byte as two upper-case hexadecimal digits and a blank.
QByteArray HexDump(const uint8_t *bytes, int count)
{
    static const char digits[] = "0123456789ABCDEF";
    QByteArray text;
    text.reserve(count * 3);
    for (int i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
        text += ' ';
    }
    return text;
}

// Elapsed steady-clock time in fractional milliseconds, for the timing lines of the speed switch.
double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

QByteArray tMeasureThread::HubStartRequest(uint8_t portMask)
{
    // The mask is written in decimal: mask 5 gives "START 5\r\n".
    return "START " + QByteArray::number(portMask) + "\r\n";
}

QByteArray tMeasureThread::TrimReply(const QByteArray &reply)
{
    // Every byte up to the blank counts: a hub may pad its reply with NULs or CR LF.
    qsizetype begin = 0;
    qsizetype end = reply.size();
    // For example, "\0 PACKET_SIZE=512\r\n" becomes "PACKET_SIZE=512".
    while (begin < end && uint8_t(reply[begin]) <= ' ')
        ++begin;
    while (end > begin && uint8_t(reply[end - 1]) <= ' ')
        --end;
    return reply.mid(begin, end - begin);
}

int tMeasureThread::HubPacketSize(const QByteArray &reply)
{
    const QByteArray text = TrimReply(reply);
    // Characters 2 to 12 must read "ACKET_SIZE=", and the first character is not compared. The
    // number starts at the 13th: "PACKET_SIZE=1209" gives 1209 if FrameBuilder::IsSaneSize accepts
    // it.
    if (text.mid(1, 11) != "ACKET_SIZE=")
        return 0;
    bool ok = false;
    // A number followed by other text fails toLongLong and so gives 0.
    const qlonglong size = text.mid(12).toLongLong(&ok);
    return ok && FrameBuilder::IsSaneSize(size) ? int(size) : 0;
}

int tMeasureThread::OlderPacketSize(int64_t speed, int timeoutMs)
{
    if (timeoutMs <= 0)
        return 0;
    // The result is truncated toward zero. Speed 115200 at 100 ms gives 115200 × 1.05 / 100 =
    // 1209.6, so 1209, and 921600 at 25 ms gives 38707.
    const int64_t size = int64_t(double(speed) * 1.05 / timeoutMs);
    return FrameBuilder::IsSaneSize(size) ? int(size) : 0;
}

void tMeasureThread::ExecuteCOM()
{
    auto *line = dynamic_cast<SerialLine *>(m_transport);
    if (!line)
        throw Exception(QStringLiteral("tMeasureThread::ExecuteCOM: the device has no serial link"));
    ExecuteSerialLine(*line, false);
}

void tMeasureThread::ExecuteFTDI()
{
    auto *line = dynamic_cast<SerialLine *>(m_transport);
    if (!line)
        throw Exception(QStringLiteral("tMeasureThread::ExecuteFTDI: the device has no FTDI link"));
    ExecuteSerialLine(*line, true);
}

void tMeasureThread::ExecuteSerialLine(SerialLine &line, bool ftdi)
{
    // A speed word of 0 selects the hub form. The hub request is built first and is replaced below
    // for the older form.
    const bool hub = m_speedWord == 0;
    QByteArray request = HubStartRequest(m_portMask);
    RestrictToFirstProcessor();
    if (ftdi && !tFTDILibrary::Instance()->IsLoaded())
        throw Exception(QStringLiteral("??? Thread: Библиотека доступа через интерфейс FTDI не загружена!"));

    // The FTDI older form uses 100 ms reads from the start. Every other case reads with 1000 ms
    // until the start reply is in.
    line.SetReadTimeout(ftdi && !hub ? 100 : 1000);
    uint8_t scratch[HubReplyLength] = {};
    uint32_t count = 0;
    if (hub) {
        // A hub first gets a single NUL, and one byte is read back. What comes back is not
        // checked; the purge below drops anything left over.
        const uint8_t empty = 0;
        if (line.Write(&empty, 1, count) && count == 1)
            line.Read(scratch, 1, count);
    } else {
        // The older form's start request is two bytes, 'S' and a NUL.
        request = QByteArray("S\0", 2);
    }
    // The purge comes after the hub's NUL exchange, so the start reply read next is not mixed with
    // earlier bytes.
    line.Purge(PurgeFlag::RxClear | PurgeFlag::TxClear);

    const auto *requestBytes = reinterpret_cast<const uint8_t *>(request.constData());
    const uint32_t requestLength = uint32_t(request.size());
    bool written = true;
    // With the switch START_BY_BYTES the request goes out one byte per write, stopping at the
    // first byte not written.
    if (FindCmdLineSwitch(QStringLiteral("START_BY_BYTES"))) {
        for (uint32_t i = 0; i < requestLength && written; ++i)
            written = line.Write(requestBytes + i, 1, count) && count == 1;
    } else {
        written = line.Write(requestBytes, requestLength, count) && count == requestLength;
    }
    if (!written) {
        PostAppMessage(AppMsg::StartNotWritten, 0, 0);
        return;
    }

    const uint32_t replyLength = hub ? HubReplyLength : 1;
    uint8_t reply[HubReplyLength] = {};
    uint32_t received = 0;
    const bool read = line.Read(reply, replyLength, received);
    // The hub reply must fill all 39 bytes. The older reply is one byte, and it must be 0.
    if (!read || received != replyLength || (!hub && reply[0] != 0)) {
        PostAppMessage(AppMsg::NoReplyOrReadFailed, 1, 0);
        LogToProgramLog(Raw("First read timeout :", reply, received));
        return;
    }

    int packetSize = 0;
    if (hub) {
        const QByteArray text(reinterpret_cast<const char *>(reply), HubReplyLength);
        LogToProgramLog(QByteArray("RECV START: ") + TrimReply(text));
        packetSize = HubPacketSize(text);
    } else if (m_speedWord > 0 || ftdi) {
        // 921600 gets 25 ms reads; every other speed gets 100 ms.
        const int timeoutMs = m_speedWord == 921600 ? 25 : 100;
        auto started = std::chrono::steady_clock::now();
        (void)line.BaudRate();
        LogToProgramLog(QStringLiteral("GetCommState: %1").arg(MillisecondsSince(started)));
        started = std::chrono::steady_clock::now();
        line.SetBaudRate(m_speedWord);
        LogToProgramLog(QStringLiteral("SetCommState: %1").arg(MillisecondsSince(started)));
        packetSize = OlderPacketSize(m_speedWord, timeoutMs);
        // Bytes received around the speed switch are dropped before the stream starts.
        line.Purge(PurgeFlag::RxClear);
        line.SetReadTimeout(uint32_t(timeoutMs));
    } else {
        // -115200 gives 1209, the same as +115200.
        packetSize = OlderPacketSize(-int64_t(m_speedWord), 100);
        line.SetReadTimeout(100);
    }
    if (packetSize == 0) {
        PostAppMessage(AppMsg::NoReplyOrReadFailed, 1, 0);
        LogToProgramLog(Raw("Invalid first response :", reply, received));
        return;
    }

    if (hub)
        ReadHubFrames(line, packetSize);
    else
        ReadOlderStream(line, packetSize);
    // Reached when the read loop returns at a stop, which leaves the line with 500 ms reads.
    line.SetReadTimeout(500);
}

void tMeasureThread::ReadHubFrames(SerialLine &line, int packetSize)
{
    while (!Terminated()) {
        // Each read gets a fresh zeroed block. The queue takes it over, or the unique_ptr frees it
        // after a failed read.
        std::unique_ptr<uint8_t[]> block(new uint8_t[size_t(packetSize)]());
        uint32_t received = 0;
        const bool ok = line.Read(block.get(), uint32_t(packetSize), received);
        // A hub frame must arrive whole. Each short read posts wParam 2 at once, with no counting
        // of failures.
        if (!ok || received != uint32_t(packetSize)) {
            // A read the stop overtook is no failure of the link: the user asked for the end.
            if (Terminated())
                break;
            LogToProgramLog("RECV PACKET: ReadTimeout");
            LogToProgramLog(Raw("Invalid data recv :", block.get(), received));
            PostAppMessage(AppMsg::NoReplyOrReadFailed, 2, 0);
            continue;
        }
        if (LogWrites()) {
            ProgramLog->Log(QByteArray("RECV PACKET :size=") + QByteArray::number(packetSize) + "\r\n" +
                            HexDump(block.get(), packetSize));
            ProgramLog->Log(QByteArray("\r\n"));
        }
        // release hands the block to the queue, and GetPacket's caller frees it with delete[].
        QueuePacket({block.release(), packetSize});
    }
}

void tMeasureThread::ReadOlderStream(SerialLine &line, int packetSize)
{
    // One read per frame; a read that times out with few or no bytes is still a good one.
    ReadBuiltFrames(packetSize, [&line](uint8_t *target, uint32_t room, uint32_t &received) {
        // A read that returns true counts as good whatever it received, so a partial frame is
        // still queued.
        return line.Read(target, room, received) ? ReadStep::Succeeded : ReadStep::Failed;
    });
}
