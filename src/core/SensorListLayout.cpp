/*
 * Maps flat sensor-list indexes to a device and a port, from per-device port counts fixed at
 * construction. The constructor precomputes each device's first index, Locate scans those ranges,
 * and PortMasks uses Locate to build one byte mask per device.
 */
#include "core/SensorListLayout.h"

#include <algorithm>

SensorListLayout::SensorListLayout(std::vector<int> portCounts) : m_portCounts(std::move(portCounts))
{
    int next = 0;
    for (int &count : m_portCounts) {
        // A negative count is stored as zero, so that device owns no index and the next device
        // starts at the same place; counts {2,-1,3} give first indexes {0,2,2}.
        count = std::max(count, 0);
        m_firstIndexes.push_back(next);
        next += count;
    }
}

int SensorListLayout::FirstIndex(int device) const
{
    if (device < 0 || device >= DeviceCount())
        return -1;
    return m_firstIndexes[size_t(device)];
}

bool SensorListLayout::Locate(int listIndex, int &device, int &port) const
{
    for (int d = 0; d < DeviceCount(); ++d) {
        const int local = listIndex - m_firstIndexes[size_t(d)];
        // A zero-port device never matches, so when first indexes repeat, the device that has
        // ports wins; a negative or past-the-end index matches none.
        if (local >= 0 && local < m_portCounts[size_t(d)]) {
            device = d;
            port = local;
            return true;
        }
    }
    return false;
}

std::vector<uint8_t> SensorListLayout::PortMasks(const std::vector<int> &tickedIndexes) const
{
    std::vector<uint8_t> masks(m_portCounts.size(), 0);
    for (int index : tickedIndexes) {
        int device = 0, port = 0;
        // Indexes that locate nowhere, and ports 8 and up, are dropped silently; a repeated index
        // only sets the same bit again.
        if (Locate(index, device, port) && port < 8)
            masks[size_t(device)] |= uint8_t(1u << port);
    }
    return masks;
}
