#pragma once
// The packed-decimal stream of the decimal sensors: two symbols per byte, high nibble first.
//   0-9 digits; A minus; B decimal point; C end of number; E plus; D and F are not symbols.
// A 0xC in the high nibble ends its byte (the low nibble is padding). Bytes 0xD0-0xDF select
// the channel (0-15) of the numbers that follow; bytes from 0xF0 are control bytes: 0xF4
// filler, 0xF6 the sensor was unplugged, 0xF7 end of the block.
//
// The number being assembled and the selected channel are kept from one block to the next:
// the data pump cuts the stream wherever a tick ends, so a number often begins in one block
// and ends in the next. A channel byte drops an unfinished number, which is how the stream
// finds its footing again after damaged bytes. An end symbol with no digit before it, and a
// number whose integer or fraction part has more digits than 64 bits hold, are dropped with
// a log line instead of being shown as some value.
#include "measure/ParsedBlock.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

class PackedDecimalParser
{
public:
    using Output = ParsedBlock<16>;

    // The state at the start of a measurement: channel 0, no number begun.
    void Reset();
    // Appends the numbers completed in one block to `output`.
    void Parse(const uint8_t *data, std::size_t size, Output &output);
    void Parse(const QByteArray &block, Output &output)
    {
        Parse(reinterpret_cast<const uint8_t *>(block.constData()), std::size_t(block.size()), output);
    }

    int CurrentChannel() const { return m_channel; }
    // Whether symbols of an unfinished number are held for the next block.
    bool HasPartialNumber() const { return m_begun; }

private:
    void Symbol(uint8_t symbol, Output &output);
    void Digit(uint8_t digit);
    void EndNumber(Output &output);
    void ClearNumber();

    int m_channel = 0;
    bool m_begun = false;
    bool m_hasDigit = false;
    int64_t m_integer = 0;
    int64_t m_fraction = 0;
    int m_fractionDigits = 0;
    bool m_negative = false;
    bool m_point = false;
    bool m_tooLong = false; // a part outgrew its accumulator: the number is dropped at its end
};
