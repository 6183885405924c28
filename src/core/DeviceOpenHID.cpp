// The HID open of tDevice: a HID device always speaks the older protocol.
#include "core/Device.h"
#include "core/HidTransport.h"

void tDevice::OpenHID(const QString &path, tSettings *config)
{
    HubMode = false;
    // The link is the device's before it opens, so that a failed open is closed by Cleanup.
    auto *link = new HidTransport;
    Transport.reset(link);
    link->Open(path, config);
}
