#pragma once
// Cuts a continuous sensor stream into frames, one frame per read of the link:
//   0xFE, counter, 0xF0, data..., 0xF7 filler..., 0xFF
// A value of the stream ends with a byte whose bits 2 and 3 are both set; bytes from 0xF0
// up stand alone. The unfinished value at the end of a read is carried into the next
// frame, so that no frame splits a value. The builder does no I/O: the caller reads the
// link straight into the room that Begin() gives.
#include <cstdint>
#include <vector>

struct tPacket {
    uint8_t *Data = nullptr; // an array owned by whoever holds the packet
    int32_t Size = 0;
};

class FrameBuilder
{
public:
    static constexpr int MinFrameSize = 5; // start, counter, 0xF0, one byte, end
    static constexpr int MaxFrameSize = 65536;
    static constexpr int MaxCarry = 255;

    static bool IsSaneSize(int64_t size) { return size >= MinFrameSize && size <= MaxFrameSize; }
    static bool EndsValue(uint8_t byte) { return (byte & 0x0C) == 0x0C; }
    static bool IsMarker(uint8_t byte) { return byte >= 0xF0; }

    // size must be sane (IsSaneSize).
    explicit FrameBuilder(int size);
    ~FrameBuilder();
    FrameBuilder(const FrameBuilder &) = delete;
    FrameBuilder &operator=(const FrameBuilder &) = delete;

    // Starts the next frame with the carried bytes in place. `room` is how many new bytes
    // the read may deliver at the returned address (Size - 4 - carried).
    uint8_t *Begin(uint32_t &room);
    // Completes the frame after a read that delivered `received` bytes (at most `room`).
    // Returns the frame; the caller owns its block (array delete) and queues it, or drops it
    // after a failed read. The counter advances either way.
    tPacket Finish(uint32_t received);

    int Size() const { return m_size; }
    uint8_t Counter() const { return m_counter; }
    // The bytes carried into the frame that Begin() starts next.
    const std::vector<uint8_t> &Carry() const { return m_carry; }
    // Data length of the frame Finish() returned last (its bytes from offset 3).
    int DataLength() const { return m_dataLength; }
    // How many bytes were carried into the frame that Finish() returned last.
    int CarriedIn() const { return m_carriedIn; }

private:
    int m_size;
    uint8_t m_counter = 0;
    std::vector<uint8_t> m_carry;
    uint8_t *m_frame = nullptr;
    int m_carriedIn = 0;
    int m_dataLength = 0;
};
