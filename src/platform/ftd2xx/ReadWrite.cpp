// Reads and writes with the time-out rules of a Win32 serial port, over libftdi1's
// synchronous transfers.
#include "platform/ftd2xx/FtdiHandle.h"

#include <ftdi.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <limits>

namespace
{

using Clock = std::chrono::steady_clock;
constexpr FT_DWORD MaxDword = std::numeric_limits<FT_DWORD>::max();
constexpr int NoTimeoutMs = 60000; // one transfer's bound where the caller set none

int RemainingMs(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 1 ? 1 : (left > NoTimeoutMs ? NoTimeoutMs : int(left));
}

} // namespace

extern "C" FT_BOOL FT_W32_ReadFile(FT_HANDLE h, void *buffer, FT_DWORD toRead, FT_DWORD *read, void *)
{
    if (read)
        *read = 0;
    FtdiHandle *handle = LookupHandle(h);
    if (!handle || !read || (!buffer && toRead > 0))
        return 0;
    if (toRead == 0)
        return 1;

    const FTTIMEOUTS &t = handle->timeouts;
    // Interval MAXDWORD with both totals 0: return at once with what is there.
    const bool immediate = t.ReadIntervalTimeout == MaxDword && t.ReadTotalTimeoutMultiplier == 0 &&
                           t.ReadTotalTimeoutConstant == 0;
    const bool totalBound = t.ReadTotalTimeoutMultiplier != 0 || t.ReadTotalTimeoutConstant != 0;
    const bool intervalBound = t.ReadIntervalTimeout != 0 && t.ReadIntervalTimeout != MaxDword;
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::milliseconds(uint64_t(t.ReadTotalTimeoutMultiplier) * toRead +
                                                            t.ReadTotalTimeoutConstant);
    auto lastByte = start;

    auto *bytes = static_cast<unsigned char *>(buffer);
    FT_DWORD got = 0;
    while (got < toRead) {
        handle->ctx->usb_read_timeout = totalBound ? RemainingMs(deadline) : NoTimeoutMs;
        int n = ftdi_read_data(handle->ctx, bytes + got, int(toRead - got));
        if (n < 0) {
            *read = got;
            SetFailure(handle, FT_IO_ERROR, EIO);
            return 0;
        }
        const auto now = Clock::now();
        if (n > 0) {
            got += FT_DWORD(n);
            lastByte = now;
            continue;
        }
        if (immediate)
            break;
        if (totalBound && now >= deadline)
            break;
        if (intervalBound && got > 0 && now - lastByte >= std::chrono::milliseconds(t.ReadIntervalTimeout))
            break;
    }
    *read = got;
    return 1;
}

extern "C" FT_BOOL FT_W32_WriteFile(FT_HANDLE h, const void *buffer, FT_DWORD toWrite, FT_DWORD *written,
                                    void *)
{
    if (written)
        *written = 0;
    FtdiHandle *handle = LookupHandle(h);
    if (!handle || !written || (!buffer && toWrite > 0))
        return 0;
    if (toWrite == 0)
        return 1;
    const FTTIMEOUTS &t = handle->timeouts;
    const uint64_t bound = uint64_t(t.WriteTotalTimeoutMultiplier) * toWrite + t.WriteTotalTimeoutConstant;
    handle->ctx->usb_write_timeout = bound == 0 ? NoTimeoutMs : int(std::min<uint64_t>(bound, NoTimeoutMs));
    int n = ftdi_write_data(handle->ctx, static_cast<const unsigned char *>(buffer), int(toWrite));
    if (n < 0) {
        SetFailure(handle, FT_IO_ERROR, EIO);
        return 0;
    }
    *written = FT_DWORD(n);
    return 1;
}
