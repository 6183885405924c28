/*
 * Turns udev netlink events into deviceChanged signals. The constructor sets up a monitor filtered
 * to USB devices and tty and hidraw nodes, and watches its socket with a QSocketNotifier on the Qt
 * event loop. readEvents drains the queue, and Classify maps each event to a change or to nothing.
 * If any setup step fails, the object exists but never signals, and the destructor frees only what
 * was created.
 */
#include "core/UdevDeviceChangeSource.h"
#include <QSocketNotifier>
#include <libudev.h>

UdevDeviceChangeSource::UdevDeviceChangeSource(QObject *parent) : tDeviceChangeSource(parent)
{
    // Any failure leaves the source silent, like a refused notification registration.
    m_udev = udev_new();
    if (!m_udev)
        return;
    m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    if (!m_monitor)
        return;
    if (udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "usb", "usb_device") < 0 ||
        udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "tty", nullptr) < 0 ||
        udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(m_monitor) < 0)
        return;
    const int fd = udev_monitor_get_fd(m_monitor);
    if (fd < 0)
        return;
    // The notifier is parented to this, but the destructor deletes it explicitly before the
    // monitor that owns the socket is released.
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UdevDeviceChangeSource::readEvents);
}

UdevDeviceChangeSource::~UdevDeviceChangeSource()
{
    delete m_notifier;
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_udev)
        udev_unref(m_udev);
}

std::optional<tDeviceChangeSource::Change>
UdevDeviceChangeSource::Classify(const QString &subsystem, const QString &devtype, const QString &action)
{
    const bool add = action == QLatin1String("add");
    const bool remove = action == QLatin1String("remove");
    if (!add && !remove)
        return std::nullopt;
    if (subsystem == QLatin1String("usb"))
        return devtype == QLatin1String("usb_device")
                   ? std::optional<Change>(add ? Change::USBArrival : Change::USBRemove)
                   : std::nullopt;
    if (subsystem == QLatin1String("tty") || subsystem == QLatin1String("hidraw"))
        return Change::DevNodesChanged;
    return std::nullopt;
}

void UdevDeviceChangeSource::readEvents()
{
    // The socket is non-blocking: take every queued event, then return to the event loop.
    while (udev_device *device = udev_monitor_receive_device(m_monitor)) {
        // A null string from udev becomes an empty QString, which matches no subsystem or action.
        const auto text = [](const char *s) { return s ? QString::fromUtf8(s) : QString(); };
        const auto change = Classify(text(udev_device_get_subsystem(device)),
                                     text(udev_device_get_devtype(device)),
                                     text(udev_device_get_action(device)));
        // The device is released before the signal, since its strings were already copied into
        // QStrings.
        udev_device_unref(device);
        if (change)
            Q_EMIT deviceChanged(*change);
    }
}
