#pragma once
// Report lengths of a HID device from its report descriptor, counted the way the device's
// capabilities give them: the longest report of each kind in bytes, one byte for the
// report id included (also when the device numbers no reports, where that byte is 0).
#include <QByteArray>
#include <cstdint>

struct HidReportLengths {
    uint32_t Input = 0;     // 0: the device has no input report
    uint32_t Output = 0;
    uint32_t Feature = 0;
    bool NumberedReports = false;   // reports carry a report id byte on the wire
};

// False when the descriptor is malformed (an item running past its end, a pop without a
// push, a report id of 0); the lengths are then not usable.
bool ParseHidReportDescriptor(const QByteArray &descriptor, HidReportLengths &lengths);
