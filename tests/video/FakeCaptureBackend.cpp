/*
 * Implements in-memory test cameras that deliver frames only when the test calls Push.
 * FakeCaptureBackend::Open builds a FakeCaptureDevice, which adds itself to the backend's Opened
 * list when built and removes itself when destroyed. A device copies its starting size and
 * interval from the backend and offers a fixed list of modes and controls. Start resets the
 * CaptureFrameSlot and Stop closes it, so each stream's frames live in the slot between those
 * calls. SetMode stops the stream and restarts it if it was running.
 */
#include "FakeCaptureBackend.h"

#include "VideoTestSupport.h"

#include <algorithm>

// Size and interval are copied here, so later changes to the backend's FrameSize or FrameInterval
// affect only devices opened afterwards.
FakeCaptureDevice::FakeCaptureDevice(FakeCaptureBackend &backend, const QString &name)
    : m_backend(backend), m_name(name), m_size(backend.FrameSize), m_interval(backend.FrameInterval)
{
    // One control of each shape: a 0 to 255 slider, a boolean and a three-item menu, with Ids 1 to
    // 3 that SetControl looks up.
    tCaptureControl brightness;
    brightness.Id = 1;
    brightness.Name = "Brightness";
    brightness.Minimum = 0;
    brightness.Maximum = 255;
    brightness.Default = brightness.Value = 128;
    tCaptureControl automatic;
    automatic.Id = 2;
    automatic.Name = "White Balance, Auto";
    automatic.Type = tCaptureControl::Kind::Boolean;
    automatic.Maximum = 1;
    automatic.Default = automatic.Value = 1;
    tCaptureControl mains;
    mains.Id = 3;
    mains.Name = "Power Line Frequency";
    mains.Type = tCaptureControl::Kind::Menu;
    mains.Maximum = 2;
    mains.Default = mains.Value = 1;
    mains.Items = {{0, "Disabled"}, {1, "50 Hz"}, {2, "60 Hz"}};
    m_controls = {brightness, automatic, mains};
    // The device stays listed in Opened for its whole lifetime, so a test can reach devices that
    // the code under test opened.
    m_backend.Opened.push_back(this);
}

FakeCaptureDevice::~FakeCaptureDevice()
{
    auto &opened = m_backend.Opened;
    // Erase-remove drops every entry equal to this device; if it is not listed, nothing changes.
    opened.erase(std::remove(opened.begin(), opened.end(), this), opened.end());
}

qint64 FakeCaptureDevice::Push(double time)
{
    if (!m_streaming)
        return -1;
    tCapturedFrame newest;
    // Numbering continues from the slot's newest frame, for example newest 4 gives 5; with no
    // newest frame it starts at 0.
    const qint64 index = m_slot.Newest(newest) ? newest.Index + 1 : 0;
    // The picture carries the index at the current mode's size, and Put's result is the number
    // returned to the test.
    return m_slot.Put(IndexedFrame(int(index), m_size), time);
}

bool FakeCaptureDevice::Start(QString &error)
{
    // While FailStart is set, Start changes neither the slot nor the streaming flag.
    if (m_backend.FailStart) {
        error = m_name + ": the camera does not start";
        return false;
    }
    m_slot.Reset();
    m_streaming = true;
    return true;
}

void FakeCaptureDevice::Stop()
{
    // Streaming is cleared before the slot closes, so Push returns -1 instead of writing to a
    // closed slot.
    m_streaming = false;
    m_slot.Close();
}

QVector<tCaptureMode> FakeCaptureDevice::Modes()
{
    // The backend's default 160x48 at 1/10 is the first listed pair, and 320x96 offers only 1/10.
    return {{QSize(160, 48), {{1, 10}, {1, 25}}}, {QSize(320, 96), {{1, 10}}}};
}

bool FakeCaptureDevice::SetMode(QSize size, tFrameInterval interval, QString &error)
{
    for (const tCaptureMode &mode : Modes()) {
        // Size and interval must match one listed pair together; 320x96 at 1/25 falls through to
        // "no such mode".
        if (mode.Size == size && mode.Intervals.contains(interval)) {
            // The flag is read before Stop clears it, so only a device that was streaming is
            // restarted. If that restart fails, the new mode is kept and the device stays stopped.
            const bool streaming = m_streaming;
            Stop();
            m_size = size;
            m_interval = interval;
            return !streaming || Start(error);
        }
    }
    error = "no such mode";
    return false;
}

bool FakeCaptureDevice::SetControl(uint32_t id, int value, QString &error)
{
    for (tCaptureControl &c : m_controls) {
        if (c.Id == id) {
            // Both bounds are inclusive, so a value equal to Maximum is accepted.
            if (value < c.Minimum || value > c.Maximum) {
                error = c.Name + ": value out of range";
                return false;
            }
            c.Value = value;
            return true;
        }
    }
    error = "no such control";
    return false;
}

std::unique_ptr<tCaptureDevice> FakeCaptureBackend::Open(const QString &name, QString &error)
{
    // A nullptr result with an empty error means no name matched.
    error.clear();
    // An empty name opens the first listed camera. Otherwise the first exact match is opened. With
    // no names, the result is nullptr.
    for (const QString &n : Names)
        if (name.isEmpty() || n == name)
            return std::make_unique<FakeCaptureDevice>(*this, n);
    return nullptr;
}
