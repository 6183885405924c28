#pragma once
// The readings of one single-shot frame of a device: the frame is split by its sub-channel
// marks into the bytes of each port, and each port's bytes are read as packed decimal
// numbers (digits two to a byte, 0xA minus, 0xB the fraction, 0xE plus, 0xC the end of a
// number; 0xF4 and 0xF6 are skipped, 0xF7 ends the data). A port's reading is the last
// number of its own bytes, so no port's value lands in another port's column.
#include <QByteArray>
#include <QStringList>
#include <map>
#include <vector>

// The numbers of one port's bytes; unknown symbols are skipped with a line in `log`.
std::vector<double> DecodeOnceData(const QByteArray &data, QStringList &log);

// The last number of each port of the frame, by sensor-list index (the device's first
// index plus the port). A frame that does not begin with 0xFE and end with 0xFF gives
// nothing and its bytes go to `log`.
std::map<int, double> OnceReadings(const QByteArray &frame, int firstIndex, QStringList &log);
