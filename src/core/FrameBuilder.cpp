#include "core/FrameBuilder.h"

#include <algorithm>
#include <cstring>

FrameBuilder::FrameBuilder(int size) : m_size(size)
{
    m_carry.reserve(MaxCarry);
}

FrameBuilder::~FrameBuilder()
{
    delete[] m_frame;
}

uint8_t *FrameBuilder::Begin(uint32_t &room)
{
    delete[] m_frame;
    m_frame = new uint8_t[size_t(m_size)];
    std::memset(m_frame, 0xF7, size_t(m_size));
    m_frame[0] = 0xFE;
    m_frame[1] = m_counter;
    m_frame[2] = 0xF0;
    m_carriedIn = int(m_carry.size());
    std::copy(m_carry.begin(), m_carry.end(), m_frame + 3);
    m_carry.clear();
    m_frame[m_size - 1] = 0xFF;
    room = uint32_t(m_size - 4 - m_carriedIn);
    return m_frame + 3 + m_carriedIn;
}

tPacket FrameBuilder::Finish(uint32_t received)
{
    uint8_t *frame = m_frame;
    m_frame = nullptr;
    const int room = m_size - 4 - m_carriedIn;
    int length = m_carriedIn + std::min(int(received), room);
    if (length == 0) {
        frame[3] = 0xF4; // a read that delivered nothing
        length = 1;
    }

    // Carry the unfinished value at the end into the next frame. A run too long to carry
    // (more than MaxCarry bytes, or so long that the next frame would have no room left to
    // read into) is kept in this frame instead.
    const uint8_t last = frame[2 + length];
    if (!EndsValue(last) && !IsMarker(last)) {
        int position = 2 + length;
        while (position > 2 && !EndsValue(frame[position]) && !IsMarker(frame[position]))
            --position;
        const int trailing = 2 + length - position;
        if (trailing <= std::min(MaxCarry, m_size - MinFrameSize)) {
            m_carry.assign(frame + position + 1, frame + position + 1 + trailing);
            length -= trailing;
        }
    }
    std::memset(frame + 3 + length, 0xF7, size_t(m_size - 4 - length));
    m_dataLength = length;
    m_counter = uint8_t(m_counter + 1);
    return {frame, m_size};
}
