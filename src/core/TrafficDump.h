#pragma once
// Dumps of device traffic for the program log: "0x49 0x4E " (two upper-case hexadecimal
// digits and a blank per byte, the last one included).
#include <QString>
#include <cstdint>

QString HexDump(const uint8_t *bytes, uint32_t count);

// Writes text to the program log when log is set.
void LogIf(bool log, const QString &text);

// Writes the bytes to the program log when log is set: a "HEX " line with their dump, then a
// "BIN '...'" line with the raw bytes, each line led by prefix.
void LogDump(bool log, const char *prefix, const uint8_t *bytes, uint32_t count);
