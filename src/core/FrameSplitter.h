#pragma once
// Splits the measurement frames of a device into the byte streams of its ports. A frame is
//   0xFE, counter, body, 0xFF
// and in the body 0xF0-0xF3 make port 0-3 the current one (port 0 at the start of every
// frame), 0xF7 ends the useful part, and every other byte is data of the current port.
// The data of port p of a device whose first sensor-list index is `first` belongs to list
// index first + p; the splitter gathers, per list index and in arrival order, all the
// data of the frames it is given (the data pump gives it one tick's frames).
#include "core/FrameBuilder.h"

#include <QByteArray>
#include <QStringList>
#include <map>

class FrameSplitter
{
public:
    enum class FrameStatus {
        Split,     // the frame's data were added to the blocks
        Empty,     // no bytes at all
        Malformed, // it does not begin with 0xFE and end with 0xFF: nothing was added
    };

    FrameStatus AddFrame(const uint8_t *data, int size, int firstIndex);
    FrameStatus AddFrame(const tPacket &packet, int firstIndex)
    {
        return AddFrame(packet.Data, packet.Size, firstIndex);
    }
    FrameStatus AddFrame(const QByteArray &frame, int firstIndex)
    {
        return AddFrame(reinterpret_cast<const uint8_t *>(frame.constData()), int(frame.size()), firstIndex);
    }

    // The gathered data by ascending list index; indexes without data have no entry.
    const std::map<int, QByteArray> &Blocks() const { return m_blocks; }
    QByteArray Block(int listIndex) const;
    void Clear() { m_blocks.clear(); }

    // The two log lines of a malformed frame: "size = <n>", then every byte as "0xHH ".
    static QStringList MalformedFrameLog(const uint8_t *data, int size);

private:
    std::map<int, QByteArray> m_blocks;
};
