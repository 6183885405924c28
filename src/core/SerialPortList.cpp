/*
 * Builds the ordered list of serial ports to try. Names matching the tty patterns under the sysfs
 * folder are sorted naturally, filtered to those with hardware behind them, and turned into paths
 * under the device folder. Extra paths from the SerialPorts setting are then appended when not
 * already listed. Bluetooth is judged only by an rfcomm name prefix.
 */
#include "core/SerialPortList.h"

#include "core/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace
{

bool IsBluetoothName(const QString &name)
{
    return name.startsWith(QLatin1String("rfcomm"));
}

// The 8250 driver registers ports that have no hardware behind them; their "type" is 0.
bool IsPresent(const QString &entry, const QString &name)
{
    if (IsBluetoothName(name))
        return true; // rfcomm ports exist in sysfs only while they are bound
    // An entry with no device link is left out.
    if (!QFileInfo::exists(entry + QLatin1String("/device")))
        return false;
    if (name.startsWith(QLatin1String("ttyS"))) {
        QFile type(entry + QLatin1String("/type"));
        // If the type file cannot be read, the port is kept.
        if (type.open(QIODevice::ReadOnly) && type.readAll().trimmed() == "0")
            return false;
    }
    return true;
}

// ttyACM2 before ttyACM10: the name's stem, then its trailing number.
bool NaturalLess(const QString &a, const QString &b)
{
    auto split = [](const QString &name) {
        int digits = int(name.size());
        // Only trailing digits are split off: ttyACM10 becomes ("ttyACM", 10), and a name without
        // digits gets number 0 because an empty number text converts to 0.
        while (digits > 0 && name[digits - 1].isDigit())
            --digits;
        return std::make_pair(name.left(digits), name.mid(digits).toLongLong());
    };
    // Pairs compare stem first, then number, so ttyS2 sorts before ttyS10 and the rfcomm names
    // before the tty ones.
    return split(a) < split(b);
}

} // namespace

QList<SerialPortEntry> ListSerialPorts(const tSettings *config, const QString &sysClassTty,
                                       const QString &devDir)
{
    QStringList names = QDir(sysClassTty)
                            .entryList({QStringLiteral("ttyS*"), QStringLiteral("ttyUSB*"),
                                        QStringLiteral("ttyACM*"), QStringLiteral("rfcomm*")},
                                       QDir::Dirs | QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    std::sort(names.begin(), names.end(), NaturalLess);

    QList<SerialPortEntry> ports;
    for (const QString &name : names) {
        if (IsPresent(sysClassTty + QLatin1Char('/') + name, name))
            ports.append({devDir + QLatin1Char('/') + name, IsBluetoothName(name)});
    }
    if (config) {
        const QStringList extra =
            config->GetSettingByName(QStringLiteral("SerialPorts")).split(QLatin1Char(';'));
        for (const QString &item : extra) {
            const QString path = item.trimmed();
            if (path.isEmpty())
                continue;
            // The Bluetooth flag of an extra path comes from its file name alone, so any path
            // whose last part starts with rfcomm is flagged.
            const SerialPortEntry entry{path, IsBluetoothName(QFileInfo(path).fileName())};
            // Entries compare by path and flag together, so a setting path already found in sysfs,
            // or repeated in the setting, is added only once.
            if (!ports.contains(entry))
                ports.append(entry);
        }
    }
    return ports;
}
