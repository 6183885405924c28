// Keeping the device list and the sensor list in step with what is attached between two
// searches: USB arrival and removal, serial and hidraw nodes that come after the USB notice,
// and the watch that closes and reopens the windows of Bluetooth sensors that come and go.
#include "shell/MainFM.h"

#include "core/AppParams.h"
#include "core/ComponentUSB.h"
#include "core/Device.h"
#include "core/Exceptions.h"
#include "core/FTDILibrary.h"
#include "core/Functions.h"
#include "core/LogFile.h"
#include "core/SettingValue.h"
#include "core/UdevDeviceChangeSource.h"
#include "measure/MeasureMDIFM.h"
#include "platform/widgets/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <utility>

namespace
{

// How long the presence pass keeps checking a sensor's line before it gives up on it.
constexpr int kCheckLineLimitMs = 2000;

TfmMain::DeviceChangeSourceFactory &sourceFactory()
{
    static TfmMain::DeviceChangeSourceFactory factory;
    return factory;
}

void log(const QString &text)
{
    LogToProgramLog(text);
}

bool isOpen(const DeviceList &devices, uint8_t type, const QString &port)
{
    return std::any_of(devices.begin(), devices.end(), [&](const auto &device) {
        return device->GetDeviceType() == type && device->GetPort() == port;
    });
}

// The windows of the MDI area that carry a sensor-list index (measurement and camera windows).
QList<TfmMDI *> indexedWindows(const QMdiArea *area)
{
    QList<TfmMDI *> windows;
    for (QMdiSubWindow *frame : area->subWindowList(QMdiArea::CreationOrder)) {
        if (auto *window = qobject_cast<TfmMDI *>(frame->widget()))
            windows.append(window);
    }
    return windows;
}

// Modal windows opened over `window` (a sensor's dialog) go with it.
void closeModalsOf(QWidget *window)
{
    const QWidget *frame = window->parentWidget();
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || !top->isModal() || top == window)
            continue;
        const QWidget *owner = top->parentWidget();
        if (owner && (owner == window || owner == frame || window->isAncestorOf(owner)))
            top->close();
    }
}

} // namespace

void TfmMain::SetDeviceChangeSourceFactory(DeviceChangeSourceFactory factory)
{
    sourceFactory() = std::move(factory);
}

void TfmMain::createUSBNotify()
{
    std::unique_ptr<tDeviceChangeSource> source = sourceFactory() ? sourceFactory()() : nullptr;
    if (!source)
        source = std::make_unique<UdevDeviceChangeSource>();
    m_usbNotify = new TComponentUSB(std::move(source), this);
    m_usbNotify->setObjectName(QStringLiteral("USBNotify"));
    m_usbNotify->OnUSBArrival = [this](QObject *sender) { USBNotifyUSBArrival(sender); };
    m_usbNotify->OnUSBRemove = [this](QObject *sender) { USBNotifyUSBRemove(sender); };
    m_usbNotify->OnDevNodeChanged = [this](QObject *sender) { USBNotifyDevNodeChanged(sender); };
    m_usbNotify->OnHandlerException = [this](QObject *, const QString &message) { ShowError(this, message); };

    tmAttach = new QTimer(this);
    tmAttach->setObjectName(QStringLiteral("tmAttach"));
    tmAttach->setSingleShot(true);
    connect(tmAttach, &QTimer::timeout, this, [this] { guarded([this] { tmAttachTimer(); }); });
    m_timers[tmAttach->objectName()] = tmAttach;
}

bool TfmMain::hotPlugPaused() const
{
    if (Action(QStringLiteral("acMeasureStop"))->isEnabled() || Timer(QStringLiteral("tmOnce"))->isActive())
        return true;
    return std::any_of(m_devices.begin(), m_devices.end(), [](const auto &d) { return d->IsMeasuring(); });
}

void TfmMain::USBNotifyUSBArrival(QObject *)
{
    log(QStringLiteral("USB ARRIVAL"));
    if (!m_settings || hotPlugPaused())
        return;
    const bool ftdi = IntSetting(m_settings.get(), QStringLiteral("UseFTDI"), 1) != 0;
    m_attachFTDIPending = m_attachFTDIPending || ftdi;
    m_arrivalPending = true;
    // The FTDI driver lists a new adapter only after it settled; the other transports are
    // scanned in the same pass so that the lines keep the FTDI, HID, serial order. A later
    // arrival during the wait restarts it, and one pass serves both.
    int wait = 0;
    if (ftdi && tFTDILibrary::Instance()->IsLoaded())
        wait = std::max(0, IntSetting(m_settings.get(), QStringLiteral("Timeout"), 5000));
    tmAttach->start(wait);
}

void TfmMain::USBNotifyDevNodeChanged(QObject *sender)
{
    if (IsWine()) {
        // Compatibility layers report only a changed device tree.
        if (sender == m_usbNotify) {
            USBNotifyUSBArrival(sender);
            USBNotifyUSBRemove(sender);
        }
        return;
    }
    // Serial and hidraw nodes are made after the USB notice, possibly after the pass it
    // scheduled ran: look for new ones once more. A pass still waiting covers the node.
    if (!m_settings || hotPlugPaused() || tmAttach->isActive())
        return;
    const bool hid = IntSetting(m_settings.get(), QStringLiteral("UseHID"), 0) != 0;
    const bool serial = IntSetting(m_settings.get(), QStringLiteral("UseCDC"), 0) != 0;
    if (hid || serial)
        tmAttach->start(0);
}

void TfmMain::tmAttachTimer()
{
    const bool ftdi = std::exchange(m_attachFTDIPending, false);
    const bool arrival = std::exchange(m_arrivalPending, false);
    // A measurement may have started while the pass waited.
    if (!m_settings || hotPlugPaused())
        return;
    const int linesBefore = lvSensors->topLevelItemCount();
    if (ftdi)
        AttachFTDI();
    if (IntSetting(m_settings.get(), QStringLiteral("UseHID"), 0) != 0)
        AttachHID();
    if (IntSetting(m_settings.get(), QStringLiteral("UseCDC"), 0) != 0)
        AttachSerial();
    // A pass for a node alone that found nothing leaves the windows where the user put them.
    if (!arrival && lvSensors->topLevelItemCount() == linesBefore)
        return;
    if (!m_devices.empty()) {
        ShowPorts();
        Action(QStringLiteral("acWindowTileHorizontal"))->trigger();
    }
    ReapplyModeToNewWindows();
}

void TfmMain::attachCandidates(const QString &prefix, const QList<DeviceCandidate> &candidates)
{
    for (const DeviceCandidate &candidate : candidates) {
        if (isOpen(m_devices, candidate.DeviceType, candidate.Port))
            continue;
        try {
            auto device = std::make_unique<tDevice>(candidate.Port, candidate.DeviceType, m_settings.get(),
                                                    candidate.Bluetooth);
            QString message;
            if (!device->Init(message))
                throw Exception(message);
            tDeviceInfo info;
            if (!device->Info(info, true))
                continue; // not a sensor, or not yet ready: freed here
            tDevice *added = device.get();
            m_devices.push_back(std::move(device));
            ListDevice(added, info, lvSensors->topLevelItemCount());
        } catch (const std::exception &e) {
            log(prefix + QString::fromUtf8(e.what()));
        }
    }
}

void TfmMain::AttachFTDI()
{
    if (!tFTDILibrary::Instance()->IsLoaded()) {
        log(QStringLiteral(
            "Подключено новое USB-устройство, но обнаружение возможно только при использовании "
            "интерфейса FTDI."));
        return;
    }
    // A failure to list the adapters is the user's to see: it is not caught here.
    tDeviceSearch search(m_settings.get());
    QList<DeviceCandidate> candidates = search.FTDICandidates();
    candidates.removeIf([](const DeviceCandidate &c) { return c.Port == QLatin1String("0"); });
    attachCandidates(QStringLiteral("Arrival FTDI:"), candidates);
}

void TfmMain::AttachHID()
{
    const QString prefix = QStringLiteral("Arrival HID: ");
    QList<DeviceCandidate> candidates;
    try {
        candidates = tDeviceSearch(m_settings.get()).HIDCandidates();
    } catch (const std::exception &e) {
        log(prefix + QString::fromUtf8(e.what()));
        return;
    }
    attachCandidates(prefix, candidates);
}

void TfmMain::AttachSerial()
{
    QList<DeviceCandidate> candidates;
    try {
        candidates = tDeviceSearch(m_settings.get()).SerialCandidates();
    } catch (const std::exception &e) {
        log(QStringLiteral("Arrival COM: ") + QString::fromUtf8(e.what()));
        return;
    }
    attachCandidates(QString(), candidates);
}

void TfmMain::USBNotifyUSBRemove(QObject *)
{
    log(QStringLiteral("USB REMOVED"));
    if (!m_settings || hotPlugPaused())
        return;
    bool check = IsWine();
    if (!check && !m_devices.empty()) {
        // Yes keeps working with the data: nothing changes.
        check = ShowMessage(this,
                            QStringLiteral("Одно или несколько USB-устройств было извлечено.\r\nПродолжить "
                                           "работу с данными?"),
                            Caption::Warning, QMessageBox::Warning,
                            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes;
    }
    if (!check)
        return;
    lvSensors->setUpdatesEnabled(false);
    const auto resume = qScopeGuard([this] { lvSensors->setUpdatesEnabled(true); });
    int first = 0;
    for (size_t d = 0; d < m_devices.size();) {
        tDevice *device = m_devices[d].get();
        const int count = device->GetPortCount(false);
        tDeviceInfo info;
        if (device->Info(info, true)) {
            first += count;
            ++d;
            continue;
        }
        dropDeviceLines(first, count);
        m_savedPlacements.erase(device);
        m_devices.erase(m_devices.begin() + std::ptrdiff_t(d));
    }
    Action(QStringLiteral("acWindowTileHorizontal"))->trigger();
    ShowPorts();
}

void TfmMain::dropDeviceLines(int first, int count)
{
    for (int i = first; i < first + count; ++i) {
        for (TfmMDI *window : indexedWindows(m_mdi)) {
            if (window->Tag != i)
                continue;
            closeModalsOf(window);
            // Tag -3: the window's closing notice must not clear a line that is going.
            window->Tag = -3;
            window->Close();
            break;
        }
        if (i < lvSensors->topLevelItemCount())
            lvSensors->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    }
    // The windows after the removed lines move up with them.
    for (TfmMDI *window : indexedWindows(m_mdi)) {
        if (window->Tag < first + count)
            continue;
        window->Tag -= count;
        const QString old = window->windowTitle();
        const qsizetype separator = old.indexOf(QStringLiteral(" : "));
        const QString rest = separator < 0 ? old : old.mid(separator + 3);
        window->setWindowTitle(QString::number(window->Tag) + QStringLiteral(" : ") + rest);
    }
    for (int i = 0; i < count && first < lvSensors->topLevelItemCount(); ++i)
        delete lvSensors->takeTopLevelItem(first);
    for (int i = first; i < lvSensors->topLevelItemCount(); ++i)
        lvSensors->topLevelItem(i)->setText(0, QString::number(i));
}

void TfmMain::tmBTTimer()
{
    QTimer *timer = Timer(QStringLiteral("tmBT"));
    timer->stop();
    const auto restart = qScopeGuard([this, timer] {
        if (std::any_of(m_devices.begin(), m_devices.end(), [](const auto &d) { return d->IsBluetooth(); }))
            timer->start();
    });
    // Checking a line lets other handlers run, and they may drop devices: each device is
    // looked up again, with its first line, before it is used.
    std::vector<const tDevice *> devices;
    for (const auto &device : m_devices)
        devices.push_back(device.get());
    const auto locate = [this](const tDevice *wanted, int &first) -> tDevice * {
        first = 0;
        for (const auto &device : m_devices) {
            if (device.get() == wanted)
                return device.get();
            first += device->GetPortCount(false);
        }
        return nullptr;
    };
    const auto line = [this](int index) {
        return index < lvSensors->topLevelItemCount() ? lvSensors->topLevelItem(index) : nullptr;
    };
    const auto savePlacement = [this](const tDevice *device, TfmMeasureMDI *window) {
        m_savedPlacements[device] = std::make_shared<tWindowConfig>(GetFormPlacement(window));
    };

    for (const tDevice *wanted : devices) {
        int k = 0;
        tDevice *device = locate(wanted, k);
        if (!device || !device->IsBluetooth() || device->IsMeasuring())
            continue;
        const QString remembered = device->GetSerial();
        tDeviceInfo info;
        if (!device->Info(info, FindCmdLineSwitch(QStringLiteral("LOG_PING")))) {
            if (TfmMeasureMDI *window = FindMeasureWindow(k))
                savePlacement(device, window);
            if (QTreeWidgetItem *item = line(k))
                item->setCheckState(0, Qt::Unchecked);
            log(device->GetDisplayName() + QStringLiteral(" BT sensor disconnected"));
            continue;
        }
        if (info.Serial == remembered)
            continue;
        if (TfmMeasureMDI *window = FindMeasureWindow(k)) {
            savePlacement(device, window);
            log(QStringLiteral("OLD FORM FOUND!"));
        } else {
            log(QStringLiteral("OLD FORM NOT FOUND!"));
        }
        QTreeWidgetItem *item = line(k);
        if (!item)
            continue;
        item->setCheckState(0, Qt::Unchecked);
        log(device->GetDisplayName() + QStringLiteral(" BT sensor changed"));
        const QStringList texts{info.Name, info.Version, info.Date, info.Serial};
        for (int i = 0; i < texts.size(); ++i)
            item->setText(i + 1, texts[i]);
        // Checking opens the window of the sensor now reported. Something may clear the
        // tick again while events run; the pass tries for a bounded time, then goes on.
        const QString name = device->GetDisplayName();
        const QDeadlineTimer deadline(kCheckLineLimitMs);
        bool checked = false;
        while (true) {
            if (locate(wanted, k) != device || !(item = line(k)))
                break;
            item->setCheckState(0, Qt::Checked);
            if ((checked = item->checkState(0) == Qt::Checked))
                break;
            if (deadline.hasExpired()) {
                log(name + QStringLiteral(" BT sensor line could not be checked"));
                break;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        if (!checked || locate(wanted, k) != device)
            continue;
        const auto saved = m_savedPlacements.find(device);
        if (saved == m_savedPlacements.end())
            continue;
        if (TfmMeasureMDI *window = FindMeasureWindow(k)) {
            log(QStringLiteral("NEW FORM FOUND!"));
            SetFormPlacement(window, *saved->second);
        } else {
            log(QStringLiteral("NEW FORM NOT FOUND!"));
        }
    }
}
