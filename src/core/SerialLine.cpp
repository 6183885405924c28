/*
 * Implements SerialLine's request/reply exchange on top of the transport's Write, Read, Purge and
 * read time-out calls. In hub mode, a sending exchange first writes one zero byte and reads off up
 * to 39 bytes under a 500 ms time-out. Then the queues are purged, the request is written, and
 * exactly replyLength bytes are read. When log is set, each step is logged through LogIf and
 * LogDump.
 */
#include "core/DeviceTransport.h"

#include "core/LogFile.h"
#include "core/TrafficDump.h"

namespace
{
constexpr uint32_t ResyncTimeoutMs = 500;
constexpr uint32_t ResyncReplyLength = 39;
} // namespace

bool SerialLine::Exchange(const uint8_t *request, uint32_t length, uint8_t *reply, uint32_t replyLength,
                          uint32_t timeoutMs, bool log)
{
    // The read time-out set here stays in force for later calls, as on the port itself.
    if (HubMode() && length > 0) {
        SetReadTimeout(ResyncTimeoutMs);
        LogIf(log, QStringLiteral("FIX: Empty command"));
        const uint8_t empty = 0;
        uint32_t written = 0;
        if (Write(&empty, 1, written) && written == 1) {
            LogIf(log, QStringLiteral("FIX: write success"));
            uint8_t scratch[40] = {};
            uint32_t discarded = 0;
            // The resync read's result and count are only logged; a failed or short read does not
            // stop the exchange.
            Read(scratch, ResyncReplyLength, discarded);
            LogIf(log, QStringLiteral("FIX: read bytes %1").arg(discarded));
        }
    }
    // With replyLength 0 the time-out is left alone, so after a hub resync it stays at 500 ms for
    // later calls.
    if (replyLength > 0 && ReadTimeout() != timeoutMs)
        SetReadTimeout(timeoutMs);
    if (length > 0) {
        LogIf(log, QStringLiteral("SEND: purge comm"));
        // Both queues are emptied only when something is sent, so a pure read (length 0) keeps
        // bytes already waiting.
        Purge(PurgeFlag::TxClear | PurgeFlag::RxClear);
    }
    LogIf(log, QStringLiteral("SEND: write bytes %1").arg(length));
    LogDump(log, "SEND: ", request, length);

    bool ok = true;
    // In hub mode the request goes out one byte per Write, and the first failed or short write
    // stops the loop; length 0 also takes this branch, writes nothing and leaves ok true.
    if (HubMode() || length == 0) {
        for (uint32_t i = 0; i < length && ok; ++i) {
            uint32_t written = 0;
            ok = Write(request + i, 1, written) && written == 1;
        }
    } else {
        uint32_t written = 0;
        ok = Write(request, length, written) && written == length;
    }
    if (ok)
        LogIf(log, QStringLiteral("SEND: request written"));
    LogIf(log, QStringLiteral("RECV: try to read bytes %1").arg(replyLength));

    if (ok && replyLength > 0) {
        uint32_t received = 0;
        // A short read counts as failure, but the bytes that did arrive are still dumped.
        ok = Read(reply, replyLength, received) && received == replyLength;
        LogIf(log, QStringLiteral("RECV: read bytes %1").arg(received));
        LogDump(log, "RECV: ", reply, received);
    }
    // When log is set, an empty log line separates one exchange from the next.
    LogIf(log, QString());
    return ok;
}
