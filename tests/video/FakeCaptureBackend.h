#pragma once
// A capture backend for tests: cameras that exist only in memory and deliver a frame when
// the test pushes one. Each frame carries its number in its picture (IndexedFrame) and the
// time the test gives it.
#include "video/CaptureBackend.h"
#include "video/CaptureFrameSlot.h"

#include <atomic>
#include <memory>
#include <vector>

class FakeCaptureBackend;

class FakeCaptureDevice : public tCaptureDevice
{
public:
    FakeCaptureDevice(FakeCaptureBackend &backend, const QString &name);
    ~FakeCaptureDevice() override;

    // Delivers the next frame at `time` seconds while streaming; its number, or -1.
    qint64 Push(double time);

    QString Name() const override { return m_name; }
    bool Start(QString &error) override;
    void Stop() override;
    bool IsStreaming() const override { return m_streaming; }
    bool NewestFrame(tCapturedFrame &frame) const override { return m_slot.Newest(frame); }
    bool WaitForFrame(qint64 afterIndex, int timeoutMs, tCapturedFrame &frame) override
    {
        return m_slot.WaitNewer(afterIndex, timeoutMs, frame);
    }
    QSize Size() const override { return m_size; }
    tFrameInterval Interval() const override { return m_interval; }
    QVector<tCaptureMode> Modes() override;
    bool SetMode(QSize size, tFrameInterval interval, QString &error) override;
    QVector<tCaptureControl> Controls() override { return m_controls; }
    bool SetControl(uint32_t id, int value, QString &error) override;

private:
    FakeCaptureBackend &m_backend;
    QString m_name;
    QSize m_size;
    tFrameInterval m_interval;
    QVector<tCaptureControl> m_controls;
    std::atomic<bool> m_streaming{false};
    CaptureFrameSlot m_slot;
};

class FakeCaptureBackend : public tCaptureBackend
{
public:
    explicit FakeCaptureBackend(QStringList names = {}) : Names(std::move(names)) {}

    QStringList EnumVideoCaptureDevices() override { return Names; }
    std::unique_ptr<tCaptureDevice> Open(const QString &name, QString &error) override;

    // The cameras, their picture size and frame interval when opened, and whether they refuse to start.
    QStringList Names;
    QSize FrameSize{160, 48};
    tFrameInterval FrameInterval{1, 10};
    bool FailStart = false;

    // The devices now open, oldest first.
    std::vector<FakeCaptureDevice *> Opened;
};
