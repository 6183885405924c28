// One packet on request, without a measurement thread, on an FTDI link: the framed form
// (a device whose INFO speed is 0) answers "PACKET_SIZE=n" and one frame; the single-letter
// form answers a status byte and streams, and the packet is framed here the way the
// measurement thread frames the older protocol.
#include "core/Device.h"

#include "core/Exceptions.h"
#include "core/FTDILibrary.h"
#include "core/FrameBuilder.h"
#include "core/FtdiTransport.h"
#include "core/LogFile.h"
#include "core/MeasureThread.h"

#include <memory>

namespace
{

constexpr uint32_t OnceReadTimeoutMs = 1000;
constexpr uint32_t HubReplyLength = 39;
constexpr int FtdiIdleBaudRate = 38400;

QByteArray Raw(const char *text, const uint8_t *bytes, uint32_t count)
{
    return QByteArray(text) + QByteArray(reinterpret_cast<const char *>(bytes), int(count));
}

// Two-digit upper-case hex, each byte followed by a space. For example, {0x0A, 0xFF} gives "0A FF
// " without the prefix and "0x0A 0xFF " with it.
QByteArray Hex(const uint8_t *bytes, int count, bool prefix)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text +=
            (prefix ? "0x" : "") + QByteArray::number(bytes[i], 16).toUpper().rightJustified(2, '0') + ' ';
    return text;
}

// One write call per byte. It stops at the first byte the line did not fully accept.
bool WriteByBytes(SerialLine &line, const QByteArray &request)
{
    for (char byte : request) {
        const uint8_t value = uint8_t(byte);
        uint32_t written = 0;
        if (!line.Write(&value, 1, written) || written != 1)
            return false;
    }
    return true;
}

} // namespace

bool tDevice::Once(uint8_t portMask, tPacket &packet)
{
    packet = tPacket{};
    // The hub-form request, for example "O 5\r\n" for mask 5. The older form replaces it below.
    QByteArray request = "O " + QByteArray::number(portMask) + "\r\n";
    // Only an FTDI link answers single shots, and never while the measurement thread owns
    // the link.
    auto *line = dynamic_cast<FtdiTransport *>(Transport.get());
    if (DeviceType != DeviceType::FTDI || !line || !line->IsOpen() || Thread)
        return false;
    if (!tFTDILibrary::Instance()->IsLoaded())
        throw Exception(FTDINotLoadedText());

    // The 1000 ms timeout is set only when it differs, and it stays on the line after Once
    // returns.
    if (line->ReadTimeout() != OnceReadTimeoutMs)
        line->SetReadTimeout(OnceReadTimeoutMs);
    const bool framed = Speed == 0;
    uint32_t count = 0;
    // In framed form, a single zero byte is written and one byte read back first. Their outcome is
    // not checked, and the purge below discards anything left over.
    if (framed) {
        const uint8_t empty = 0;
        uint8_t ignored = 0;
        if (line->Write(&empty, 1, count) && count == 1)
            line->Read(&ignored, 1, count);
    } else {
        // Older form: the letter O and a zero terminator, two bytes in all.
        request = QByteArray("O\0", 2);
    }
    line->Purge(PurgeFlag::RxClear | PurgeFlag::TxClear);
    if (!WriteByBytes(*line, request))
        return false;

    uint8_t reply[HubReplyLength] = {};
    // The framed form expects the whole 39-byte text reply. The older form expects one status
    // byte, which must be 0.
    const uint32_t replyLength = framed ? HubReplyLength : 1;
    uint32_t received = 0;
    const bool replied = line->Read(reply, replyLength, received);
    if (!replied || received != replyLength || (!framed && reply[0] != 0)) {
        LogToProgramLog(Raw("ONCE: first read timeout :", reply, received));
        return false;
    }

    int size = 0;
    bool switched = false;
    if (framed) {
        const QByteArray text(reinterpret_cast<const char *>(reply), int(HubReplyLength));
        LogToProgramLog(QByteArray("RECV ONCE: ") + tMeasureThread::TrimReply(text));
        size = tMeasureThread::HubPacketSize(text);
    } else {
        // The older form streams at the INFO speed, so the line switches to it before reading. It
        // goes back to 38400 at the end on every path past this point.
        line->SetBaudRate(Speed);
        switched = true;
        // The frame size is computed the same way the measurement thread computes it for this
        // speed.
        size = tMeasureThread::OlderPacketSize(Speed, 100);
        line->Purge(PurgeFlag::RxClear);
    }

    bool produced = false;
    // A size of 0 means the first reply gave no usable size, and no packet is produced.
    if (size == 0) {
        LogToProgramLog(Raw("ONCE: Invalid first response :", reply, received));
    } else if (framed) {
        // A zero-filled block. Ownership passes to packet only when all size bytes arrived;
        // otherwise unique_ptr frees it.
        std::unique_ptr<uint8_t[]> block(new uint8_t[size_t(size)]());
        const bool ok = line->Read(block.get(), uint32_t(size), received);
        if (!ok || received != uint32_t(size)) {
            LogToProgramLog("ONCE: RECV PACKET: ReadTimeout");
            LogToProgramLog(Raw("Invalid data recv :", block.get(), received));
        } else {
            LogToProgramLog(QByteArray("ONCE: RECV PACKET :size=") + QByteArray::number(size) + "\r\n" +
                            Hex(block.get(), size, false));
            LogToProgramLog(QByteArray("\r\n"));
            packet = {block.release(), size};
            produced = true;
        }
    } else {
        FrameBuilder builder(size);
        // At most two reads. Each read's bytes are framed by the builder. A frame from a failed
        // read is logged and freed, then the read is tried once more.
        for (int attempt = 0; attempt < 2 && !produced; ++attempt) {
            uint32_t room = 0;
            uint8_t *target = builder.Begin(room);
            const bool ok = line->Read(target, room, received);
            // Clamped so that Finish never receives more bytes than the room the builder offered.
            if (received > room)
                received = room;
            if (ok)
                LogToProgramLog(QByteArray("size=") + QByteArray::number(received) + "\r\n" +
                                Hex(target, int(received), true));
            else
                LogToProgramLog("ONCE: ReadTimeout");
            tPacket frame = builder.Finish(received);
            if (ok) {
                // On success the caller owns frame.Data. Only failed frames are freed here.
                packet = frame;
                produced = true;
            } else {
                LogToProgramLog(
                    Raw("ONCE: Invalid data recv :", frame.Data + 3, uint32_t(builder.DataLength())));
                delete[] frame.Data;
            }
        }
    }
    // Restores the idle speed only if the line was switched above, whether or not a packet came.
    if (switched)
        line->SetBaudRate(FtdiIdleBaudRate);
    return produced;
}
