#pragma once
// The newest frame of a capture stream, handed from the capture thread to the others: the
// capture thread puts each frame in (replacing the one before), readers copy it or wait,
// with a time limit, for a newer one.
#include "video/CaptureBackend.h"

#include <condition_variable>
#include <mutex>

class CaptureFrameSlot
{
public:
    // Starts a new stream: no frame, numbering from 0.
    void Reset();
    // Puts the next frame in, numbered one above the one before; returns its number.
    qint64 Put(const QImage &image, double time);
    // Ends the waits: streaming stopped.
    void Close();

    bool Newest(tCapturedFrame &frame) const;
    bool WaitNewer(qint64 afterIndex, int timeoutMs, tCapturedFrame &frame);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    tCapturedFrame m_frame;
    qint64 m_next = 0;
    bool m_closed = false;
};
