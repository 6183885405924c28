/*
 * A one-frame mailbox shared between threads. The capture thread's Put overwrites the stored frame
 * under a mutex and wakes waiters, readers copy it under the same mutex, and Close wakes waiters
 * when streaming stops. Reset has to come before a new stream so numbering restarts at 0 and the
 * closed flag is cleared.
 */
#include "video/CaptureFrameSlot.h"

#include <chrono>

void CaptureFrameSlot::Reset()
{
    std::lock_guard lock(m_mutex);
    // A default frame has Index -1, so Newest reports nothing until the first Put.
    m_frame = tCapturedFrame();
    m_next = 0;
    m_closed = false;
}

qint64 CaptureFrameSlot::Put(const QImage &image, double time)
{
    qint64 index;
    {
        std::lock_guard lock(m_mutex);
        index = m_next++;
        m_frame.Image = image;
        m_frame.Index = index;
        m_frame.Time = time;
    }
    // Waiters are notified after the lock is released, so a woken reader can take the mutex at
    // once.
    m_arrived.notify_all();
    return index;
}

void CaptureFrameSlot::Close()
{
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    m_arrived.notify_all();
}

bool CaptureFrameSlot::Newest(tCapturedFrame &frame) const
{
    std::lock_guard lock(m_mutex);
    if (m_frame.Index < 0)
        return false;
    frame = m_frame;
    return true;
}

bool CaptureFrameSlot::WaitNewer(qint64 afterIndex, int timeoutMs, tCapturedFrame &frame)
{
    std::unique_lock lock(m_mutex);
    const bool arrived = m_arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                            [&] { return m_closed || m_frame.Index > afterIndex; });
    // Returns false on timeout, or when closed with no newer frame. For example, with afterIndex
    // 5, newest 5 and the slot closed, it returns false; a frame newer than afterIndex is still
    // handed out after Close.
    if (!arrived || m_frame.Index <= afterIndex)
        return false;
    frame = m_frame;
    return true;
}
