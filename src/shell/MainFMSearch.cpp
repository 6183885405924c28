// The device search of the main window: asks before closing the open devices, scans the
// enabled transports in their fixed order and lists what answered.
#include "shell/MainFM.h"

#include "core/Device.h"
#include "core/FTDILibrary.h"
#include "core/SettingValue.h"
#include "platform/StringTable.h"
#include "platform/widgets/MessageBox.h"

#include <QAction>
#include <QLabel>
#include <QTimer>

namespace
{

constexpr int kReconnectQuestion = 15000;
constexpr int kNoDevices = 10001;

} // namespace

void TfmMain::acMeasureConnectExecute()
{
    // Open devices are closed only with the user's consent. The question names the ports shown in
    // panel 2. Any answer but Yes leaves the devices and the list as they are.
    if (!m_devices.empty()) {
        const QString question = FormatStr(LoadStr(kReconnectQuestion), {StatusPanel(2)->text()});
        if (ShowMessage(this, question, Caption::Confirmation, QMessageBox::Question,
                        QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        // The list is emptied first, and its unticking closes each line's window before the
        // devices close.
        ClearSensorList();
        CloseDevices();
    }

    // A setting counts as on when it is nonzero. UseFTDI defaults to on and the other transports
    // to off.
    const auto on = [this](const char *name, int defaultValue) {
        return IntSetting(m_settings.get(), QString::fromLatin1(name), defaultValue) != 0;
    };
    tDeviceSearch search(m_settings.get());
    // The count stays -1 when FTDI is not searched. Otherwise it is the number of FTDI devices
    // found, since the list is empty here.
    int ftdiCount = -1;
    if (on("UseFTDI", 1)) {
        search.SearchFTDI(m_devices);
        ftdiCount = int(m_devices.size());
    }
    // Each search appends to m_devices, so sensor indexes follow the order FTDI, HID, serial, BLE.
    if (on("UseHID", 0))
        search.SearchHID(m_devices);
    if (on("UseCDC", 0))
        search.SearchSerial(m_devices);
    if (on("UseBLE", 0))
        search.SearchBLE(m_devices);

    ShowPorts();
    if (m_devices.empty()) {
        Timer(QStringLiteral("tmBT"))->stop();
        ShowMessage(this, LoadStr(kNoDevices), Caption::Warning, QMessageBox::Warning);
    } else {
        // Triggering acMeasureList fills the sensor list. tmBT runs only if some device is
        // Bluetooth.
        UpdateActions();
        Action(QStringLiteral("acMeasureList"))->trigger();
        for (const auto &device : m_devices) {
            if (device->IsBluetooth()) {
                Timer(QStringLiteral("tmBT"))->start();
                break;
            }
        }
    }
    // The driver warning appears only when FTDI was searched, found nothing, and its library is
    // not loaded.
    if (ftdiCount == 0 && !tFTDILibrary::Instance()->IsLoaded())
        ShowMessage(this, FTDIDriverWarningText(), Caption::Warning, QMessageBox::Warning);
    // The windows just opened get the measuring mode in force.
    ReapplyModeToNewWindows();
}
