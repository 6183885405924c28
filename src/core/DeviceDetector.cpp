/*
 * Tries one candidate device on a thread that the constructor starts. The result passes to other
 * threads through Detected, which a lock guards for many readers or one writer. Execute publishes
 * the device only after both Init and INFO succeed. On failure, the device is freed on the
 * detector's own thread and the error is logged. The destructor joins the thread, so destroying a
 * detector blocks until its candidate has been tried.
 */
#include "core/DeviceDetector.h"

#include "core/Device.h"
#include "core/Exceptions.h"
#include "core/LogFile.h"
#include "platform/MultiReadExclusiveWriteLock.h"

#include <chrono>

tDeviceDetector::tDeviceDetector(const QString &deviceId, uint8_t deviceType, tSettings *config,
                                 bool bluetooth)
    : Config(config), DeviceId(deviceId), Guard(std::make_unique<MultiReadExclusiveWriteLock>()),
      DeviceType(deviceType), Bluetooth(bluetooth)
{
    // Started last, after every field that Execute reads has been set.
    Thread = std::thread([this] { Execute(); });
}

tDeviceDetector::~tDeviceDetector()
{
    WaitFor();
}

void tDeviceDetector::WaitFor()
{
    if (Thread.joinable())
        Thread.join();
}

tDevice *tDeviceDetector::GetDevice() const
{
    ReadLocker lock(Guard.get());
    return Detected.get();
}

std::unique_ptr<tDevice> tDeviceDetector::TakeDevice()
{
    WriteLocker lock(Guard.get());
    return std::move(Detected);
}

void tDeviceDetector::Execute()
{
    std::unique_ptr<tDevice> device;
    try {
        device = std::make_unique<tDevice>(DeviceId, DeviceType, Config, Bluetooth);
        QString message;
        if (!device->Init(message))
            throw Exception(message);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        tDeviceInfo info;
        if (!device->Info(info, true))
            throw Exception(QStringLiteral("INFO failed."));
        WriteLocker lock(Guard.get());
        Detected = std::move(device);
    } catch (const std::exception &error) {
        // Nothing may leave the thread: one candidate's failure stays with its detector.
        device.reset();
        LogToProgramLog(QStringLiteral("DevID ") + DeviceId + QStringLiteral(" error: ") +
                        QString::fromUtf8(error.what()));
    }
}
