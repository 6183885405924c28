/*
 * Walks the short items of a HID report descriptor, tracking report size, count and id through
 * push and pop. It sums the bits of each input, output and feature main item per kind and report
 * id. Each sum is rounded up to whole bytes and one id byte is added; the largest per kind becomes
 * that kind's length.
 */
#include "core/HidReportDescriptor.h"
#include <map>
#include <vector>

namespace {

// Item tags of the short items that matter here (tag and type bits, size bits cleared).
constexpr uint8_t MainInput = 0x80, MainOutput = 0x90, MainFeature = 0xB0;
// Each value is the item prefix with its two size bits masked off, matching prefix & 0xFC below.
constexpr uint8_t GlobalReportSize = 0x74, GlobalReportId = 0x84, GlobalReportCount = 0x94;
constexpr uint8_t GlobalPush = 0xA4, GlobalPop = 0xB4;
constexpr uint8_t LongItem = 0xFE;

struct Globals {
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint32_t reportId = 0;
};

} // namespace

bool ParseHidReportDescriptor(const QByteArray &descriptor, HidReportLengths &lengths)
{
    lengths = {};
    // Bits per (kind, report id); kind 0 input, 1 output, 2 feature.
    std::map<std::pair<int, uint32_t>, uint64_t> bits;
    Globals globals;
    std::vector<Globals> stack;
    const auto *p = reinterpret_cast<const uint8_t *>(descriptor.constData());
    const int size = descriptor.size();
    int i = 0;
    while (i < size) {
        const uint8_t prefix = p[i];
        if (prefix == LongItem) {
            // A long item is a prefix, a data size and a tag, followed by that many data bytes, so
            // all three header bytes must be present.
            if (i + 2 >= size)
                return false;
            i += 3 + p[i + 1];
            if (i > size)
                return false;
            continue;
        }
        static constexpr int dataSizes[4] = {0, 1, 2, 4};
        // Size code 3 means four bytes, not three.
        const int n = dataSizes[prefix & 0x03];
        if (i + 1 + n > size)
            return false;
        uint32_t value = 0;
        for (int k = 0; k < n; ++k)
            value |= uint32_t(p[i + 1 + k]) << (8 * k);
        i += 1 + n;
        switch (prefix & 0xFC) {
        case GlobalReportSize: globals.reportSize = value; break;
        case GlobalReportCount: globals.reportCount = value; break;
        case GlobalReportId:
            if (value == 0 || value > 255)
                return false;
            globals.reportId = value;
            lengths.NumberedReports = true;
            break;
        case GlobalPush: stack.push_back(globals); break;
        case GlobalPop:
            if (stack.empty())
                return false;
            globals = stack.back();
            stack.pop_back();
            break;
        case MainInput:
        case MainOutput:
        case MainFeature: {
            const int kind = (prefix & 0xFC) == MainInput ? 0 : (prefix & 0xFC) == MainOutput ? 1 : 2;
            // Without a report id item the id stays 0, so all reports of one kind share a single
            // entry.
            bits[{kind, globals.reportId}] += uint64_t(globals.reportSize) * globals.reportCount;
            break;
        }
        default: break;   // usages, limits, units, collections: no bearing on the lengths
        }
    }
    uint32_t *byKind[3] = {&lengths.Input, &lengths.Output, &lengths.Feature};
    for (const auto &[key, count] : bits) {
        // For example, a report size of 8 with a count of 63 is 504 bits, which is 63 bytes, plus
        // the id byte gives 64.
        const uint64_t bytes = (count + 7) / 8 + 1;
        if (bytes > 0xFFFF)
            return false;
        *byKind[key.first] = std::max(*byKind[key.first], uint32_t(bytes));
    }
    return true;
}
