#pragma once
// Opens and identifies one candidate device on a thread of its own, so that the device
// search tries many ports at once: create the device, open it, wait 500 ms, ask INFO, and
// publish the device when all of this succeeded. A failure is logged as
// "DevID <id> error: <message>" and publishes nothing.
#include <QString>
#include <cstdint>
#include <memory>
#include <thread>

class tDevice;
class tSettings;
class MultiReadExclusiveWriteLock;

class tDeviceDetector
{
public:
    // Starts the detection at once.
    tDeviceDetector(const QString &deviceId, uint8_t deviceType, tSettings *config, bool bluetooth);
    // Waits for the thread; frees a published device that nobody took.
    ~tDeviceDetector();
    tDeviceDetector(const tDeviceDetector &) = delete;
    tDeviceDetector &operator=(const tDeviceDetector &) = delete;

    // Blocks until the detection has ended.
    void WaitFor();
    // The identified device, or null while the detection runs and when it failed. The
    // detector keeps ownership until TakeDevice.
    tDevice *GetDevice() const;
    // Hands the identified device over to the caller (null when there is none).
    std::unique_ptr<tDevice> TakeDevice();

private:
    void Execute();

    tSettings *Config;
    QString DeviceId;
    std::unique_ptr<tDevice> Detected;
    std::unique_ptr<MultiReadExclusiveWriteLock> Guard;
    uint8_t DeviceType;
    bool Bluetooth;
    std::thread Thread;
};
