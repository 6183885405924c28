// The serial-port open of tDevice: the carrier-detect line chooses the protocol form
// (clear: hub form at 921600 baud), unless the setting IgnoreCD forces the older form.
#include "core/Device.h"

#include "core/Exceptions.h"
#include "core/SerialTransport.h"
#include "core/SettingValue.h"
#include "platform/StringTable.h"

#include <chrono>
#include <thread>

namespace
{
constexpr int HubBaudRate = 921600;
constexpr uint32_t OpenTimeoutMs = 500;
} // namespace

void tDevice::OpenCOM(const QString &portName, tSettings *config)
{
    auto serial = std::make_unique<SerialTransport>();
    SerialTransport *port = serial.get();
    // The device owns the port before it is opened, so a throw anywhere below leaves it for
    // Cleanup to close.
    Transport = std::move(serial);
    port->OpenPort(portName);
    port->SetRts(true);
    port->SetBreak(false);

    uint32_t modemStatus = 0;
    if (!port->GetModemStatus(modemStatus))
        throw Exception(QStringLiteral("Невозможно получить состояние устройства на порту: ") + portName +
                        QLatin1Char('.'));
    // Carrier detect clear selects hub form, and set selects the older form.
    bool hub = (modemStatus & ModemLine::CarrierDetect) == 0;

    // Waits for the Timeout setting (5000 ms by default) after carrier detect is read. A value of
    // 0 or less skips the wait.
    const int wait = IntSetting(config, QStringLiteral("Timeout"), 5000);
    if (wait > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));

    if (IntSetting(config, QStringLiteral("IgnoreCD"), 0) != 0)
        hub = false;
    if (!hub) {
        // Only the older form reads its speed settings. The hub form always runs at 921600 baud.
        SerialSpeed = IntSetting(config, QStringLiteral("DefCDCSpeed"), 38400);
        SpeedUp = IntSetting(config, QStringLiteral("CDCSpeedUp"), 1) != 0;
    }
    if (!port->SetBaudRate(hub ? HubBaudRate : SerialSpeed))
        throw Exception(FormatStr(LoadStr(1008), {portName, port->LastError()}));
    port->SetReadTimeout(OpenTimeoutMs);
    port->SetWriteTimeout(OpenTimeoutMs);
    // Discards anything queued in either direction before the first request.
    port->Purge(PurgeFlag::TxClear | PurgeFlag::RxClear);
    port->SetHubMode(hub);
    HubMode = hub;
}
