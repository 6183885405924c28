#pragma once
// Reads with the time-out rules of a Win32 serial port over the USB bulk transfers of an
// FTDI chip. Every USB packet the chip sends begins with two modem-status bytes; the rest
// is data. A transfer that times out still delivers the packets that arrived before it
// timed out, and data beyond what a read asked for waits for the next read: no byte the
// chip sent is dropped except by a purge.
#include "platform/ftd2xx/D2xx.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ftd2xx
{

// The status a transfer reports when it timed out (libusb's LIBUSB_ERROR_TIMEOUT): the
// bytes it counts as transferred arrived all the same.
constexpr int TransferTimedOut = -7;

class PacketReader
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int NoTimeoutMs = 60000; // one transfer's bound where the caller set none

    // USB packet size of the chip's IN endpoint (64 on full-speed chips, 512 on high-speed).
    void SetPacketSize(size_t size) { m_packetSize = std::max<size_t>(size, 3); }
    // Bytes asked of one transfer; kept to whole packets.
    void SetTransferSize(size_t size) { m_transferSize = size; }
    // Drops every data byte received and not yet read.
    void Clear()
    {
        m_pending.clear();
        m_offset = 0;
    }
    size_t Pending() const { return m_pending.size() - m_offset; }

    // Reads up to toRead bytes into buffer under the time-outs `t`, as a serial port's read
    // does: it returns when toRead bytes are there, when the total time-out has passed since
    // the call began, or (with an interval time-out) when that long passes between two
    // bytes. `transfer(data, length, timeoutMs, actual)` runs one USB transfer and returns
    // its status (0, TransferTimedOut, or another negative failure), `actual` the bytes
    // received. False only on such a failure; `read` then counts the bytes taken before it.
    template <typename TransferFunction>
    bool Read(const FTTIMEOUTS &t, uint8_t *buffer, FT_DWORD toRead, FT_DWORD &read,
              TransferFunction &&transfer)
    {
        constexpr FT_DWORD MaxDword = ~FT_DWORD(0);
        read = 0;
        const bool immediate = t.ReadIntervalTimeout == MaxDword && t.ReadTotalTimeoutMultiplier == 0 &&
                               t.ReadTotalTimeoutConstant == 0;
        const bool totalBound = t.ReadTotalTimeoutMultiplier != 0 || t.ReadTotalTimeoutConstant != 0;
        const bool intervalBound = t.ReadIntervalTimeout != 0 && t.ReadIntervalTimeout != MaxDword;
        const auto start = Clock::now();
        const auto deadline =
            start + std::chrono::milliseconds(uint64_t(t.ReadTotalTimeoutMultiplier) * toRead +
                                              t.ReadTotalTimeoutConstant);
        const auto interval = std::chrono::milliseconds(t.ReadIntervalTimeout);
        auto lastByte = start;
        bool transferred = false;
        for (;;) {
            const FT_DWORD taken = Take(buffer + read, toRead - read);
            read += taken;
            const auto now = Clock::now();
            if (taken > 0)
                lastByte = now;
            if (read == toRead || (immediate && transferred) || (totalBound && now >= deadline) ||
                (intervalBound && read > 0 && now - lastByte >= interval))
                return true;
            int timeoutMs = immediate ? 1 : NoTimeoutMs;
            if (totalBound)
                timeoutMs = MillisecondsUntil(deadline, now);
            if (intervalBound && read > 0)
                timeoutMs = std::min(timeoutMs, MillisecondsUntil(lastByte + interval, now));
            if (!RunTransfer(timeoutMs, transfer))
                return false;
            transferred = true;
        }
    }

private:
    static int MillisecondsUntil(Clock::time_point when, Clock::time_point now)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(when - now).count();
        return left < 1 ? 1 : (left > NoTimeoutMs ? NoTimeoutMs : int(left));
    }

    FT_DWORD Take(uint8_t *destination, FT_DWORD wanted)
    {
        const size_t count = std::min<size_t>(wanted, Pending());
        if (count > 0)
            std::memcpy(destination, m_pending.data() + m_offset, count);
        m_offset += count;
        if (m_offset == m_pending.size())
            Clear();
        return FT_DWORD(count);
    }

    template <typename TransferFunction> bool RunTransfer(int timeoutMs, TransferFunction &transfer)
    {
        const size_t packets = std::max<size_t>(1, (m_transferSize + m_packetSize - 1) / m_packetSize);
        m_scratch.resize(packets * m_packetSize);
        int actual = 0;
        const int status = transfer(m_scratch.data(), int(m_scratch.size()), timeoutMs, actual);
        if (status < 0 && status != TransferTimedOut)
            return false;
        if (m_offset > 0) {
            m_pending.erase(m_pending.begin(), m_pending.begin() + ptrdiff_t(m_offset));
            m_offset = 0;
        }
        // Each packet: two status bytes, then its data.
        const size_t received = std::min<size_t>(size_t(std::max(actual, 0)), m_scratch.size());
        for (size_t at = 0; at < received; at += m_packetSize) {
            const size_t end = std::min(received, at + m_packetSize);
            if (end > at + 2)
                m_pending.insert(m_pending.end(), m_scratch.begin() + ptrdiff_t(at + 2),
                                 m_scratch.begin() + ptrdiff_t(end));
        }
        return true;
    }

    size_t m_packetSize = 64;
    size_t m_transferSize = 4096;
    std::vector<uint8_t> m_pending;
    size_t m_offset = 0;
    std::vector<uint8_t> m_scratch;
};

} // namespace ftd2xx
