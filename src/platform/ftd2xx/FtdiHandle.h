#pragma once
// The state behind one handle of our D2XX library: the libftdi1 context of the open
// adapter, the serial-port view of it (control block, time-outs, break state) that the
// FT_W32 calls read and change, and the data received and not yet read.
#include "platform/ftd2xx/D2xx.h"
#include "platform/ftd2xx/PacketReader.h"

#include <cstdint>
#include <string>

struct ftdi_context;
struct libusb_device;

struct FtdiHandle {
    ftdi_context *ctx = nullptr;
    FTDCB dcb{};
    FTTIMEOUTS timeouts{};
    bool breakOn = false;
    ftd2xx::PacketReader reader; // data received from the chip and not yet read
    FT_DWORD lastError = 0;
};

// Handles are checked against the set of open ones, so a stale or foreign handle fails
// cleanly instead of being dereferenced.
FtdiHandle *LookupHandle(FT_HANDLE handle);
void RegisterHandle(FtdiHandle *handle);
void UnregisterHandle(FtdiHandle *handle);

// The location id of a USB device: its bus number followed by one hexadecimal digit per
// port on the path from the root hub (bus 1, port 2 gives 0x12).
FT_DWORD LocationOf(libusb_device *device);

// Applies the line part of the control block (speed, data bits, parity, stop bits, break,
// flow control, RTS and DTR); false when the adapter refuses any of it.
bool ApplyLineSettings(FtdiHandle *handle, const FTDCB &dcb);

// Sets errno and the handle's last error together, so that callers that report the
// system's message and callers that ask the driver see the same cause.
void SetFailure(FtdiHandle *handle, FT_DWORD status, int errnoValue);
