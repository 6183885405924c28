#pragma once
// One V4L2 camera opened through libv4l2: 24-bit RGB frames from memory-mapped buffers on
// a capture thread that waits for each frame at most 200 ms, so that a stop is never held
// up; the camera's controls; its sizes and frame intervals.
#include "video/CaptureBackend.h"
#include "video/CaptureFrameSlot.h"

#include <atomic>
#include <thread>
#include <vector>

class V4l2CaptureDevice : public tCaptureDevice
{
public:
    V4l2CaptureDevice(const QString &path, const QString &name);
    ~V4l2CaptureDevice() override;

    // Opens the node and asks for RGB24 frames of the current size; false with `error`.
    bool Open(QString &error);

    QString Name() const override { return m_name; }
    bool Start(QString &error) override;
    void Stop() override;
    bool IsStreaming() const override { return m_thread.joinable() && m_running; }
    bool NewestFrame(tCapturedFrame &frame) const override { return m_slot.Newest(frame); }
    bool WaitForFrame(qint64 afterIndex, int timeoutMs, tCapturedFrame &frame) override;
    QSize Size() const override { return QSize(m_width, m_height); }
    tFrameInterval Interval() const override { return m_interval; }
    QVector<tCaptureMode> Modes() override;
    bool SetMode(QSize size, tFrameInterval interval, QString &error) override;
    QVector<tCaptureControl> Controls() override;
    bool SetControl(uint32_t id, int value, QString &error) override;

private:
    struct Buffer {
        void *start = nullptr;
        size_t length = 0;
    };
    int xioctl(unsigned long request, void *argument) const;
    bool setFormat(QSize size, QString &error);
    void readInterval();
    bool mapBuffers(QString &error);
    void unmapBuffers();
    void captureLoop();
    QString systemError(const QString &what) const;

    QString m_path;
    QString m_name;
    int m_fd = -1;
    int m_width = 0;
    int m_height = 0;
    int m_bytesPerLine = 0;
    tFrameInterval m_interval;
    std::vector<Buffer> m_buffers;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    CaptureFrameSlot m_slot;
};
