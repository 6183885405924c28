// Fuzz target of the packed-decimal parser. The first byte of the input chooses where the
// rest is cut into two blocks. Besides the sanitizers' checks it holds the parser to its
// contract: finite values, a channel in range, at most one value per end symbol, and (for a
// stream without an end-of-block byte) the same result however the stream is cut.
#include "measure/PackedDecimalParser.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

int EndSymbols(const std::uint8_t *data, std::size_t size)
{
    int count = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const bool symbols = data[i] < 0xF0 && (data[i] & 0xD0) != 0xD0;
        if (symbols && ((data[i] >> 4) == 0xC || (data[i] & 0x0F) == 0xC))
            ++count;
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t cut = data[0] % size;
    const std::uint8_t *stream = data + 1;
    const std::size_t length = size - 1;

    PackedDecimalParser whole;
    PackedDecimalParser::Output wholeOutput;
    whole.Parse(stream, length, wholeOutput);

    PackedDecimalParser pieces;
    PackedDecimalParser::Output piecesOutput;
    pieces.Parse(stream, cut, piecesOutput);
    pieces.Parse(stream + cut, length - cut, piecesOutput);

    std::size_t values = 0;
    for (const std::vector<double> &channel : wholeOutput.channels) {
        values += channel.size();
        for (double value : channel)
            Require(std::isfinite(value));
    }
    Require(whole.CurrentChannel() >= 0 && whole.CurrentChannel() < 16);
    Require(values <= std::size_t(EndSymbols(stream, length)));

    if (!std::memchr(stream, 0xF7, length)) {
        Require(piecesOutput.channels == wholeOutput.channels);
        Require(piecesOutput.logLines == wholeOutput.logLines);
        Require(piecesOutput.unplugged == wholeOutput.unplugged);
        Require(pieces.CurrentChannel() == whole.CurrentChannel());
        Require(pieces.HasPartialNumber() == whole.HasPartialNumber());
    }
    return 0;
}
