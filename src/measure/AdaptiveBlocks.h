#pragma once
// Averaging of the samples that the program converts itself: blocks of `Timeout` seconds
// become one mean point, but after a jump (a sample at least `Deflection` away from its
// block's first sample) the next `PacketCount` completed blocks, the current one included,
// are drawn sample by sample, so a step shows at full resolution while a steady signal
// stays smooth. A block never holds more than Capacity samples: it closes when full.
#include <array>
#include <optional>
#include <utility>
#include <vector>

class tAdaptiveBlocks
{
public:
    static constexpr int Capacity = 2000;

    struct Settings {
        double Deflection = 1.0; // value units
        int PacketCount = 1;
        double Timeout = 0.02; // seconds per block
    };
    using Points = std::vector<std::pair<double, double>>;

    // A new measurement: an empty block, means first.
    void Start(const Settings &settings);
    // One converted sample; s = seconds per sample, lastX = the x of the line's last point
    // (none while it is empty). When the sample completes its block, the block's points
    // are appended to `points` and true is returned.
    bool Add(double y, double s, std::optional<double> lastX, Points &points);

    int BlockCount() const { return m_count; }
    double BlockSum() const { return m_sum; }
    int BlocksSinceJump() const { return m_sinceJump; }
    bool FirstSample() const { return m_first; }

private:
    Settings m_settings;
    std::array<double, Capacity> m_buffer{};
    int m_count = 0;
    double m_sum = 0;
    int m_sinceJump = 1;
    bool m_first = true;
};
