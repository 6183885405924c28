#pragma once
// Tells its owner when a USB device is plugged in or removed and when device nodes change.
// The events run on the thread that owns the component, one call per notification.
#include "core/DeviceChangeSource.h"
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class TComponentUSB : public QObject {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(QObject *sender)>;
    // Shows an error that a handler raised; the window layer sets it, the default writes
    // the message as a warning.
    using TExceptionHandler = std::function<void(QObject *sender, const QString &message)>;

    // Watches the udev monitor.
    explicit TComponentUSB(QObject *owner = nullptr);
    // Watches the given source (tests pass one that injects notifications); takes ownership.
    TComponentUSB(std::unique_ptr<tDeviceChangeSource> source, QObject *owner = nullptr);
    ~TComponentUSB() override;

    // True when the notifications could be subscribed to.
    bool USBRegister() const;

    TNotifyEvent OnUSBArrival;
    TNotifyEvent OnUSBRemove;
    TNotifyEvent OnDevNodeChanged;
    TExceptionHandler OnHandlerException;

protected:
    // Turns one notification into its event; a derived component may replace it.
    virtual void WMDeviceChange(tDeviceChangeSource::Change change);

private:
    void WndProc(tDeviceChangeSource::Change change);

    tDeviceChangeSource *m_source = nullptr;  // owned through the QObject tree
};
