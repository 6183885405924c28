#pragma once
// Dumps of device traffic for the program log: "0x49 0x4E " (two upper-case hexadecimal
// digits and a blank per byte, the last one included).
#include <QString>
#include <cstdint>

QString HexDump(const uint8_t *bytes, uint32_t count);
