/*
 * AddFrame checks a frame's first and last bytes. It then walks the body from offset 2, past the
 * start byte and counter, cutting it into runs at port markers and stopping at the first
 * end-of-data byte. Each run is appended to the block of firstIndex plus the current port. Blocks
 * accumulate over calls until Clear().
 */
#include "core/FrameSplitter.h"

namespace
{
constexpr uint8_t FrameStart = 0xFE;
constexpr uint8_t FrameEnd = 0xFF;
constexpr uint8_t FirstPortMarker = 0xF0;
constexpr uint8_t LastPortMarker = 0xF3;
constexpr uint8_t EndOfData = 0xF7;
} // namespace

FrameSplitter::FrameStatus FrameSplitter::AddFrame(const uint8_t *data, int size, int firstIndex)
{
    if (!data || size <= 0)
        return FrameStatus::Empty;
    // A one-byte frame cannot hold both the start and the end byte, so it is malformed.
    if (size < 2 || data[0] != FrameStart || data[size - 1] != FrameEnd)
        return FrameStatus::Malformed;
    // Runs of one port's bytes are appended whole rather than byte by byte.
    int port = 0;
    int runStart = 2;
    // Appends data[runStart, runEnd). Empty runs, such as two markers in a row, create no map
    // entry, because operator[] is reached only for non-empty runs.
    auto flush = [&](int runEnd) {
        if (runEnd > runStart)
            m_blocks[firstIndex + port].append(reinterpret_cast<const char *>(data + runStart),
                                               runEnd - runStart);
    };
    // Stops before the closing 0xFF. For example, FE 05 F0 41 42 F2 43 F7 F7 FF with firstIndex 4
    // gives 41 42 to index 4 and 43 to index 6.
    for (int i = 2; i < size - 1; ++i) {
        const uint8_t byte = data[i];
        if (byte >= FirstPortMarker && byte <= LastPortMarker) {
            flush(i);
            port = byte - FirstPortMarker;
            runStart = i + 1;
        } else if (byte == EndOfData) {
            flush(i);
            return FrameStatus::Split;
        }
    }
    flush(size - 1);
    return FrameStatus::Split;
}

QByteArray FrameSplitter::Block(int listIndex) const
{
    const auto found = m_blocks.find(listIndex);
    return found == m_blocks.end() ? QByteArray() : found->second;
}

QStringList FrameSplitter::MalformedFrameLog(const uint8_t *data, int size)
{
    QString dump;
    // Each byte takes five characters: "0xHH ".
    dump.reserve(size * 5);
    for (int i = 0; i < size; ++i)
        dump += QStringLiteral("0x") +
                QString::number(data[i], 16).toUpper().rightJustified(2, QLatin1Char('0')) + QLatin1Char(' ');
    return {QStringLiteral("size = ") + QString::number(size), dump};
}
