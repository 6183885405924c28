// Measurement on a device: the start of its measurement thread, and the stop that ends
// the thread, sends the stop request, puts the line back to its idle speed and purges it.
#include "core/Device.h"

#include "core/BleTransport.h"
#include "core/Exceptions.h"
#include "core/FTDILibrary.h"
#include "core/HidTransport.h"
#include "core/LogFile.h"
#include "core/MeasureThread.h"
#include "core/SettingValue.h"

#include <chrono>
#include <thread>

namespace
{
constexpr int FtdiIdleBaudRate = 38400;
constexpr uint32_t StopRequestTimeoutMs = 500;
constexpr auto SettleAfterStop = std::chrono::milliseconds(300);

bool FTDITableLoaded()
{
    if (tFTDILibrary::Instance()->IsLoaded())
        return true;
    LogToProgramLog(FTDINotLoadedText());
    return false;
}
} // namespace

bool tDevice::Start(uint8_t portMask)
{
    // A second Start while measuring does nothing and reports success.
    if (Thread)
        return true;
    if (!Transport || !Transport->IsOpen())
        return false;
    const bool fixWine = IntSetting(Config, QStringLiteral("FixWine"), 1) != 0;
    int32_t speedWord = Speed;
    // The sign carries SpeedUp to the thread. For example, Speed 115200 with SpeedUp off is passed
    // as -115200.
    if (DeviceType == DeviceType::COM && !SpeedUp)
        speedWord = -Speed;
    auto *ble = DeviceType == DeviceType::BLE ? dynamic_cast<BleTransport *>(Transport.get()) : nullptr;
    if (ble) {
        // For BLE, the word holds the service shifted up by 16 bits, OR'd with the write
        // characteristic, in place of a speed.
        speedWord = int32_t(uint32_t(ble->Service()) << 16 | ble->WriteCharacteristic());
        LogToProgramLog(QStringLiteral("BLE START!"));
        ble->PurgeReceived();
        try {
            Thread = std::make_unique<tMeasureThread>(portMask, Transport.get(), speedWord, DeviceType,
                                                      GetDeviceNumber(), fixWine);
        } catch (const Exception &e) {
            LogToProgramLog(e.message());
            return true;
        }
        // From here on notifications go to the thread; the start reply may already be here.
        ble->AttachThread(Thread.get());
        return true;
    }
    Thread = std::make_unique<tMeasureThread>(portMask, Transport.get(), speedWord, DeviceType,
                                              GetDeviceNumber(), fixWine);
    return Thread != nullptr;
}

void tDevice::OnBLEData(const uint8_t *data, uint32_t count)
{
    if (auto *ble = dynamic_cast<BleTransport *>(Transport.get()))
        ble->OnNotification(data, count);
}

bool tDevice::IsMeasuring() const
{
    return Thread != nullptr;
}

int tDevice::GetPacketCount() const
{
    return Thread ? Thread->GetPacketCount() : 0;
}

void tDevice::GetPacket(tPacket &packet)
{
    packet = Thread ? Thread->GetPacket() : tPacket{};
}

void tDevice::Stop() noexcept
{
    if (Thread) {
        // No notification may reach the thread once it is being stopped and freed.
        if (auto *ble = dynamic_cast<BleTransport *>(Transport.get()))
            ble->AttachThread(nullptr);
        // Stop comes before WaitFor: the thread must have finished before it is freed and before
        // the stop request below uses the link.
        Thread->Stop();
        Thread->WaitFor();
        Thread.reset();
    }

    bool sent = false;
    try {
        // The stop request follows the protocol form: one 0xFF byte in hub form, or 'T' and a zero
        // byte in the older form. A failure only leaves sent false.
        if (HubMode) {
            const uint8_t stop = 0xFF;
            sent = SendRequest(&stop, 1, nullptr, 0, StopRequestTimeoutMs, true);
        } else {
            const uint8_t stop[2] = {'T', 0};
            sent = SendRequest(stop, 2, nullptr, 0, StopRequestTimeoutMs, true);
        }
    } catch (const Exception &e) {
        LogToProgramLog(e.message());
    }

    auto *line = dynamic_cast<SerialLine *>(Transport.get());
    // Only the older form is put back to an idle speed. FTDI goes to 38400 baud, and a serial port
    // goes to its configured speed only when SpeedUp is on.
    if (!HubMode && line) {
        if (DeviceType == DeviceType::FTDI) {
            if (FTDITableLoaded())
                line->SetBaudRate(FtdiIdleBaudRate);
        } else if (DeviceType == DeviceType::COM && SpeedUp) {
            line->SetBaudRate(SerialSpeed);
        }
    }

    // Waits 300 ms whether or not the stop went out, before anything left on the link is drained
    // or purged.
    std::this_thread::sleep_for(SettleAfterStop);
    // When no stop request went out, the link is neither drained nor purged.
    if (!sent)
        return;
    if (auto *hid = dynamic_cast<HidTransport *>(Transport.get())) {
        // A HID link is drained instead of purged, with the MaxPackets setting passed as the limit
        // (default 0).
        hid->DrainAfterStop(IntSetting(Config, QStringLiteral("MaxPackets"), 0));
        return;
    }
    if (!line)
        return;
    // An FTDI line is purged only while the driver table is loaded, the same condition as the baud
    // change above.
    if (DeviceType == DeviceType::FTDI && !FTDITableLoaded())
        return;
    line->Purge(PurgeFlag::All);
}
