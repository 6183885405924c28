/*
 * Runs one camera through tCaptureBackend. ConstructGraph brings the open device, its stream, the
 * preview area and the recorder in line with the wanted state (m_preview, m_capture and the
 * names). The setters and Start/StopCapture set a flag and then call it. A CaptureRecorder writes
 * the device's frames through an AviWriter; its failures come from another thread and are queued
 * onto this object. fail stores the message and always returns false.
 */
#include "video/UdxCaptureManager.h"

#include "video/AviWriter.h"
#include "video/CaptureControlsDialog.h"
#include "video/CaptureFormatDialog.h"
#include "video/CapturePreview.h"
#include "video/CaptureRecorder.h"

namespace
{
// Used when the device reports no valid frame interval.
constexpr tFrameInterval kDefaultInterval{1, 30};
} // namespace

TdxCaptureManager::TdxCaptureManager(QWidget *owner, const QRect &previewRect, bool preview)
    : m_owner(owner), m_previewRect(previewRect), m_preview(preview)
{
}

TdxCaptureManager::~TdxCaptureManager()
{
    // resetVideo finishes a running recording before the device it reads from is destroyed.
    ResetGraph(true, true);
    // m_previewArea is a QPointer, so if the owner already deleted the area it is null here and
    // the delete does nothing.
    delete m_previewArea;
}

bool TdxCaptureManager::fail(const QString &message)
{
    m_error = message;
    return false;
}

void TdxCaptureManager::ResetGraph(bool resetVideo, bool)
{
    if (m_previewArea)
        m_previewArea->hide();
    if (!resetVideo)
        return;
    // The recording is finished before the device stops, and the preview drops the device before
    // it is reset, so neither one uses a closed device.
    finishRecording();
    if (m_previewArea)
        m_previewArea->SetDevice(nullptr);
    if (m_device)
        m_device->Stop();
    m_device.reset();
}

bool TdxCaptureManager::ConstructGraph(bool resetVideo, bool resetAudio)
{
    m_error.clear();
    ResetGraph(resetVideo, resetAudio);
    // finishRecording sets m_error through fail when the file could not be completed.
    if (!m_error.isEmpty()) // a recording that could not be finished
        return false;
    if (!m_device) {
        QString error;
        m_device = tCaptureBackend::Current()->Open(m_videoCaptureName, error);
        // If Open gives no device and no error, m_device stays null without a failure; the stream
        // and preview steps then skip it, and a wanted recording fails in startRecording.
        if (!m_device && !error.isEmpty())
            return fail(error);
    }
    if (m_device && !m_device->IsStreaming()) {
        QString error;
        if (!m_device->Start(error))
            return fail(error);
    }
    if (m_preview)
        ShowPreviewWindow();
    // The recorder is compared with the wanted flag, so a rebuild that needs neither change leaves
    // a running recording alone.
    if (m_capture && !m_recorder)
        return startRecording();
    if (!m_capture && m_recorder)
        return finishRecording();
    return true;
}

void TdxCaptureManager::EnumVideoCaptureDevices(QStringList &list) const
{
    list << tCaptureBackend::Current()->EnumVideoCaptureDevices();
}

void TdxCaptureManager::EnumVideoCompressDevices(QStringList &list) const
{
    list << AviWriter::Compressors();
}

void TdxCaptureManager::EnumAudioCaptureDevices(QStringList &) const {}

void TdxCaptureManager::EnumAudioCompressDevices(QStringList &) const {}

bool TdxCaptureManager::SetPreview(bool preview)
{
    m_preview = preview;
    return ConstructGraph(false, false);
}

bool TdxCaptureManager::SetVideoRect(const QRect &rect)
{
    m_previewRect = rect;
    return ConstructGraph(false, false);
}

bool TdxCaptureManager::ShowPreviewWindow()
{
    if (!m_preview || !m_device)
        return false;
    // With no owner there is nowhere to put the area, so the preview counts as shown.
    if (!m_owner)
        return true;
    // The area is made once and reused; SetDevice runs each time because the device may have been
    // reopened since.
    if (!m_previewArea)
        m_previewArea = new CapturePreview(m_owner, m_device.get());
    m_previewArea->SetDevice(m_device.get());
    m_previewArea->setGeometry(m_previewRect);
    m_previewArea->show();
    return true;
}

bool TdxCaptureManager::StartCapture()
{
    if (m_capture)
        return true;
    m_capture = true;
    const bool ok = ConstructGraph(false, false);
    // If the rebuild failed before the recorder was made, m_capture goes back to false, so
    // IsCapturing stays accurate and a later StartCapture tries again.
    if (!m_recorder)
        m_capture = false;
    return ok;
}

bool TdxCaptureManager::StopCapture()
{
    if (!m_capture)
        return true;
    m_capture = false;
    return ConstructGraph(false, false);
}

bool TdxCaptureManager::startRecording()
{
    if (!m_device) {
        m_capture = false;
        return fail(QStringLiteral("Нет камеры для записи."));
    }
    const tFrameInterval interval = m_device->Interval().IsValid() ? m_device->Interval() : kDefaultInterval;
    QString error;
    auto writer = AviWriter::Open(CaptureFileName, interval.Numerator, interval.Denominator, &error,
                                  m_videoCompressName);
    if (!writer) {
        m_capture = false;
        return fail(error);
    }
    // The recording thread reports a failure through the event loop of this object.
    m_recorder =
        std::make_unique<CaptureRecorder>(*m_device, std::move(writer), interval, [this](const QString &m) {
            // The call is queued onto this object's thread. recordingFailed checks m_recorder
            // again because the recording may have been finished before the call runs.
            QMetaObject::invokeMethod(
                this, [this, m] { recordingFailed(m); }, Qt::QueuedConnection);
        });
    return true;
}

bool TdxCaptureManager::finishRecording()
{
    m_capture = false;
    if (!m_recorder)
        return true;
    QString error;
    // The recorder is dropped even when Stop fails, so the next start makes a new one.
    const bool ok = m_recorder->Stop(error);
    m_recorder.reset();
    // When Stop succeeds this returns true; otherwise fail records the error and returns false.
    return ok || fail(error);
}

void TdxCaptureManager::recordingFailed(const QString &message)
{
    if (!m_recorder)
        return;
    finishRecording();
    // This is set after finishRecording, so the recorder's message replaces any error from
    // finishing the file.
    m_error = message;
    Q_EMIT captureFailed(message);
}

int TdxCaptureManager::RecordedFrames() const
{
    return m_recorder ? m_recorder->FramesWritten() : 0;
}

bool TdxCaptureManager::GetFrame(QImage &frame) const
{
    // The frame is emptied first, so a false return always leaves an empty picture.
    frame = QImage();
    tCapturedFrame newest;
    if (!m_device || !m_device->NewestFrame(newest))
        return false;
    frame = newest.Image;
    return true;
}

int TdxCaptureManager::getWidth() const
{
    QImage frame;
    // Each call copies the newest frame, so width and height can come from two different frames.
    return GetFrame(frame) ? frame.width() : 0;
}

int TdxCaptureManager::getHeight() const
{
    QImage frame;
    return GetFrame(frame) ? frame.height() : 0;
}

bool TdxCaptureManager::DisplayVideoCaptureDeviceProperty(QWidget *owner)
{
    m_error.clear();
    if (!m_device || m_device->Controls().isEmpty())
        return false;
    CaptureControlsDialog dialog(*m_device, owner);
    QString error;
    // A cancelled dialog counts as success; only a refused Apply is a failure.
    if (dialog.exec() == QDialog::Accepted && !dialog.Apply(error))
        return fail(error);
    return true;
}

bool TdxCaptureManager::DisplayVideoCapturePinPropertyPage(QWidget *owner)
{
    m_error.clear();
    if (!m_device)
        return false;
    if (m_capture) // frames of another size would end the recording
        return fail(QStringLiteral("Параметры видеопотока нельзя менять во время записи."));
    CaptureFormatDialog dialog(*m_device, owner);
    QString error;
    // A cancelled dialog counts as success. The rebuild below runs either way, and a refused Apply
    // takes precedence over the rebuild's result.
    const bool ok = dialog.exec() != QDialog::Accepted || dialog.Apply(error);
    // The stream runs on with whatever format the camera now has.
    const bool rebuilt = ConstructGraph(false, false);
    return ok ? rebuilt : fail(error);
}

bool TdxCaptureManager::DisplayVideoCompressDeviceProperty(QWidget *)
{
    // False without changing ErrorText; there is no page for compressors.
    return false;
}

bool TdxCaptureManager::DisplayAudioCaptureDeviceProperty(QWidget *)
{
    return false;
}

bool TdxCaptureManager::DisplayAudioCompressDeviceProperty(QWidget *)
{
    return false;
}
