// The acquisition loop of a HID link: the start report, its reply, then one built frame per
// input report. A stop ends a pending read at once through the thread's stop event.
#include "core/MeasureThread.h"

#include "core/Functions.h"
#include "core/HidTransport.h"
#include "core/LogFile.h"
#include "core/ThreadAffinity.h"
#include "platform/AppMessage.h"

#include <vector>

namespace {

constexpr int StartTimeoutMs = 500;
constexpr int ReadTimeoutMs = 10000;
constexpr uint8_t InputReportId = 1;
constexpr uint8_t OutputReportId = 2;

} // namespace

void tMeasureThread::ExecuteHID()
{
    RestrictToFirstProcessor();
    auto *hid = dynamic_cast<HidTransport *>(Transport());
    // Without the report lengths nothing can be sent or read: the measurement ends as after
    // a start without a valid reply.
    if (!hid || !hid->IsOpen() || hid->InLen() < 3 || hid->OutLen() < 3) {
        LogToProgramLog(QStringLiteral("MEASURE: Unable to get HID preparsed data."));
        PostAppMessage(AppMsg::NoReplyOrReadFailed, 1, 0);
        return;
    }
    const uint32_t inLen = hid->InLen(), outLen = hid->OutLen();
    std::vector<uint8_t> out(outLen, 0), in(inLen, 0);
    out[0] = OutputReportId;
    out[1] = 'S';

    LogToProgramLog(QStringLiteral("SEND: start report "));
    uint32_t transferred = 0;
    bool atOnce = false;
    QString error;
    HidTransport::IoResult result = hid->WriteReport(out.data(), StartTimeoutMs, transferred, atOnce, error);
    if (result != HidTransport::IoResult::Done)
        LogToProgramLog(HidTransport::IoErrorText("Write", result, error));
    // Under Wine a report write reports one byte less than it wrote.
    if (result == HidTransport::IoResult::Done && IsWine() && m_fixWine)
        ++transferred;
    if (result != HidTransport::IoResult::Done || transferred != outLen) {
        PostAppMessage(AppMsg::StartNotWritten, 0, 0);
        return;
    }
    LogToProgramLog(QStringLiteral("SEND: start report written."));

    result = hid->ReadReport(in.data(), StartTimeoutMs, -1, transferred, atOnce, error);
    if (result != HidTransport::IoResult::Done)
        LogToProgramLog(HidTransport::IoErrorText("Read", result, error));
    if (result != HidTransport::IoResult::Done || transferred != inLen || in[0] != 1 || in[1] != 1 || in[2] != 0) {
        PostAppMessage(AppMsg::NoReplyOrReadFailed, 1, 0);
        LogToProgramLog(QByteArray("First read timeout :") +
                        QByteArray(reinterpret_cast<const char *>(in.data()), int(transferred)));
        LogToProgramLog(QStringLiteral("ERR Tranferred: %1").arg(transferred));
        for (int i = 0; i < 3; ++i)
            LogToProgramLog(QStringLiteral("ERR in[%1]: %2").arg(i).arg(in[i]));
        return;
    }

    // The speed times 1.05 over 100 ms, as for a serial link without a speed switch.
    const int packetSize = OlderPacketSize(SpeedWord(), 100);
    if (packetSize == 0) {
        PostAppMessage(AppMsg::NoReplyOrReadFailed, 1, 0);
        return;
    }

    ReadBuiltFrames(packetSize, [&](uint8_t *target, uint32_t room, uint32_t &received) {
        received = 0;
        std::fill(in.begin(), in.end(), 0);
        QString readError;
        bool immediate = false;
        uint32_t count = 0;
        const auto r = hid->ReadReport(in.data(), ReadTimeoutMs, StopEvent(), count, immediate, readError);
        if (r == HidTransport::IoResult::Cancelled) {
            LogToProgramLog(QStringLiteral("Terminating..."));
            return ReadStep::Abandoned;
        }
        if (r != HidTransport::IoResult::Done) {
            LogToProgramLog(HidTransport::IoErrorText("Read", r, readError));
            return ReadStep::Failed;
        }
        // A rejected report delivers nothing: the carried bytes stay the frame's data.
        if (in[0] != InputReportId) {
            LogToProgramLog(QStringLiteral("First byte in report is 0x%1")
                                .arg(QString::number(in[0], 16).toUpper().rightJustified(2, QLatin1Char('0'))));
            return ReadStep::Failed;
        }
        const int c = HidTransport::PayloadCount(in.data(), inLen);
        if (c < 0 || uint32_t(c) > room) {
            LogToProgramLog(QStringLiteral("Too Many Data"));
            return ReadStep::Failed;
        }
        std::copy_n(in.begin() + 2, c, target);
        received = uint32_t(c);
        return ReadStep::Succeeded;
    });
}
