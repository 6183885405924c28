/*
 * Holds the one process-wide HID backend, created lazily as the hidraw implementation unless one
 * was installed, and implements that hidraw backend. udev enumerates hidraw nodes whose parent HID
 * device has the wanted vendor and product id. Opening yields a non-blocking descriptor, and two
 * ioctls read the report descriptor.
 */
#include "core/HidBackend.h"
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <libudev.h>
#include <linux/hidraw.h>
#include <mutex>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {
std::mutex g_backendMutex;
// Guarded by g_backendMutex. Current hands out a shared_ptr copy, so callers keep a backend alive
// after Install replaces it.
std::shared_ptr<tHidBackend> g_backend;
} // namespace

std::shared_ptr<tHidBackend> tHidBackend::Current()
{
    std::lock_guard lock(g_backendMutex);
    // After Install(nullptr), the next call creates a fresh HidrawBackend.
    if (!g_backend)
        g_backend = std::make_shared<HidrawBackend>();
    return g_backend;
}

void tHidBackend::Install(std::shared_ptr<tHidBackend> backend)
{
    std::lock_guard lock(g_backendMutex);
    g_backend = std::move(backend);
}

bool HidrawBackend::ParseHidId(const QString &hidId, uint16_t &vendorId, uint16_t &productId)
{
    const QStringList parts = hidId.split(QLatin1Char(':'));
    if (parts.size() != 3)
        return false;
    bool okBus = false, okVendor = false, okProduct = false;
    // The bus field is parsed only to validate it; its value is discarded.
    parts[0].toUInt(&okBus, 16);
    const uint vendor = parts[1].toUInt(&okVendor, 16);
    const uint product = parts[2].toUInt(&okProduct, 16);
    // Each field is hex, so "00001A86" gives 0x1A86; values above 0xFFFF would not fit the 16-bit
    // ids.
    if (!okBus || !okVendor || !okProduct || vendor > 0xFFFF || product > 0xFFFF)
        return false;
    vendorId = uint16_t(vendor);
    productId = uint16_t(product);
    return true;
}

QStringList HidrawBackend::Enumerate(uint16_t vendorId, uint16_t productId)
{
    QStringList nodes;
    udev *u = udev_new();
    if (!u)
        return nodes;
    udev_enumerate *e = udev_enumerate_new(u);
    if (e && udev_enumerate_add_match_subsystem(e, "hidraw") >= 0 && udev_enumerate_scan_devices(e) >= 0) {
        udev_list_entry *entry = nullptr;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(e))
        {
            udev_device *raw = udev_device_new_from_syspath(u, udev_list_entry_get_name(entry));
            if (!raw)
                continue;
            // The parent in the hid subsystem carries the bus, vendor and product ids.
            udev_device *hid = udev_device_get_parent_with_subsystem_devtype(raw, "hid", nullptr);
            const char *hidId = hid ? udev_device_get_property_value(hid, "HID_ID") : nullptr;
            const char *node = udev_device_get_devnode(raw);
            uint16_t vendor = 0, product = 0;
            if (hidId && node && ParseHidId(QString::fromLatin1(hidId), vendor, product) && vendor == vendorId &&
                product == productId)
                nodes << QString::fromLocal8Bit(node);
            // Only the child is released; the parent returned by
            // udev_device_get_parent_with_subsystem_devtype belongs to it.
            udev_device_unref(raw);
        }
    }
    if (e)
        udev_enumerate_unref(e);
    udev_unref(u);
    // Sorting keeps the order of matching nodes stable between calls.
    nodes.sort();
    return nodes;
}

int HidrawBackend::Open(const QString &path, QString &error)
{
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        error = QString::fromLocal8Bit(std::strerror(errno));
    return fd;
}

void HidrawBackend::Close(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

bool HidrawBackend::ReportDescriptor(int fd, QByteArray &descriptor)
{
    int size = 0;
    // The size is bounded by HID_MAX_DESCRIPTOR_SIZE because hidraw_report_descriptor holds a
    // fixed array of that length.
    if (ioctl(fd, HIDIOCGRDESCSIZE, &size) < 0 || size <= 0 || size > HID_MAX_DESCRIPTOR_SIZE)
        return false;
    hidraw_report_descriptor report{};
    report.size = uint32_t(size);
    if (ioctl(fd, HIDIOCGRDESC, &report) < 0)
        return false;
    descriptor = QByteArray(reinterpret_cast<const char *>(report.value), size);
    return true;
}
