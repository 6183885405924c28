// Fuzz target of the frame splitter: the input is a run of frames, each preceded by one
// byte giving its length. Besides the sanitizers' checks: a frame is split exactly when it
// opens with 0xFE and closes with 0xFF, no marker byte reaches a block, and the blocks never
// hold more than the frames' bodies.
#include "core/FrameSplitter.h"

#include <cstdint>
#include <cstdlib>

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
    FrameSplitter splitter;
    std::size_t bodies = 0;
    std::size_t at = 0;
    int first = 0;
    while (at < size) {
        const std::size_t length = std::min<std::size_t>(data[at], size - at - 1);
        const std::uint8_t *frame = data + at + 1;
        const FrameSplitter::FrameStatus status = splitter.AddFrame(frame, int(length), first);
        const bool wellFormed = length >= 2 && frame[0] == 0xFE && frame[length - 1] == 0xFF;
        if (length == 0)
            Require(status == FrameSplitter::FrameStatus::Empty);
        else
            Require((status == FrameSplitter::FrameStatus::Split) == wellFormed);
        if (wellFormed)
            bodies += length - 3 + (length == 2 ? 1 : 0);
        at += 1 + length;
        first += 4;
    }
    std::size_t held = 0;
    for (const auto &[index, block] : splitter.Blocks()) {
        Require(index >= 0 && !block.isEmpty());
        for (char byte : block) {
            const std::uint8_t value = std::uint8_t(byte);
            Require(!(value >= 0xF0 && value <= 0xF3) && value != 0xF7);
        }
        held += std::size_t(block.size());
    }
    Require(held <= bodies);
    return 0;
}
