#pragma once
// Device-change notifications from a udev monitor (subsystems usb, tty and hidraw), read
// when its netlink socket becomes readable on the owning thread's event loop.
#include "core/DeviceChangeSource.h"
#include <QString>
#include <optional>

class QSocketNotifier;
struct udev;
struct udev_monitor;

class UdevDeviceChangeSource : public tDeviceChangeSource {
    Q_OBJECT
public:
    explicit UdevDeviceChangeSource(QObject *parent = nullptr);
    ~UdevDeviceChangeSource() override;

    bool isWatching() const override { return m_notifier != nullptr; }

    // What a udev event means to the program: the arrival or removal of a whole USB device,
    // a device node coming or going, or nothing.
    static std::optional<Change> Classify(const QString &subsystem, const QString &devtype,
                                          const QString &action);

private:
    void readEvents();

    udev *m_udev = nullptr;
    udev_monitor *m_monitor = nullptr;
    QSocketNotifier *m_notifier = nullptr;
};
