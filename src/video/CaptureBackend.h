#pragma once
// Where camera pictures come from. The program lists and opens the V4L2 cameras of the
// system (V4l2CaptureBackend); tests install a backend of their own, since test machines
// have no camera. An open device streams on a capture thread of its own and keeps only the
// newest frame, which anyone may copy at any time.
#include <QImage>
#include <QPair>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <memory>

// A frame as it arrived: a 24-bit RGB picture, its number counted from 0 at the start of
// streaming, and its time in seconds on the device's clock, from the same start.
struct tCapturedFrame {
    QImage Image;
    qint64 Index = -1;
    double Time = 0;
};

// The duration of one frame: Numerator / Denominator seconds.
struct tFrameInterval {
    int Numerator = 0;
    int Denominator = 0;
    bool IsValid() const { return Numerator > 0 && Denominator > 0; }
    bool operator==(const tFrameInterval &) const = default;
};

// A picture size a device offers, with the frame intervals it offers at that size.
struct tCaptureMode {
    QSize Size;
    QVector<tFrameInterval> Intervals;
};

// A setting of the device (brightness, contrast, ...), shown on its property page.
struct tCaptureControl {
    enum class Kind { Integer, Boolean, Menu, Button };
    uint32_t Id = 0;
    QString Name;
    Kind Type = Kind::Integer;
    int Minimum = 0;
    int Maximum = 0;
    int Step = 1;
    int Default = 0;
    int Value = 0;
    QVector<QPair<int, QString>> Items; // menu entries: value and text
};

class tCaptureDevice
{
public:
    virtual ~tCaptureDevice() = default;

    virtual QString Name() const = 0;
    // Starts streaming on the capture thread; false with `error` set when it cannot.
    virtual bool Start(QString &error) = 0;
    // Stops streaming; returns once the capture thread has ended.
    virtual void Stop() = 0;
    virtual bool IsStreaming() const = 0;

    // A copy of the newest frame; false, with `frame` untouched, before the first one.
    virtual bool NewestFrame(tCapturedFrame &frame) const = 0;
    // Waits at most `timeoutMs` for a frame newer than the frame numbered `afterIndex`;
    // false when none came, or streaming stopped.
    virtual bool WaitForFrame(qint64 afterIndex, int timeoutMs, tCapturedFrame &frame) = 0;

    // The frame size and interval the device streams with.
    virtual QSize Size() const = 0;
    virtual tFrameInterval Interval() const = 0;
    virtual QVector<tCaptureMode> Modes() = 0;
    // Chooses a size and an interval (restarting a running stream); false with `error`.
    virtual bool SetMode(QSize size, tFrameInterval interval, QString &error) = 0;

    virtual QVector<tCaptureControl> Controls() = 0;
    virtual bool SetControl(uint32_t id, int value, QString &error) = 0;
};

class tCaptureBackend
{
public:
    virtual ~tCaptureBackend() = default;

    // The display names of the cameras: equal cameras differ by their place on the bus.
    virtual QStringList EnumVideoCaptureDevices() = 0;
    // Opens the camera of that display name, or the first one for an empty name. Null when
    // no camera has that name (`error` empty) or it cannot be opened (`error` set).
    virtual std::unique_ptr<tCaptureDevice> Open(const QString &name, QString &error) = 0;

    // The backend in use: the V4L2 one unless a test installed another.
    static std::shared_ptr<tCaptureBackend> Current();
    static void Install(std::shared_ptr<tCaptureBackend> backend); // null: back to V4L2
};
