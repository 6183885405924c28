/*
 * Gets BLE candidates from one blocking scan of the BLE library. The filter and the scan time come
 * from the settings, and up to 260 records are read. Each record becomes a Bluetooth candidate
 * whose port text is the device name and id joined by a tab.
 */
#include "shell/DeviceSearch.h"

#include "core/BLELibrary.h"
#include "core/Device.h"
#include "core/Exceptions.h"
#include "core/LogFile.h"
#include "core/SettingValue.h"
#include "core/Settings.h"

#include <vector>

namespace
{
constexpr uint32_t kMaxRecords = 260;
constexpr int kDefaultScanTime = 2000;

QString fixedText(const char *bytes, int size)
{
    // Reads up to the first zero byte or up to size bytes, whichever comes first, so a field
    // filled to its end without a terminator is still read.
    return QString::fromUtf8(bytes, int(qstrnlen(bytes, uint(size))));
}
} // namespace

QList<DeviceCandidate> tDeviceSearch::BLECandidates()
{
    tBLELibrary *ble = tBLELibrary::Instance();
    if (!ble->IsLoaded())
        throw Exception(BLELibraryMissingText());
    const QString filter = m_config ? m_config->GetSettingByName(QStringLiteral("BLEFilter")) : QString();
    int scanTime = IntSetting(m_config, QStringLiteral("BLEScanTime"), kDefaultScanTime);
    // A zero or negative scan time falls back to 2000 ms.
    if (scanTime < 1)
        scanTime = kDefaultScanTime;

    std::vector<BLE_DEVICE_RECORD> records(kMaxRecords, BLE_DEVICE_RECORD{});
    uint32_t count = kMaxRecords;
    const QByteArray filterBytes = filter.toUtf8();
    // The scan blocks for its whole time; its status is not needed, the count says it all.
    ble->WCHBLEEnumDevice(uint32_t(scanTime), filterBytes.constData(), records.data(), &count);
    // count goes in as the room and comes back as the number found; clamping it keeps the loop
    // inside the 260 records.
    count = std::min(count, kMaxRecords);
    LogToProgramLog(QStringLiteral("BLE ENUM: Found ") + QString::number(count));

    QList<DeviceCandidate> candidates;
    for (uint32_t i = 0; i < count; ++i) {
        const QString name = fixedText(records[i].Name, BLE_NAME_SIZE);
        const QString id = fixedText(records[i].DeviceId, BLE_ID_SIZE);
        candidates.append({name + QLatin1Char('\t') + id, DeviceType::BLE, true});
    }
    return candidates;
}
