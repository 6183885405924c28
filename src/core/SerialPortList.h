#pragma once
// The serial ports the device search tries, in order: the tty devices of sysfs that are
// backed by a device (ttyS*, ttyUSB*, ttyACM*, rfcomm*), then the paths listed in the
// setting SerialPorts (";"-separated: pseudo-terminals, socat links, other virtual ports).
// The port text of each is its device path; rfcomm ports are Bluetooth serial ports.
#include <QList>
#include <QString>

class tSettings;

struct SerialPortEntry {
    QString Path;
    bool Bluetooth = false;
    bool operator==(const SerialPortEntry &) const = default;
};

// sysClassTty and devDir are the folders to look in (tests point them at a fake tree).
QList<SerialPortEntry> ListSerialPorts(const tSettings *config,
                                       const QString &sysClassTty = QStringLiteral("/sys/class/tty"),
                                       const QString &devDir = QStringLiteral("/dev"));
