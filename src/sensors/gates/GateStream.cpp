/*
 * Splits one block of the gate stream into per-input sample lists. Bytes with bits 2 and 3 set are
 * decoded here by form and mode, and every other byte goes to BinaryStateParser::TakeNonSample.
 */
#include "sensors/gates/GateStream.h"

#include "measure/BinaryStateParser.h"

namespace
{
double bit(uint8_t byte, int n)
{
    return (byte >> n) & 1 ? 1.0 : 0.0;
}
} // namespace

void GateStream::Parse(const uint8_t *data, std::size_t size, Output &output) const
{
    // This is decided once per block. For example, one input at 200 us turns byte 0x5C into
    // samples 1, 0, 1, taken from bits 6, 5 and 4.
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
                // Byte 0x9C has bit 7 set, so input 2 gets 1 from bit 4 and input 3 gets 0 from
                // bit 5.
                const std::size_t pair = (byte & 0x80) ? 2 : 0;
                output.channels[pair].push_back(bit(byte, 4));
                output.channels[pair + 1].push_back(bit(byte, 5));
            }
        } else if (!BinaryStateParser::TakeNonSample(byte, output)) {
            // A false answer ends the parse: later bytes of the block are not read, and samples
            // already appended stay in the output.
            return;
        }
    }
}
