// Frames that the thread builds itself from the reads of an HID or BLE link: framing,
// queueing, counting failed reads and the LOG_MEASURE dumps.
#include "core/MeasureThread.h"

#include "core/AppParams.h"
#include "core/LogFile.h"
#include "platform/AppMessage.h"

namespace {

// Failed reads in a row before the window is told. A good read resets the count, and from the
// 300th on, every further failure posts the notice again.
constexpr int FailedReadsBeforeNotice = 300;

// Each byte as "0x", two upper-case hexadecimal digits and the separator: 10 with " " gives "0x0A
// ".
QByteArray Dump(const uint8_t *bytes, int count, const char *separator)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "0x" + QByteArray::number(bytes[i], 16).toUpper().rightJustified(2, '0') + separator;
    return text;
}

} // namespace

void tMeasureThread::ReadBuiltFrames(int packetSize, const ReadStepFunction &read)
{
    const bool logMeasure = FindCmdLineSwitch(QStringLiteral("LOG_MEASURE"));
    // ProgramLog is looked up at each use rather than once, so a null log is never dereferenced.
    const auto logging = [] { return ProgramLog && ProgramLog->IsWriting(); };
    FrameBuilder builder(packetSize);
    int failures = 0;
    while (!Terminated()) {
        uint32_t room = 0;
        uint8_t *target = builder.Begin(room);
        // These are the bytes the builder already holds ahead of target in this frame. With
        // packetSize 1209 and room 1200, carried is 5, and the dump starts 5 bytes before target.
        const int carried = packetSize - 4 - int(room);
        uint32_t received = 0;
        const ReadStep step = read(target, room, received);
        // A step that reports more than it had room for is cut to room, so Finish never takes more
        // than the builder offered.
        if (received > room)
            received = room;
        // The frame of a stopped read is freed without being queued or counted, and the loop
        // condition then ends the loop.
        if (step == ReadStep::Abandoned) {
            delete[] builder.Finish(0).Data;
            continue;
        }
        const bool ok = step == ReadStep::Succeeded;
        // A failed read is always logged; the dumps of good reads only with LOG_MEASURE.
        if (!ok)
            LogToProgramLog("ReadTimeout");
        else if (logMeasure && logging())
            ProgramLog->Log(QByteArray("\r\ntransfer_size=") + QByteArray::number(received) +
                            "\r\nfooter_size=" + QByteArray::number(carried) + "\r\nsize=" +
                            QByteArray::number(packetSize) + "\r\n" + Dump(target - carried, carried + int(received), " ") +
                            "\r\n");
        tPacket packet = builder.Finish(received);
        if (logMeasure && logging() && !builder.Carry().empty())
            ProgramLog->Log(QByteArray("_footer_size=") + QByteArray::number(int(builder.Carry().size())) + "\r\n" +
                            Dump(builder.Carry().data(), int(builder.Carry().size()), "") + "\r\n");
        if (ok) {
            QueuePacket(packet);
            failures = 0;
        } else {
            // Logs DataLength bytes from offset 3 of the frame, then frees it, so a failed read
            // queues nothing.
            LogToProgramLog(QByteArray("Invalid data recv :") +
                            QByteArray(reinterpret_cast<const char *>(packet.Data + 3), builder.DataLength()));
            delete[] packet.Data;
            if (++failures >= FailedReadsBeforeNotice)
                PostAppMessage(AppMsg::NoReplyOrReadFailed, 2, 0);
        }
    }
}
