/*
 * Searches for devices over one transport at a time. Each Search method gives scan a log prefix
 * and the candidate collector for its transport. scan starts one detector per candidate, pausing
 * DetectorSpacingMs after each, then waits for the detectors in creation order and moves every
 * device found into the caller's list. The serial-port folders are file-wide, shared by every
 * search object and set through SetSerialPortFolders. Errors caught as std::exception (a failed
 * collection, a failed HID detector, or finding nothing) are logged with the prefix rather than
 * passed on.
 */
#include "shell/DeviceSearch.h"

#include "core/Device.h"
#include "core/DeviceDetector.h"
#include "core/Exceptions.h"
#include "core/FTDILibrary.h"
#include "core/LogFile.h"
#include "core/SerialPortList.h"
#include "platform/StringTable.h"

#include <chrono>
#include <thread>
#include <vector>

namespace
{

constexpr int kNoDevices = 10001;
constexpr int kNoSerialPorts = 10000;

// Shared by every search object; SetSerialPortFolders changes them for all later serial scans.
QString g_sysClassTty = QStringLiteral("/sys/class/tty");
QString g_devDir = QStringLiteral("/dev");

void log(const QString &text)
{
    LogToProgramLog(text);
}

} // namespace

QString FTDILibraryMissingText()
{
    return QStringLiteral("Библиотека доступа через интерфейс FTDI не загружена!");
}

QString BLELibraryMissingText()
{
    return QStringLiteral("Библиотека доступа через интерфейс BLE не загружена!");
}

QString FTDIDriverWarningText()
{
    return QStringLiteral(
        "Была предпринята попытка работы с датчиками через интерфейс FTDI, при этом драйверы "
        "установлены не были.\r\nПодключите датчик к ПК, дождитесь установки драйвера и "
        "повторите попытку.");
}

tDeviceSearch::tDeviceSearch(tSettings *config) : m_config(config) {}

void tDeviceSearch::SetSerialPortFolders(const QString &sysClassTty, const QString &devDir)
{
    // An empty argument restores the default folder, so tests can switch back to the system tree.
    g_sysClassTty = sysClassTty.isEmpty() ? QStringLiteral("/sys/class/tty") : sysClassTty;
    g_devDir = devDir.isEmpty() ? QStringLiteral("/dev") : devDir;
}

void tDeviceSearch::scan(const QString &prefix, QList<DeviceCandidate> (tDeviceSearch::*collect)(),
                         DeviceList &devices, bool stopOnDetectorFailure)
{
    // Declared outside the try, so the catch can clear every detector already started.
    std::vector<std::unique_ptr<tDeviceDetector>> detectors;
    try {
        const QList<DeviceCandidate> candidates = (this->*collect)();
        for (const DeviceCandidate &candidate : candidates) {
            try {
                detectors.push_back(std::make_unique<tDeviceDetector>(candidate.Port, candidate.DeviceType,
                                                                      m_config, candidate.Bluetooth));
                // Only HID detectors log their start.
                if (candidate.DeviceType == DeviceType::HID)
                    log(QStringLiteral("START DETECTION: ") + candidate.Port);
            } catch (const std::exception &e) {
                // For HID the rethrow reaches the outer catch, which drops every detector started
                // so far without taking its device.
                if (stopOnDetectorFailure)
                    throw;
                log(QString::fromUtf8(e.what()));
            }
            // The pause follows every candidate, including one whose detector failed, so n
            // candidates take at least n × 100 ms before the waiting begins.
            std::this_thread::sleep_for(std::chrono::milliseconds(DetectorSpacingMs));
        }
        for (auto &detector : detectors) {
            detector->WaitFor();
            // A detector that found nothing gives an empty pointer and adds nothing to the list.
            if (std::unique_ptr<tDevice> device = detector->TakeDevice())
                devices.push_back(std::move(device));
        }
        detectors.clear();
        // The test covers the caller's whole list, so a list already holding devices from an
        // earlier scan never yields the no-devices message.
        if (devices.empty())
            throw Exception(LoadStr(kNoDevices));
    } catch (const std::exception &e) {
        // Detectors still running are waited for by their destructors.
        detectors.clear();
        log(prefix + QString::fromUtf8(e.what()));
    }
}

void tDeviceSearch::SearchFTDI(DeviceList &devices)
{
    // On FTDI a detector that cannot be created is logged and passed over, and the scan goes on.
    scan(QStringLiteral("FTW32: "), &tDeviceSearch::FTDICandidates, devices, false);
}

void tDeviceSearch::SearchHID(DeviceList &devices)
{
    scan(QStringLiteral("HID: "), &tDeviceSearch::HIDCandidates, devices, true);
}

void tDeviceSearch::SearchSerial(DeviceList &devices)
{
    scan(QStringLiteral("COM: "), &tDeviceSearch::SerialCandidates, devices, false);
}

void tDeviceSearch::SearchBLE(DeviceList &devices)
{
    scan(QStringLiteral("BLE: "), &tDeviceSearch::BLECandidates, devices, false);
}

QList<DeviceCandidate> tDeviceSearch::FTDICandidates()
{
    tFTDILibrary *ftdi = tFTDILibrary::Instance();
    if (!ftdi->IsLoaded())
        throw Exception(FTDILibraryMissingText());
    // The devices are counted first. With none, the second call is not made and the candidate list
    // stays empty.
    FT_DWORD count = 0;
    if (ftdi->FT_CreateDeviceInfoList(&count) != FT_OK)
        throw Exception(QStringLiteral("Невозможно получить список подключенных устройств."));
    std::vector<FT_DEVICE_LIST_INFO_NODE> nodes(count);
    QList<DeviceCandidate> candidates;
    if (count == 0)
        return candidates;
    if (ftdi->FT_GetDeviceInfoList(nodes.data(), &count) != FT_OK)
        throw Exception(QStringLiteral("Невозможно получить данные о подключенных устройствах."));
    // The driver may report fewer nodes than it counted a moment ago, never more than room.
    count = std::min<FT_DWORD>(count, FT_DWORD(nodes.size()));
    // Each device's port text is its location id, written in decimal.
    for (FT_DWORD i = 0; i < count; ++i)
        candidates.append({QString::number(nodes[i].LocId), DeviceType::FTDI, false});
    return candidates;
}

QList<DeviceCandidate> tDeviceSearch::SerialCandidates()
{
    const QList<SerialPortEntry> ports = ListSerialPorts(m_config, g_sysClassTty, g_devDir);
    // Having no serial ports at all is reported with a message of its own, logged with the COM
    // prefix.
    if (ports.isEmpty())
        throw Exception(LoadStr(kNoSerialPorts));
    QList<DeviceCandidate> candidates;
    for (const SerialPortEntry &port : ports)
        candidates.append({port.Path, DeviceType::COM, port.Bluetooth});
    return candidates;
}
