/*
 * Records camera frames into an AviWriter on a worker thread. The constructor notes the device's
 * newest frame index and then starts run(). run() waits for each new frame and turns its time into
 * a place in the file. It fills skipped places with the previous picture and writes through the
 * writer. A write failure is stored under m_failureMutex and passed to the callback. Stop() raises
 * the stop flag, joins the thread, closes the writer, and reports the stored failure before any
 * close error; the destructor calls it too, so the thread is always joined.
 */
#include "video/CaptureRecorder.h"

#include <cmath>

namespace
{
constexpr int kWaitMs = 100; // how long the thread waits for a frame before it looks at the stop flag
} // namespace

CaptureRecorder::CaptureRecorder(tCaptureDevice &device, std::unique_ptr<AviWriter> writer,
                                 tFrameInterval interval, std::function<void(const QString &)> failed)
    : m_device(device), m_writer(std::move(writer)), m_interval(interval), m_failed(std::move(failed))
{
    tCapturedFrame newest;
    if (m_device.NewestFrame(newest))
        m_lastIndex = newest.Index; // frames from before the start are not recorded
    // The thread starts last, after every member that run() reads has been set.
    m_thread = std::thread([this] { run(); });
}

CaptureRecorder::~CaptureRecorder()
{
    QString error;
    Stop(error);
}

void CaptureRecorder::run()
{
    // Seconds per frame: an interval of 1/25 gives 0.04.
    const double period = double(m_interval.Numerator) / m_interval.Denominator;
    double start = 0;
    qint64 next = 0; // the place of the next frame in the file
    QImage previous;
    tCapturedFrame frame;
    while (!m_stop) {
        // On false the loop goes back and rechecks m_stop, so a stop is seen within about kWaitMs.
        if (!m_device.WaitForFrame(m_lastIndex, kWaitMs, frame))
            continue;
        m_lastIndex = frame.Index;
        // The first frame taken sets the time origin; it lands at place 0 with nothing repeated
        // before it.
        if (previous.isNull())
            start = frame.Time;
        // With start 10.00 s, period 0.04 and a frame at 10.13 s, the place is llround(3.25) = 3;
        // with next at 1, places 1 and 2 get the previous picture, then this frame, and next
        // becomes 4.
        const qint64 place = std::llround((frame.Time - start) / period);
        // This place already holds a frame, so the frame is skipped, though its index still counts
        // as taken.
        if (place < next)
            continue;
        AviResult result = AviResult::Ok;
        for (; next < place && result == AviResult::Ok; ++next)
            result = m_writer->AddFrame(previous);
        if (result == AviResult::Ok)
            result = m_writer->AddFrame(frame.Image);
        // The thread ends here without setting m_stop; Stop() still joins it and reports
        // m_failure.
        if (result != AviResult::Ok) {
            {
                std::lock_guard lock(m_failureMutex);
                m_failure = m_writer->ErrorText();
            }
            if (m_failed)
                m_failed(m_writer->ErrorText());
            return;
        }
        // The count comes from the writer, so repeated frames are included.
        m_written = m_writer->FrameCount();
        previous = frame.Image;
        next = place + 1;
    }
}

bool CaptureRecorder::Stop(QString &error)
{
    // A second call, such as the destructor after an explicit Stop, returns true without joining
    // or closing again.
    if (m_stopped)
        return true;
    m_stopped = true;
    m_stop = true;
    m_thread.join();
    const AviResult result = m_writer->Close();
    std::lock_guard lock(m_failureMutex);
    // A failed write outranks the result of Close.
    if (!m_failure.isEmpty()) {
        error = m_failure;
        return false;
    }
    if (result != AviResult::Ok) {
        error = m_writer->ErrorText();
        return false;
    }
    return true;
}
