// The BLE open of tDevice: a BLE device always speaks the older protocol. Its notifications
// reach the device through BLENotifyCallback, with the device as the context.
#include "core/BleTransport.h"
#include "core/Device.h"

namespace {

void BLENotifyCallback(void *context, const uint8_t *data, uint32_t length)
{
    if (context)
        static_cast<tDevice *>(context)->OnBLEData(data, length);
}

} // namespace

void tDevice::OpenBLE(const QString &port, tSettings *config)
{
    HubMode = false;
    // The link is the device's before it opens, so that a failed open is closed by Cleanup.
    auto *link = new BleTransport;
    Transport.reset(link);
    link->Open(port, config, BLENotifyCallback, this);
}
