#pragma once
// The stream of the gate and pulse sensors, one block at a time. A byte with bits 2 and 3
// set carries samples; 0xF4 is filler, 0xF6 says the sensor was unplugged, 0xF7 ends the
// block's data and any other byte is logged and skipped.
//  - Four inputs: bit 7 picks the pair (clear: inputs 0 and 1, set: inputs 2 and 3), bit 4
//    is the first input's sample and bit 5 the second's. In cooperative mode the sensor
//    reports one combined state: bit 4 is a sample of input 0.
//  - One input: at the fast periods (100 and 200 us) a byte packs three samples, oldest
//    first in bits 6, 5 and 4; at any other period bit 4 is the one sample.
#include "measure/ParsedBlock.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

class GateStream
{
public:
    using Output = ParsedBlock<4>;
    enum class Form { FourInputs, OneInput };

    GateStream(Form form, bool cooperative, int periodUs)
        : m_form(form), m_cooperative(cooperative), m_periodUs(periodUs)
    {
    }
    // One input packs three samples per byte at these periods.
    static bool PacksThree(int periodUs) { return periodUs == 100 || periodUs == 200; }

    // Appends the samples of one block to `output`.
    void Parse(const uint8_t *data, std::size_t size, Output &output) const;
    void Parse(const QByteArray &block, Output &output) const
    {
        Parse(reinterpret_cast<const uint8_t *>(block.constData()), std::size_t(block.size()), output);
    }

private:
    Form m_form;
    bool m_cooperative;
    int m_periodUs;
};
