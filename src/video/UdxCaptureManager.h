#pragma once
// The capture of one camera: lists the cameras and the compressors, streams the chosen
// camera (the newest frame can be copied at any time), shows its live picture in a child
// area of the owner window, records it into an AVI file and offers its settings.
//
// Each change is applied by a rebuild (ConstructGraph) that brings the capture to the
// chosen state: a new camera when asked to look it up again, the stream running, the
// preview shown or hidden, the recording started or finished. A rebuild leaves a running
// stream and recording alone unless the camera itself changes, so that moving the preview
// never cuts a recording. Every step is checked; a failure is kept in ErrorText.
#include "video/CaptureBackend.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <memory>

class CapturePreview;
class CaptureRecorder;

class TdxCaptureManager : public QObject
{
    Q_OBJECT
public:
    // `owner` receives the preview area (none when null) at `previewRect`, in its client
    // coordinates, while `preview` is on. Nothing streams until the first ConstructGraph.
    TdxCaptureManager(QWidget *owner, const QRect &previewRect, bool preview);
    ~TdxCaptureManager() override;

    // The file the next recording writes; set before StartCapture.
    QString CaptureFileName;

    bool ConstructGraph(bool resetVideo, bool resetAudio);
    // Hides the preview; with `resetVideo` also finishes a recording and closes the camera.
    // There is no audio: `resetAudio` changes nothing.
    void ResetGraph(bool resetVideo, bool resetAudio);

    void EnumVideoCaptureDevices(QStringList &list) const;
    void EnumVideoCompressDevices(QStringList &list) const;
    // No audio is captured here: these lists stay as they are.
    void EnumAudioCaptureDevices(QStringList &list) const;
    void EnumAudioCompressDevices(QStringList &list) const;

    // The names take effect at the next rebuild (a camera name only at one that looks the
    // camera up again). An empty camera name takes the first camera; a name no camera or
    // compressor has means none.
    void SetVideoCaptureDeviceName(const QString &name) { m_videoCaptureName = name; }
    void SetAudioCaptureDeviceName(const QString &name) { m_audioCaptureName = name; }
    void SetVideoCompressDeviceName(const QString &name) { m_videoCompressName = name; }
    void SetAudioCompressDeviceName(const QString &name) { m_audioCompressName = name; }
    QString VideoCompressDeviceName() const { return m_videoCompressName; }

    bool SetPreview(bool preview);
    bool SetVideoRect(const QRect &rect);
    // Shows the preview area; false when the preview is off or there is no camera.
    bool ShowPreviewWindow();

    // Recording into CaptureFileName; starting while recording and stopping while not
    // change nothing. False, with ErrorText, when the file cannot be made or finished.
    bool StartCapture();
    bool StopCapture();
    bool IsCapturing() const { return m_capture; }
    int RecordedFrames() const;

    // A copy of the newest camera frame; false with an empty picture when there is none.
    bool GetFrame(QImage &frame) const;
    // The size of the newest frame; 0 before the first one or without a camera.
    int getWidth() const;
    int getHeight() const;

    // The settings pages, modal over `owner`: the camera's controls, and its picture size
    // and frame rate (not while recording). False, with ErrorText when a setting was
    // refused, when there is no camera or it has no such settings. The compressors and the
    // audio devices have no pages here.
    bool DisplayVideoCaptureDeviceProperty(QWidget *owner);
    bool DisplayVideoCapturePinPropertyPage(QWidget *owner);
    bool DisplayVideoCompressDeviceProperty(QWidget *owner);
    bool DisplayAudioCaptureDeviceProperty(QWidget *owner);
    bool DisplayAudioCompressDeviceProperty(QWidget *owner);

    // The open camera; null without one.
    tCaptureDevice *VideoCaptureDevice() const { return m_device.get(); }
    QString ErrorText() const { return m_error; }

Q_SIGNALS:
    // A recording stopped by itself because a frame could not be written; the file is
    // finished as far as it goes.
    void captureFailed(const QString &message);

private:
    bool fail(const QString &message);
    bool startRecording();
    bool finishRecording();
    void recordingFailed(const QString &message);

    QPointer<QWidget> m_owner;
    QRect m_previewRect;
    bool m_preview;
    bool m_capture = false;
    QString m_videoCaptureName;
    QString m_audioCaptureName;
    QString m_videoCompressName;
    QString m_audioCompressName;
    std::unique_ptr<tCaptureDevice> m_device;
    std::unique_ptr<CaptureRecorder> m_recorder;
    QPointer<CapturePreview> m_previewArea;
    QString m_error;
};
