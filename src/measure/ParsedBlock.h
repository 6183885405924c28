#pragma once
// What a stream parser makes of one data block: the samples of each channel in the order
// received, how many times the sensor reported that it was unplugged, and the lines the
// window writes to the program log. The parser appends; the window clears it per block.
#include <QStringList>
#include <array>
#include <vector>

template <int Channels> struct ParsedBlock {
    static constexpr int ChannelCount = Channels;
    std::array<std::vector<double>, Channels> channels;
    int unplugged = 0;
    QStringList logLines;

    void Clear()
    {
        for (std::vector<double> &channel : channels)
            channel.clear();
        unplugged = 0;
        logLines.clear();
    }
    bool IsEmpty() const
    {
        for (const std::vector<double> &channel : channels)
            if (!channel.empty())
                return false;
        return true;
    }
};
