// Reads of our D2XX library over scripted USB transfers: status bytes stripped, nothing
// lost when a transfer times out or delivers more than a read asks for, and the serial
// port's time-out rules.
#include "platform/ftd2xx/PacketReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <thread>
#include <vector>

using ftd2xx::PacketReader;

namespace
{

using Bytes = std::vector<uint8_t>;

// One scripted transfer: the data bytes it delivers (packed into 64-byte packets behind
// two status bytes each), the status it reports and how long it takes.
struct Step {
    Bytes data;
    int status = 0;
    int takesMs = 0;
};

// Plays the steps in order; once they are used up every transfer times out empty after
// the time-out it was given (at most 5 ms, to keep the tests short).
class ScriptedChip
{
public:
    explicit ScriptedChip(std::deque<Step> steps) : m_steps(std::move(steps)) {}

    int operator()(uint8_t *data, int length, int timeoutMs, int &actual)
    {
        timeouts.push_back(timeoutMs);
        actual = 0;
        if (m_steps.empty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(timeoutMs, 5)));
            return ftd2xx::TransferTimedOut;
        }
        const Step step = m_steps.front();
        m_steps.pop_front();
        if (step.takesMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(step.takesMs));
        for (size_t at = 0; at < step.data.size() && actual + 64 <= length; at += 62) {
            data[actual++] = 0x31; // modem status
            data[actual++] = 0x60; // line status
            const size_t count = std::min<size_t>(62, step.data.size() - at);
            std::copy_n(step.data.begin() + ptrdiff_t(at), count, data + actual);
            actual += int(count);
        }
        if (step.data.empty()) { // a status-only packet
            data[actual++] = 0x31;
            data[actual++] = 0x60;
        }
        return step.status;
    }

    std::vector<int> timeouts;

private:
    std::deque<Step> m_steps;
};

Bytes Counting(int from, int count)
{
    Bytes bytes;
    for (int i = 0; i < count; ++i)
        bytes.push_back(uint8_t(from + i));
    return bytes;
}

FTTIMEOUTS TotalTimeout(FT_DWORD ms)
{
    return {0, 0, ms, 0, 500};
}

Bytes ReadInto(PacketReader &reader, const FTTIMEOUTS &timeouts, FT_DWORD toRead, ScriptedChip &chip,
               bool &ok)
{
    Bytes buffer(toRead, 0);
    FT_DWORD read = 0;
    ok = reader.Read(timeouts, buffer.data(), toRead, read, chip);
    buffer.resize(read);
    return buffer;
}

} // namespace

TEST(FtdiPacketReader, KeepsEveryByteOfTimedOutAndOversizedTransfers)
{
    // 150 bytes, part of them in a transfer that timed out; then reads smaller than what
    // the chip delivered.
    const Bytes stream = Counting(0, 150);
    ScriptedChip chip({{Bytes(stream.begin(), stream.begin() + 100), 0},
                       {Bytes(stream.begin() + 100, stream.end()), ftd2xx::TransferTimedOut}});
    PacketReader reader;
    Bytes received;
    bool ok = false;
    for (FT_DWORD toRead : {30u, 70u, 200u}) {
        const Bytes part = ReadInto(reader, TotalTimeout(50), toRead, chip, ok);
        ASSERT_TRUE(ok) << toRead;
        received.insert(received.end(), part.begin(), part.end());
    }
    EXPECT_EQ(received, stream);

    // A purge drops what was received and not yet read.
    ScriptedChip more({{Counting(0, 100), 0}});
    ReadInto(reader, TotalTimeout(50), 10, more, ok);
    EXPECT_EQ(reader.Pending(), 90u);
    reader.Clear();
    EXPECT_EQ(reader.Pending(), 0u);
}

TEST(FtdiPacketReader, TotalTimeoutEndsAReadWhileBytesKeepComing)
{
    // The chip delivers a packet every 10 ms without end; a read of far more than arrives
    // in 60 ms returns after about 60 ms with what came, as a serial port's read does.
    std::deque<Step> steps;
    for (int i = 0; i < 200; ++i)
        steps.push_back({Counting(i, 62), 0, 10});
    ScriptedChip chip(steps);
    PacketReader reader;
    bool ok = false;
    const auto start = std::chrono::steady_clock::now();
    const Bytes part = ReadInto(reader, TotalTimeout(60), 10000, chip, ok);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(ok);
    EXPECT_GT(part.size(), 0u);
    EXPECT_LT(part.size(), 10000u);
    EXPECT_LT(elapsed, std::chrono::milliseconds(1000));
    // No transfer was given more time than the read had left.
    for (int timeout : chip.timeouts)
        EXPECT_LE(timeout, 60);
}

TEST(FtdiPacketReader, FailuresAndReadsWithoutTimeouts)
{
    PacketReader reader;
    bool ok = true;
    // A failure other than a time-out fails the read; bytes taken before it are counted.
    ScriptedChip failing({{Counting(0, 20), 0}, {{}, -1}});
    EXPECT_EQ(ReadInto(reader, TotalTimeout(50), 40, failing, ok), Counting(0, 20));
    EXPECT_FALSE(ok);

    // Without time-outs a read waits for the whole count, past empty transfers.
    ScriptedChip slow({{{}, 0}, {Counting(0, 5), 0}, {{}, 0}, {Counting(5, 5), 0}});
    EXPECT_EQ(ReadInto(reader, FTTIMEOUTS{0, 0, 0, 0, 0}, 10, slow, ok), Counting(0, 10));
    EXPECT_TRUE(ok);
}
