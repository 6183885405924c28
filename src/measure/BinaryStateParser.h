#pragma once
// The two-state stream of gate and pulse sensors. A byte with bits 2 and 3 set carries two
// samples of a channel pair: bit 4 the first, bit 5 the second; bit 6 picks the pair (clear:
// channels 0 and 1, set: channels 2 and 3). Of the other bytes, 0xF4 is filler, 0xF6 says
// the sensor was unplugged and 0xF7 ends the block; anything else is logged and skipped.
// Each byte stands alone, so nothing is carried from one block to the next.
#include "measure/ParsedBlock.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

class BinaryStateParser
{
public:
    using Output = ParsedBlock<4>;

    // Appends the samples of one block to `output`.
    void Parse(const uint8_t *data, std::size_t size, Output &output) const;
    // A byte of these streams that carries no sample: filler is skipped, an unplugged sensor
    // counted and any other byte logged. False for the byte that ends the block.
    static bool TakeNonSample(uint8_t byte, Output &output);
    void Parse(const QByteArray &block, Output &output) const
    {
        Parse(reinterpret_cast<const uint8_t *>(block.constData()), std::size_t(block.size()), output);
    }
};
