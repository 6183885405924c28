// Fuzz target of the two-state parser. The first byte of the input chooses where the rest
// is cut into two blocks. Besides the sanitizers' checks: every sample is 0 or 1, the two
// channels of a pair get the same number of samples, every byte is a sample, filler,
// unplugged notice or logged, and (without an end-of-block byte) cutting changes nothing.
#include "measure/BinaryStateParser.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t cut = data[0] % size;
    const std::uint8_t *stream = data + 1;
    const std::size_t length = size - 1;
    const BinaryStateParser parser;

    BinaryStateParser::Output whole;
    parser.Parse(stream, length, whole);
    BinaryStateParser::Output pieces;
    parser.Parse(stream, cut, pieces);
    parser.Parse(stream + cut, length - cut, pieces);

    for (const std::vector<double> &channel : whole.channels)
        for (double sample : channel)
            Require(sample == 0.0 || sample == 1.0);
    Require(whole.channels[0].size() == whole.channels[1].size());
    Require(whole.channels[2].size() == whole.channels[3].size());

    if (!std::memchr(stream, 0xF7, length)) {
        std::size_t filler = 0;
        for (std::size_t i = 0; i < length; ++i)
            filler += stream[i] == 0xF4 ? 1 : 0;
        Require(whole.channels[0].size() + whole.channels[2].size() + filler + std::size_t(whole.unplugged) +
                    std::size_t(whole.logLines.size()) ==
                length);
        Require(pieces.channels == whole.channels);
        Require(pieces.logLines == whole.logLines);
        Require(pieces.unplugged == whole.unplugged);
    }
    return 0;
}
