#include "sensors/gates/GateStream.h"

namespace
{
constexpr uint8_t Filler = 0xF4;
constexpr uint8_t Unplugged = 0xF6;
constexpr uint8_t EndOfBlock = 0xF7;

double bit(uint8_t byte, int n)
{
    return (byte >> n) & 1 ? 1.0 : 0.0;
}
} // namespace

void GateStream::Parse(const uint8_t *data, std::size_t size, Output &output) const
{
    const bool three = m_form == Form::OneInput && PacksThree(m_periodUs);
    for (std::size_t i = 0; i < size; ++i) {
        const uint8_t byte = data[i];
        // Tested first: every byte of this form is a sample, whatever its high bits.
        if ((byte & 0x0C) == 0x0C) {
            if (m_form == Form::OneInput) {
                if (three) {
                    output.channels[0].push_back(bit(byte, 6));
                    output.channels[0].push_back(bit(byte, 5));
                }
                output.channels[0].push_back(bit(byte, 4));
            } else if (m_cooperative) {
                output.channels[0].push_back(bit(byte, 4));
            } else {
                const std::size_t pair = (byte & 0x80) ? 2 : 0;
                output.channels[pair].push_back(bit(byte, 4));
                output.channels[pair + 1].push_back(bit(byte, 5));
            }
        } else if (byte == Filler) {
            continue;
        } else if (byte == Unplugged) {
            ++output.unplugged;
        } else if (byte == EndOfBlock) {
            return;
        } else {
            const QString digits = QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0'));
            output.logLines.append(
                QStringLiteral("Binary parser error: Unknown data symbol (0x%1).").arg(digits));
        }
    }
}
