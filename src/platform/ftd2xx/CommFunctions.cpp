// The serial-port style calls of our D2XX library over libftdi1.
#include "platform/ftd2xx/FtdiHandle.h"

#include <ftdi.h>

#include <cerrno>
#include <mutex>
#include <set>

namespace
{

// Guards openHandles; registering, unregistering and lookups all lock it.
std::mutex handleMutex;
// An FT_HANDLE is accepted only while its pointer is registered here.
std::set<FtdiHandle *> openHandles;

// FT_NOPARITY and any unknown value map to no parity.
ftdi_parity_type ParityOf(uint8_t parity)
{
    switch (parity) {
    case FT_ODDPARITY:
        return ODD;
    case FT_EVENPARITY:
        return EVEN;
    case FT_MARKPARITY:
        return MARK;
    case FT_SPACEPARITY:
        return SPACE;
    default:
        return NONE;
    }
}

ftdi_stopbits_type StopBitsOf(uint8_t stopBits)
{
    switch (stopBits) {
    case FT_ONE5STOPBITS:
        return STOP_BIT_15;
    case FT_TWOSTOPBITS:
        return STOP_BIT_2;
    default:
        return STOP_BIT_1;
    }
}

// Any ByteSize other than 7 gives 8 data bits. Framing and break are set in one libftdi call, so
// every change to either sends both.
bool ApplyLineProperty(FtdiHandle *handle, const FTDCB &dcb, bool breakOn)
{
    return ftdi_set_line_property2(handle->ctx, dcb.ByteSize == 7 ? BITS_7 : BITS_8, StopBitsOf(dcb.StopBits),
                                   ParityOf(dcb.Parity), breakOn ? BREAK_ON : BREAK_OFF) == 0;
}

// Turns a success flag into FT_BOOL, recording FT_IO_ERROR and EIO on failure.
FT_BOOL Result(FtdiHandle *handle, bool ok)
{
    if (!ok)
        SetFailure(handle, FT_IO_ERROR, EIO);
    return ok ? 1 : 0;
}

} // namespace

FtdiHandle *LookupHandle(FT_HANDLE handle)
{
    std::lock_guard<std::mutex> lock(handleMutex);
    auto it = openHandles.find(static_cast<FtdiHandle *>(handle));
    if (it == openHandles.end()) {
        // An unknown handle gives null with errno set to EBADF.
        errno = EBADF;
        return nullptr;
    }
    return *it;
}

void RegisterHandle(FtdiHandle *handle)
{
    std::lock_guard<std::mutex> lock(handleMutex);
    openHandles.insert(handle);
}

void UnregisterHandle(FtdiHandle *handle)
{
    std::lock_guard<std::mutex> lock(handleMutex);
    openHandles.erase(handle);
}

void SetFailure(FtdiHandle *handle, FT_DWORD status, int errnoValue)
{
    if (handle)
        handle->lastError = status;
    errno = errnoValue;
}

bool ApplyLineSettings(FtdiHandle *handle, const FTDCB &dcb)
{
    // Validation comes before any chip call, so a rejected block leaves the device and the stored
    // block unchanged.
    if ((dcb.ByteSize != 7 && dcb.ByteSize != 8) || dcb.BaudRate == 0) {
        SetFailure(handle, FT_INVALID_PARAMETER, EINVAL);
        return false;
    }
    // Every step is still tried after a failure: writing the call before && ok runs it first, and
    // ok collects the result.
    bool ok = ftdi_set_baudrate(handle->ctx, int(dcb.BaudRate)) == 0;
    // The current break state is kept while the framing changes.
    ok = ApplyLineProperty(handle, dcb, handle->breakOn) && ok;

    // RTS/CTS needs both handshake RTS control and CTS output flow; otherwise DTR/DSR is checked
    // the same way, then XON/XOFF if either direction asks for it.
    int flow = SIO_DISABLE_FLOW_CTRL;
    if (dcb.fRtsControl == FT_RTS_CONTROL_HANDSHAKE && dcb.fOutxCtsFlow)
        flow = SIO_RTS_CTS_HS;
    else if (dcb.fDtrControl == FT_DTR_CONTROL_HANDSHAKE && dcb.fOutxDsrFlow)
        flow = SIO_DTR_DSR_HS;
    else if (dcb.fOutX || dcb.fInX)
        flow = SIO_XON_XOFF_HS;
    if (flow == SIO_XON_XOFF_HS)
        ok = ftdi_setflowctrl_xonxoff(handle->ctx, uint8_t(dcb.XonChar), uint8_t(dcb.XoffChar)) == 0 && ok;
    else
        ok = ftdi_setflowctrl(handle->ctx, flow) == 0 && ok;

    // RTS is driven only for ENABLE or DISABLE; HANDSHAKE and TOGGLE leave the line as it is.
    if (dcb.fRtsControl == FT_RTS_CONTROL_ENABLE || dcb.fRtsControl == FT_RTS_CONTROL_DISABLE)
        ok = ftdi_setrts(handle->ctx, dcb.fRtsControl == FT_RTS_CONTROL_ENABLE) == 0 && ok;
    if (dcb.fDtrControl == FT_DTR_CONTROL_ENABLE || dcb.fDtrControl == FT_DTR_CONTROL_DISABLE)
        ok = ftdi_setdtr(handle->ctx, dcb.fDtrControl == FT_DTR_CONTROL_ENABLE) == 0 && ok;
    // Steps that ran before a failure stay in effect on the chip, but the stored block is not
    // updated.
    if (!ok) {
        SetFailure(handle, FT_IO_ERROR, EIO);
        return false;
    }
    handle->dcb = dcb;
    // DCBlength is forced to the structure size, so GetCommState always reports 28.
    handle->dcb.DCBlength = sizeof(FTDCB);
    return true;
}

extern "C" FT_BOOL FT_W32_GetCommState(FT_HANDLE h, FTDCB *dcb)
{
    FtdiHandle *handle = LookupHandle(h);
    if (!handle || !dcb)
        return 0;
    *dcb = handle->dcb;
    return 1;
}

extern "C" FT_BOOL FT_W32_SetCommState(FT_HANDLE h, FTDCB *dcb)
{
    FtdiHandle *handle = LookupHandle(h);
    if (!handle || !dcb)
        return 0;
    return ApplyLineSettings(handle, *dcb) ? 1 : 0;
}

extern "C" FT_BOOL FT_W32_GetCommTimeouts(FT_HANDLE h, FTTIMEOUTS *timeouts)
{
    FtdiHandle *handle = LookupHandle(h);
    if (!handle || !timeouts)
        return 0;
    *timeouts = handle->timeouts;
    return 1;
}

extern "C" FT_BOOL FT_W32_SetCommTimeouts(FT_HANDLE h, FTTIMEOUTS *timeouts)
{
    FtdiHandle *handle = LookupHandle(h);
    if (!handle || !timeouts)
        return 0;
    // Time-outs are only stored; nothing is sent to the chip.
    handle->timeouts = *timeouts;
    return 1;
}

extern "C" FT_BOOL FT_W32_PurgeComm(FT_HANDLE h, FT_DWORD flags)
{
    FtdiHandle *handle = LookupHandle(h);
    if (!handle)
        return 0;
    bool ok = true;
    // Transfers are synchronous here, so an abort has nothing pending to cancel.
    if (flags & FT_PURGE_RXCLEAR) {
        // The handle's reader is cleared along with the chip's receive buffer.
        handle->reader.Clear();
        ok = ftdi_tciflush(handle->ctx) == 0 && ok;
    }
    if (flags & FT_PURGE_TXCLEAR)
        ok = ftdi_tcoflush(handle->ctx) == 0 && ok;
    // Flags with only abort bits, or none, succeed without touching the chip.
    return Result(handle, ok);
}

extern "C" FT_BOOL FT_W32_EscapeCommFunction(FT_HANDLE h, FT_DWORD function)
{
    FtdiHandle *handle = LookupHandle(h);
    if (!handle)
        return 0;
    switch (function) {
    case FT_SETRTS:
        return Result(handle, ftdi_setrts(handle->ctx, 1) == 0);
    case FT_CLRRTS:
        return Result(handle, ftdi_setrts(handle->ctx, 0) == 0);
    case FT_SETDTR:
        return Result(handle, ftdi_setdtr(handle->ctx, 1) == 0);
    case FT_CLRDTR:
        return Result(handle, ftdi_setdtr(handle->ctx, 0) == 0);
    case FT_SETBREAK:
        // The break calls also record breakOn, which later line settings reuse.
        return FT_W32_SetCommBreak(h);
    case FT_CLRBREAK:
        return FT_W32_ClearCommBreak(h);
    default:
        SetFailure(handle, FT_INVALID_PARAMETER, EINVAL);
        return 0;
    }
}

extern "C" FT_BOOL FT_W32_SetCommBreak(FT_HANDLE h)
{
    FtdiHandle *handle = LookupHandle(h);
    if (!handle)
        return 0;
    // Reuses the stored framing; breakOn changes only when the chip accepts the change.
    if (!ApplyLineProperty(handle, handle->dcb, true))
        return Result(handle, false);
    handle->breakOn = true;
    return 1;
}

extern "C" FT_BOOL FT_W32_ClearCommBreak(FT_HANDLE h)
{
    FtdiHandle *handle = LookupHandle(h);
    if (!handle)
        return 0;
    if (!ApplyLineProperty(handle, handle->dcb, false))
        return Result(handle, false);
    handle->breakOn = false;
    return 1;
}

extern "C" FT_BOOL FT_W32_GetCommModemStatus(FT_HANDLE h, FT_DWORD *modemStatus)
{
    FtdiHandle *handle = LookupHandle(h);
    if (!handle || !modemStatus)
        return 0;
    unsigned short status = 0;
    if (ftdi_poll_modem_status(handle->ctx, &status) != 0)
        return Result(handle, false);
    // The first status byte carries CTS, DSR, RI and carrier detect in bits 4-7, the
    // positions of the modem status bits.
    *modemStatus = status & 0xF0;
    return 1;
}

extern "C" FT_STATUS FT_SetLatencyTimer(FT_HANDLE h, uint8_t latency)
{
    FtdiHandle *handle = LookupHandle(h);
    if (!handle)
        return FT_INVALID_HANDLE;
    // A latency of 0 is raised to 1.
    if (latency < 1)
        latency = 1;
    return ftdi_set_latency_timer(handle->ctx, latency) == 0 ? FT_OK : FT_IO_ERROR;
}

extern "C" FT_STATUS FT_SetUSBParameters(FT_HANDLE h, FT_DWORD inTransferSize, FT_DWORD outTransferSize)
{
    FtdiHandle *handle = LookupHandle(h);
    if (!handle)
        return FT_INVALID_HANDLE;
    // The chip moves 64-byte packets; the sizes are kept to whole packets within 64 KiB.
    auto bounded = [](FT_DWORD size) -> unsigned {
        // Sizes are clamped, then rounded down to 64 bytes: 10 gives 64, 100 gives 64, 4000 gives
        // 3968, 100000 gives 65536.
        if (size < 64)
            return 64;
        if (size > 65536)
            return 65536;
        return size & ~63u;
    };
    bool ok = ftdi_read_data_set_chunksize(handle->ctx, bounded(inTransferSize)) == 0;
    // An out size of 0 leaves the write chunk size unchanged, while an in size of 0 becomes 64.
    if (outTransferSize != 0)
        ok = ftdi_write_data_set_chunksize(handle->ctx, bounded(outTransferSize)) == 0 && ok;
    return ok ? FT_OK : FT_IO_ERROR;
}

extern "C" FT_DWORD FT_W32_GetLastError(FT_HANDLE h)
{
    FtdiHandle *handle = LookupHandle(h);
    // For an unknown handle, FT_INVALID_HANDLE is returned as the error value itself.
    return handle ? handle->lastError : FT_INVALID_HANDLE;
}
