#pragma once
// Where device-change notifications come from. The program uses the udev monitor
// (UdevDeviceChangeSource); tests use a source that injects notifications by hand, since
// test machines run no udev daemon.
#include <QObject>

class tDeviceChangeSource : public QObject {
    Q_OBJECT
public:
    enum class Change {
        USBArrival,       // a USB device was plugged in
        USBRemove,        // a USB device was removed
        DevNodesChanged,  // a device node (serial port, hidraw) appeared or went away
    };
    Q_ENUM(Change)

    using QObject::QObject;
    // False when the source could not start watching; it then never notifies.
    virtual bool isWatching() const = 0;

Q_SIGNALS:
    // Emitted on the thread that owns the source, once per notification.
    void deviceChanged(tDeviceChangeSource::Change change);
};
