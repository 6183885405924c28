/*
 * Turns device-change signals from a tDeviceChangeSource (udev by default, or one passed in) into
 * calls of the OnUSBArrival, OnUSBRemove or OnDevNodeChanged callbacks. Anything a callback throws
 * is caught and reported, so later signals still get through.
 */
#include "core/ComponentUSB.h"
#include "core/UdevDeviceChangeSource.h"
#include <QDebug>
#include <exception>

TComponentUSB::TComponentUSB(QObject *owner)
    : TComponentUSB(std::make_unique<UdevDeviceChangeSource>(), owner)
{
}

TComponentUSB::TComponentUSB(std::unique_ptr<tDeviceChangeSource> source, QObject *owner) : QObject(owner)
{
    // The source becomes this object's Qt child and is deleted with it, which is why the
    // destructor is defaulted.
    m_source = source.release();
    m_source->setParent(this);
    connect(m_source, &tDeviceChangeSource::deviceChanged, this, &TComponentUSB::WndProc);
}

TComponentUSB::~TComponentUSB() = default;

bool TComponentUSB::USBRegister() const
{
    return m_source->isWatching();
}

void TComponentUSB::WndProc(tDeviceChangeSource::Change change)
{
    // An error in one handler must not stop later notifications from reaching the owner.
    QString message;
    try {
        WMDeviceChange(change);
        return;
    } catch (const std::exception &e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Unknown exception");
    }
    if (OnHandlerException)
        OnHandlerException(this, message);
    else
        qWarning().noquote() << message;
}

void TComponentUSB::WMDeviceChange(tDeviceChangeSource::Change change)
{
    const TNotifyEvent *event = nullptr;
    switch (change) {
    case tDeviceChangeSource::Change::USBArrival: event = &OnUSBArrival; break;
    case tDeviceChangeSource::Change::USBRemove: event = &OnUSBRemove; break;
    case tDeviceChangeSource::Change::DevNodesChanged: event = &OnDevNodeChanged; break;
    }
    // An unset callback, or a change not listed above, does nothing.
    if (event && *event)
        (*event)(this);
}
