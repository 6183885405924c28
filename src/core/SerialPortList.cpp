#include "core/SerialPortList.h"

#include "core/Settings.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool IsBluetoothName(const QString &name)
{
    return name.startsWith(QLatin1String("rfcomm"));
}

// The 8250 driver registers ports that have no hardware behind them; their "type" is 0.
bool IsPresent(const QString &entry, const QString &name)
{
    if (IsBluetoothName(name))
        return true;   // rfcomm ports exist in sysfs only while they are bound
    if (!QFileInfo::exists(entry + QLatin1String("/device")))
        return false;
    if (name.startsWith(QLatin1String("ttyS"))) {
        QFile type(entry + QLatin1String("/type"));
        if (type.open(QIODevice::ReadOnly) && type.readAll().trimmed() == "0")
            return false;
    }
    return true;
}

} // namespace

QList<SerialPortEntry> ListSerialPorts(const tSettings *config, const QString &sysClassTty, const QString &devDir)
{
    QStringList names = QDir(sysClassTty).entryList(
        {QStringLiteral("ttyS*"), QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*"), QStringLiteral("rfcomm*")},
        QDir::Dirs | QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    QCollator natural;
    natural.setNumericMode(true);
    std::sort(names.begin(), names.end(), [&](const QString &a, const QString &b) { return natural.compare(a, b) < 0; });

    QList<SerialPortEntry> ports;
    for (const QString &name : names) {
        if (IsPresent(sysClassTty + QLatin1Char('/') + name, name))
            ports.append({devDir + QLatin1Char('/') + name, IsBluetoothName(name)});
    }
    if (config) {
        const QStringList extra = config->GetSettingByName(QStringLiteral("SerialPorts")).split(QLatin1Char(';'));
        for (const QString &item : extra) {
            const QString path = item.trimmed();
            if (path.isEmpty())
                continue;
            const SerialPortEntry entry{path, IsBluetoothName(QFileInfo(path).fileName())};
            if (!ports.contains(entry))
                ports.append(entry);
        }
    }
    return ports;
}
