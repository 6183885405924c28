// Device list and open by location over libftdi1.
#include "platform/ftd2xx/FtdiHandle.h"

#include <ftdi.h>
#include <libusb.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

namespace
{

// One entry of the cached list. Its node starts zeroed, so ID and Type read as 0 when the
// descriptor cannot be read.
struct ListedDevice {
    FT_DEVICE_LIST_INFO_NODE node{};
};

// Guards lastList, which FT_CreateDeviceInfoList replaces and FT_GetDeviceInfoList copies from.
std::mutex listMutex;
std::vector<ListedDevice> lastList; // filled by FT_CreateDeviceInfoList

// Enumerates the attached adapters of the usual FTDI product ids. A machine without USB
// (no usbfs, libusb cannot start) simply has no adapters.
std::vector<ListedDevice> Enumerate()
{
    std::vector<ListedDevice> result;
    // A context for this scan alone, freed before returning; if it cannot be allocated the list is
    // simply empty.
    ftdi_context *ctx = ftdi_new();
    if (!ctx)
        return result;
    ftdi_device_list *list = nullptr;
    if (ftdi_usb_find_all(ctx, &list, 0, 0) > 0) {
        for (ftdi_device_list *item = list; item; item = item->next) {
            ListedDevice entry;
            FT_DEVICE_LIST_INFO_NODE &node = entry.node;
            libusb_device_descriptor descriptor{};
            if (libusb_get_device_descriptor(item->dev, &descriptor) == 0) {
                // Vendor id in the high 16 bits and product id in the low 16: vendor 0x0403 with
                // product 0x6001 gives 0x04036001.
                node.ID = (FT_DWORD(descriptor.idVendor) << 16) | descriptor.idProduct;
                // The high byte of bcdDevice becomes the type, so 0x0600 gives 6.
                node.Type = descriptor.bcdDevice >> 8;
            }
            node.LocId = LocationOf(item->dev);
            if (libusb_get_device_speed(item->dev) >= LIBUSB_SPEED_HIGH)
                node.Flags |= FT_FLAGS_HISPEED;
            char description[64] = {};
            char serial[16] = {};
            // Reading the strings needs the device; one held by another program stays
            // listed, marked as opened, without them.
            if (ftdi_usb_get_strings2(ctx, item->dev, nullptr, 0, description, sizeof description, serial,
                                      sizeof serial) < 0)
                node.Flags |= FT_FLAGS_OPENED;
            // Copies the node's field size and then zeroes its last byte, so the strings stay
            // terminated even when cut short.
            std::memcpy(node.Description, description, sizeof node.Description);
            std::memcpy(node.SerialNumber, serial, sizeof node.SerialNumber);
            node.Description[sizeof node.Description - 1] = 0;
            node.SerialNumber[sizeof node.SerialNumber - 1] = 0;
            result.push_back(entry);
        }
    }
    if (list)
        ftdi_list_free(&list);
    ftdi_free(ctx);
    return result;
}

} // namespace

// Each of at most six ports adds one hexadecimal digit (its low four bits) after the bus number:
// bus 3 through ports 1 and 4 gives 0x314.
FT_DWORD LocationOf(libusb_device *device)
{
    uint8_t ports[8];
    // A negative result, such as a path deeper than the array, makes the loop add no digit, so
    // only the bus number remains.
    int depth = libusb_get_port_numbers(device, ports, sizeof ports);
    FT_DWORD location = libusb_get_bus_number(device);
    for (int i = 0; i < depth && i < 6; ++i)
        location = (location << 4) | (ports[i] & 0x0F);
    return location;
}

extern "C" FT_STATUS FT_CreateDeviceInfoList(FT_DWORD *numDevices)
{
    if (!numDevices)
        return FT_INVALID_PARAMETER;
    // The USB scan runs before the lock is taken, so it does not hold up readers of the previous
    // list.
    std::vector<ListedDevice> devices = Enumerate();
    std::lock_guard<std::mutex> lock(listMutex);
    lastList = std::move(devices);
    *numDevices = FT_DWORD(lastList.size());
    return FT_OK;
}

extern "C" FT_STATUS FT_GetDeviceInfoList(FT_DEVICE_LIST_INFO_NODE *list, FT_DWORD *numDevices)
{
    if (!list || !numDevices)
        return FT_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lock(listMutex);
    // numDevices is the caller's capacity on entry and the count copied on return: a capacity of 2
    // with 5 listed copies and reports 2.
    FT_DWORD count = std::min<FT_DWORD>(*numDevices, FT_DWORD(lastList.size()));
    for (FT_DWORD i = 0; i < count; ++i)
        list[i] = lastList[i].node;
    *numDevices = count;
    return FT_OK;
}

extern "C" FT_HANDLE FT_W32_CreateFile(const char *name, FT_DWORD, FT_DWORD, void *, FT_DWORD,
                                       FT_DWORD attributesAndFlags, FT_HANDLE)
{
    // Only the flags are examined; the access, share, security and creation arguments are ignored.
    if (!(attributesAndFlags & FT_OPEN_BY_LOCATION)) {
        // Only opening by location is offered; the program opens nothing else.
        errno = EINVAL;
        return FT_INVALID_HANDLE_VALUE;
    }
    // With FT_OPEN_BY_LOCATION the name pointer carries the location id itself, as LocationOf
    // computes it.
    const FT_DWORD location = FT_DWORD(reinterpret_cast<uintptr_t>(name));
    ftdi_context *ctx = ftdi_new();
    if (!ctx) {
        errno = ENOMEM;
        return FT_INVALID_HANDLE_VALUE;
    }
    ftdi_device_list *list = nullptr;
    libusb_device *found = nullptr;
    // The devices are scanned afresh rather than taken from lastList, so no earlier list call is
    // needed; the first match wins.
    if (ftdi_usb_find_all(ctx, &list, 0, 0) > 0) {
        for (ftdi_device_list *item = list; item && !found; item = item->next)
            if (LocationOf(item->dev) == location)
                found = item->dev;
    }
    // The device is opened before the list that owns found is freed.
    int opened = found ? ftdi_usb_open_dev(ctx, found) : -1;
    if (list)
        ftdi_list_free(&list);
    if (!found || opened < 0) {
        ftdi_free(ctx);
        // No matching location gives ENODEV; a match that will not open, such as one held by
        // another program, gives EBUSY.
        errno = found ? EBUSY : ENODEV;
        return FT_INVALID_HANDLE_VALUE;
    }

    auto *handle = new FtdiHandle;
    handle->ctx = ctx;
    FTDCB &dcb = handle->dcb;
    dcb.DCBlength = sizeof(FTDCB);
    dcb.BaudRate = 9600;
    dcb.fBinary = 1;
    dcb.fDtrControl = FT_DTR_CONTROL_ENABLE;
    dcb.fRtsControl = FT_RTS_CONTROL_ENABLE;
    dcb.ByteSize = 8;
    dcb.Parity = FT_NOPARITY;
    dcb.StopBits = FT_ONESTOPBIT;
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
    // Its result is not checked, so the handle is returned either way.
    ApplyLineSettings(handle, dcb);
    // Registering lets the handle pass LookupHandle, which the other FT_W32 calls check first.
    RegisterHandle(handle);
    return handle;
}

extern "C" FT_BOOL FT_W32_CloseHandle(FT_HANDLE h)
{
    FtdiHandle *handle = LookupHandle(h);
    if (!handle)
        return 0;
    // Unregistered before deletion, so a later call with the same pointer fails the lookup.
    UnregisterHandle(handle);
    ftdi_usb_close(handle->ctx);
    ftdi_free(handle->ctx);
    delete handle;
    return 1;
}
