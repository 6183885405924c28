#pragma once
// The device search over one transport at a time: collect the candidate ports, start one
// detector thread per candidate 100 ms after the previous one, wait for all of them in
// creation order and append the devices that answered to the device list. A scan never
// throws: every failure is written to the log with the scan's prefix.
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class tDevice;
class tSettings;

using DeviceList = std::vector<std::unique_ptr<tDevice>>;

struct DeviceCandidate {
    QString Port;       // port text of tDevice
    uint8_t DeviceType; // DeviceType::FTDI, COM, HID, BLE
    bool Bluetooth;
};

class tDeviceSearch
{
public:
    explicit tDeviceSearch(tSettings *config);

    void SearchFTDI(DeviceList &devices);
    void SearchHID(DeviceList &devices);
    void SearchSerial(DeviceList &devices);
    void SearchBLE(DeviceList &devices);

    // Candidates of each transport; each throws Exception with the user's message when the
    // transport cannot be enumerated.
    QList<DeviceCandidate> FTDICandidates();
    QList<DeviceCandidate> HIDCandidates();
    QList<DeviceCandidate> SerialCandidates();
    QList<DeviceCandidate> BLECandidates();

    // The time between two detectors.
    static constexpr int DetectorSpacingMs = 100;
    // Where the serial ports are listed from (tests point these at a tree of their own).
    static void SetSerialPortFolders(const QString &sysClassTty, const QString &devDir);

private:
    // The common frame of the four scans. `stopOnDetectorFailure`: a detector that cannot
    // be created ends the scan instead of being passed over.
    void scan(const QString &prefix, QList<DeviceCandidate> (tDeviceSearch::*collect)(), DeviceList &devices,
              bool stopOnDetectorFailure);

    tSettings *m_config;
};

// Texts of the scans that the user or the log sees.
QString FTDILibraryMissingText(); // "Библиотека доступа через интерфейс FTDI не загружена!"
QString BLELibraryMissingText(); // "Библиотека доступа через интерфейс BLE не загружена!"
// The warning when FTDI was scanned, nothing was found and the driver library is missing.
QString FTDIDriverWarningText();
