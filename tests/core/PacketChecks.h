#pragma once
// Taking packets out of a measuring device and checking them against the emulator's stream.
#include "PostedMessages.h"

#include "core/Device.h"
#include "emulator/FrameStream.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <vector>

// Takes packets until `count` were taken or the time is up; posted messages are delivered
// meanwhile, as the main window's timer would.
inline std::vector<QByteArray> TakePackets(tDevice &device, PostedMessages &messages, size_t count,
                                           int timeoutMs)
{
    std::vector<QByteArray> packets;
    packets.reserve(count);
    QElapsedTimer timer;
    timer.start();
    while (packets.size() < count && timer.elapsed() < timeoutMs) {
        messages.Deliver();
        tPacket packet;
        device.GetPacket(packet);
        if (!packet.Data) {
            QThread::usleep(500);
            continue;
        }
        packets.emplace_back(reinterpret_cast<const char *>(packet.Data), packet.Size);
        delete[] packet.Data;
    }
    return packets;
}

// Takes whatever is still queued.
inline void TakeRest(tDevice &device, std::vector<QByteArray> &packets)
{
    for (;;) {
        tPacket packet;
        device.GetPacket(packet);
        if (!packet.Data)
            return;
        packets.emplace_back(reinterpret_cast<const char *>(packet.Data), packet.Size);
        delete[] packet.Data;
    }
}

// Hub frames must be the emulator's frames 0, 1, 2... unchanged.
inline void ExpectHubFrames(const std::vector<QByteArray> &packets, uint8_t mask, int size)
{
    for (size_t i = 0; i < packets.size(); ++i) {
        if (packets[i] != emu::FrameStream::HubFrame(qint64(i), mask, size)) {
            ADD_FAILURE() << "frame " << i << " differs: " << packets[i].toHex(' ').toStdString();
            return;
        }
    }
}

// Built frames of the older form: each holds whole values (or the single 0xF4 of an empty
// read), and together they carry consecutive values. When `fromStart` is false the stream
// may begin inside a value (bytes purged at the start); it is then checked from the first
// whole value on. Returns the number of values seen.
inline int ExpectOlderFrames(const std::vector<QByteArray> &packets, int size, bool fromStart)
{
    QByteArray stream;
    for (const QByteArray &frame : packets) {
        EXPECT_EQ(frame.size(), size);
        EXPECT_EQ(uint8_t(frame[0]), 0xFE);
        EXPECT_EQ(uint8_t(frame[2]), 0xF0);
        EXPECT_EQ(uint8_t(frame[size - 1]), 0xFF);
        const int end = frame.indexOf(char(0xF7), 3);
        const QByteArray data = frame.mid(3, (end < 0 ? size - 1 : end) - 3);
        for (int i = end; i >= 0 && i < size - 1; ++i)
            EXPECT_EQ(uint8_t(frame[i]), 0xF7) << "filler";
        if (data == QByteArray(1, char(0xF4)))
            continue;
        if (!data.isEmpty() && (uint8_t(data.back()) & 0x0C) != 0x0C) {
            ADD_FAILURE() << "a frame ends inside a value: " << data.toHex(' ').toStdString();
            return 0;
        }
        stream += data;
    }
    if (!fromStart) {
        const int firstEnd = [&] {
            for (int i = 0; i < stream.size(); ++i)
                if ((uint8_t(stream[i]) & 0x0C) == 0x0C)
                    return i;
            return int(stream.size());
        }();
        stream.remove(0, firstEnd + 1);
    }
    QList<quint32> values;
    QByteArray rest;
    EXPECT_TRUE(emu::DecodeValues(stream, values, &rest));
    EXPECT_TRUE(rest.isEmpty());
    for (int i = 1; i < values.size(); ++i) {
        if (values[i] != values[i - 1] + 1) {
            ADD_FAILURE() << "value " << values[i - 1] << " is followed by " << values[i];
            return 0;
        }
    }
    if (fromStart && !values.isEmpty()) {
        EXPECT_EQ(values.front(), 0u);
    }
    return int(values.size());
}
