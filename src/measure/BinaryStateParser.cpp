/*
 * Parse walks the bytes once. Sample bytes go to the channel pair chosen by bit 6, and every other
 * byte goes to TakeNonSample. Parsing stops at the end-of-block byte, so any bytes after it in the
 * same buffer are ignored.
 */
#include "measure/BinaryStateParser.h"

namespace
{
constexpr uint8_t Filler = 0xF4;
constexpr uint8_t Unplugged = 0xF6;
constexpr uint8_t EndOfBlock = 0xF7;
} // namespace

void BinaryStateParser::Parse(const uint8_t *data, std::size_t size, Output &output) const
{
    for (std::size_t i = 0; i < size; ++i) {
        const uint8_t byte = data[i];
        // Tested first: every byte of this form is a sample, whatever its high bits.
        if ((byte & 0x0C) == 0x0C) {
            // Example: 0x5C has bits 2 and 3 set, bit 6 set, bit 4 set and bit 5 clear, so channel
            // 2 receives 1 and channel 3 receives 0.
            const int pair = (byte & 0x40) ? 2 : 0;
            output.channels[pair].push_back((byte & 0x10) ? 1.0 : 0.0);
            output.channels[pair + 1].push_back((byte & 0x20) ? 1.0 : 0.0);
        } else if (!TakeNonSample(byte, output)) {
            return;
        }
    }
}

bool BinaryStateParser::TakeNonSample(uint8_t byte, Output &output)
{
    if (byte == EndOfBlock)
        return false;
    if (byte == Unplugged) {
        ++output.unplugged;
    } else if (byte != Filler) {
        // The byte is written as two uppercase hex digits (for example 0x0A as "0A"), and parsing
        // continues after it.
        const QString digits = QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        output.logLines.append(QStringLiteral("Binary parser error: Unknown data symbol (0x%1).").arg(digits));
    }
    return true;
}
