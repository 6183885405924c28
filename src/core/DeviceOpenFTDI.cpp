// The FTDI open of tDevice: the adapter at the USB location of the port text, through the
// FTDI driver table; its carrier-detect line chooses the protocol form.
#include "core/Device.h"

#include "core/FtdiTransport.h"

void tDevice::OpenFTDI(const QString &port, tSettings *config)
{
    auto ftdi = std::make_unique<FtdiTransport>();
    FtdiTransport *adapter = ftdi.get();
    // Kept by the device before the open, so that a failure after the adapter was opened
    // is closed by Cleanup.
    Transport = std::move(ftdi);
    adapter->Open(port, config);
    HubMode = adapter->HubMode();
}
