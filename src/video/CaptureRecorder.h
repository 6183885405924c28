#pragma once
// Records a camera into an AVI writer on a thread of its own. Each frame goes into the
// file at the place its own time gives it, counted in frame durations from the first
// frame recorded: a frame whose place already holds one is passed over, and places that
// no frame reached repeat the frame before them, so that the video keeps the camera's time.
#include "video/AviWriter.h"
#include "video/CaptureBackend.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class CaptureRecorder
{
public:
    // Starts recording the frames that arrive from now on; a frame lasts `interval`.
    // `failed` is called on the recording thread once, when a frame cannot be written
    // (the recording then stops taking frames).
    CaptureRecorder(tCaptureDevice &device, std::unique_ptr<AviWriter> writer, tFrameInterval interval,
                    std::function<void(const QString &)> failed = {});
    ~CaptureRecorder(); // stops like Stop
    CaptureRecorder(const CaptureRecorder &) = delete;
    CaptureRecorder &operator=(const CaptureRecorder &) = delete;

    // Ends the thread and finishes the file. False, with `error` set, when the recording
    // failed: the file is then missing, or holds the frames before a frame that was refused.
    bool Stop(QString &error);

    // Frames written so far, repeated ones included.
    int FramesWritten() const { return m_written; }
    // The number of the last camera frame taken, -1 before the first.
    qint64 LastFrameIndex() const { return m_lastIndex; }

private:
    void run();

    tCaptureDevice &m_device;
    std::unique_ptr<AviWriter> m_writer;
    tFrameInterval m_interval;
    std::function<void(const QString &)> m_failed;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_written{0};
    std::atomic<qint64> m_lastIndex{-1};
    std::mutex m_failureMutex;
    QString m_failure;
    std::thread m_thread;
    bool m_stopped = false;
};
