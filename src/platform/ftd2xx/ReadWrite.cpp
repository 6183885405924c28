// Reads and writes with the time-out rules of a Win32 serial port. Reads run their own
// bulk transfers: libftdi1's read drops what a transfer received when it times out, and a
// read that ends at its time-out is the normal case here.
#include "platform/ftd2xx/FtdiHandle.h"

#include <ftdi.h>
#include <libusb.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

static_assert(ftd2xx::TransferTimedOut == LIBUSB_ERROR_TIMEOUT, "the reader knows libusb's time-out status");

namespace
{

constexpr int NoTimeoutMs = ftd2xx::PacketReader::NoTimeoutMs;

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

    ftdi_context *ctx = handle->ctx;
    handle->reader.SetPacketSize(ctx->max_packet_size);
    handle->reader.SetTransferSize(ctx->readbuffer_chunksize);
    const bool ok =
        handle->reader.Read(handle->timeouts, static_cast<uint8_t *>(buffer), toRead, *read,
                            [ctx](uint8_t *data, int length, int timeoutMs, int &actual) {
                                actual = 0;
                                return libusb_bulk_transfer(ctx->usb_dev, uint8_t(ctx->out_ep), data, length,
                                                            &actual, unsigned(timeoutMs));
                            });
    if (!ok)
        SetFailure(handle, FT_IO_ERROR, EIO);
    return ok ? 1 : 0;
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
