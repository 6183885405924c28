// The HID open of tDevice. Until the HID link exists every open of a HID device fails.
#include "core/Device.h"

#include "core/Exceptions.h"

void tDevice::OpenHID(const QString &path, tSettings *)
{
    throw Exception(QStringLiteral("Unable to open HID device %1").arg(path));
}
