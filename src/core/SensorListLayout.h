#pragma once
// How the sensor list numbers the ports of the open devices: each device has as many lines
// as ports, in device-list order, so a device's first list index is the sum of the port
// counts before it, and its port p is list index first + p.
#include <cstdint>
#include <vector>

class SensorListLayout
{
public:
    explicit SensorListLayout(std::vector<int> portCounts);

    int DeviceCount() const { return int(m_portCounts.size()); }
    int FirstIndex(int device) const;
    // The device and its port that a list index names; false when no device has it.
    bool Locate(int listIndex, int &device, int &port) const;
    // Per device, the mask of the ports to stream for the ticked list indexes: bit p asks
    // for port p. A port beyond the eight bits of a mask cannot be asked for.
    std::vector<uint8_t> PortMasks(const std::vector<int> &tickedIndexes) const;

private:
    std::vector<int> m_portCounts;
    std::vector<int> m_firstIndexes;
};
