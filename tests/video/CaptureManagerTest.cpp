// Capture manager over the test cameras: device choice by display name, the newest frame,
// the preview area, recording frames at their own times into an AVI that ffprobe reads,
// and the failures of starting, recording and finishing.
#include "video/UdxCaptureManager.h"

#include "FakeCaptureBackend.h"
#include "VideoTestSupport.h"
#include "common/TempFileTest.h"
#include "shell/QtPrinters.h"
#include "video/V4l2CaptureBackend.h"
#include "video/VideoFrameReader.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QSpinBox>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace
{

class CaptureManagerTest : public TempFileTest
{
protected:
    // Every manager in these tests opens the fake cameras, unless a test installs nullptr to reach
    // the system's cameras.
    void SetUp() override { tCaptureBackend::Install(m_backend); }
    void TearDown() override { tCaptureBackend::Install(nullptr); }

    FakeCaptureDevice *camera() { return m_backend->Opened.empty() ? nullptr : m_backend->Opened.back(); }

    // Pushes a frame and waits until the recording holds `written` frames.
    void pushRecorded(TdxCaptureManager &manager, double time, int written)
    {
        ASSERT_GE(camera()->Push(time), 0);
        ASSERT_TRUE(WaitFor([&] { return manager.RecordedFrames() == written; }))
            << "at " << time << " s: " << manager.RecordedFrames() << " frames";
    }

    // Decodes the picture index of every frame in the file, which shows which pushed frame filled
    // each place.
    std::vector<int> recordedIndexes(const QString &path)
    {
        VideoFrameReader reader;
        reader.Open(path);
        std::vector<int> indexes;
        for (uint32_t n = 0; n < reader.Info().dwLength; ++n)
            indexes.push_back(FrameIndexOf(reader.Frame(int(n))));
        return indexes;
    }

    std::shared_ptr<FakeCaptureBackend> m_backend =
        std::make_shared<FakeCaptureBackend>(QStringList{"Cam(Path:usb-1)", "Cam(Path:usb-2)"});
};

TEST_F(CaptureManagerTest, WithoutACameraNothingStreams)
{
    // With no cameras, the list given for enumeration stays as it was and building still succeeds.
    // GetFrame fails and leaves a null image, and StartCapture fails with an error text and
    // creates no file.
    m_backend->Names.clear();
    TdxCaptureManager manager(nullptr, QRect(), true);
    QStringList cameras{"Отсутствует"};
    manager.EnumVideoCaptureDevices(cameras);
    EXPECT_EQ(cameras, QStringList{"Отсутствует"});
    EXPECT_TRUE(manager.ConstructGraph(true, true));
    QImage frame(4, 4, QImage::Format_RGB888);
    EXPECT_FALSE(manager.GetFrame(frame));
    EXPECT_TRUE(frame.isNull());
    EXPECT_EQ(manager.getWidth(), 0);
    EXPECT_EQ(manager.getHeight(), 0);
    EXPECT_FALSE(manager.ShowPreviewWindow());
    manager.CaptureFileName = m_dir.filePath("none.avi");
    EXPECT_FALSE(manager.StartCapture());
    EXPECT_FALSE(manager.IsCapturing());
    EXPECT_FALSE(manager.ErrorText().isEmpty());
    EXPECT_FALSE(QFile::exists(manager.CaptureFileName));
}

TEST(V4l2CaptureBackend, NamesAndTheCamerasOfThisMachine)
{
    // The display name is the device name followed by "(Path:" and the bus path.
    EXPECT_EQ(V4l2CaptureBackend::DisplayName("USB Camera", "usb-0000:00:14.0-1"),
              "USB Camera(Path:usb-0000:00:14.0-1)");
    // The checks below need a machine without /dev/video nodes, so the test is skipped on one that
    // has them.
    if (!QDir("/dev").entryList({"video*"}, QDir::System).isEmpty())
        GTEST_SKIP() << "this machine has video nodes";
    V4l2CaptureBackend backend;
    EXPECT_TRUE(backend.EnumVideoCaptureDevices().isEmpty());
    QString error;
    // An empty name opens nothing and leaves the error text empty.
    EXPECT_EQ(backend.Open("", error), nullptr);
    EXPECT_TRUE(error.isEmpty());
    // The manager on the system's cameras runs without one.
    tCaptureBackend::Install(nullptr);
    TdxCaptureManager manager(nullptr, QRect(), false);
    EXPECT_TRUE(manager.ConstructGraph(true, true));
    EXPECT_EQ(manager.getWidth(), 0);
}

TEST_F(CaptureManagerTest, CamerasAreChosenByDisplayName)
{
    TdxCaptureManager manager(nullptr, QRect(), false);
    QStringList cameras;
    manager.EnumVideoCaptureDevices(cameras);
    EXPECT_EQ(cameras, (QStringList{"Cam(Path:usb-1)", "Cam(Path:usb-2)"}));
    struct Case {
        QString name;
        QString opened; // empty: none
    };
    // An empty name opens the first camera. Names are matched exactly, so the placeholder and the
    // bare "Cam" open none. Opened holds one device after each successful lookup and none
    // otherwise.
    for (const Case &c : {Case{"", "Cam(Path:usb-1)"}, Case{"Cam(Path:usb-2)", "Cam(Path:usb-2)"},
                          Case{"Отсутствует", ""}, Case{"Cam", ""}}) {
        SCOPED_TRACE(c.name.toStdString());
        manager.SetVideoCaptureDeviceName(c.name);
        ASSERT_TRUE(manager.ConstructGraph(true, false));
        EXPECT_EQ(manager.VideoCaptureDevice() ? manager.VideoCaptureDevice()->Name() : QString(), c.opened);
        EXPECT_EQ(m_backend->Opened.size(), c.opened.isEmpty() ? 0u : 1u);
    }
    // A new name counts only when the camera is looked up again.
    manager.SetVideoCaptureDeviceName("Cam(Path:usb-1)");
    ASSERT_TRUE(manager.ConstructGraph(true, false));
    manager.SetVideoCaptureDeviceName("Cam(Path:usb-2)");
    ASSERT_TRUE(manager.ConstructGraph(false, false));
    EXPECT_EQ(manager.VideoCaptureDevice()->Name(), "Cam(Path:usb-1)");
    ASSERT_TRUE(manager.ConstructGraph(true, false));
    EXPECT_EQ(manager.VideoCaptureDevice()->Name(), "Cam(Path:usb-2)");
}

TEST_F(CaptureManagerTest, NewestFrameAndPreview)
{
    QWidget owner;
    owner.resize(400, 300);
    TdxCaptureManager manager(&owner, QRect(10, 20, 160, 48), true);
    ASSERT_TRUE(manager.ConstructGraph(true, true));
    // The size is 0 until a frame arrives, and then it is taken from the frame.
    EXPECT_EQ(manager.getWidth(), 0); // no frame yet
    for (double t : {0.0, 0.1, 0.2})
        camera()->Push(t);
    QImage frame;
    ASSERT_TRUE(manager.GetFrame(frame));
    // After pushes at 0, 0.1 and 0.2 s, GetFrame returns the newest frame, index 2.
    EXPECT_EQ(FrameIndexOf(frame), 2);
    EXPECT_EQ(manager.getWidth(), 160);
    EXPECT_EQ(manager.getHeight(), 48);
    // The preview paints the newest frame over its area: frame 2 has its second block white.
    owner.show();
    QImage shown = owner.grab().toImage();
    EXPECT_EQ(shown.pixelColor(10 + 24, 20 + 8), QColor(Qt::white));
    EXPECT_EQ(shown.pixelColor(10 + 8, 20 + 8), QColor(Qt::black));
    ASSERT_TRUE(manager.SetVideoRect(QRect(100, 100, 80, 24)));
    shown = owner.grab().toImage();
    // The rect is now 80 x 24, half the frame size, so the sample points are halved: (24, 8)
    // becomes (12, 4).
    EXPECT_EQ(shown.pixelColor(100 + 12, 100 + 4), QColor(Qt::white));
    ASSERT_TRUE(manager.SetPreview(false));
    EXPECT_FALSE(manager.ShowPreviewWindow());
}

TEST_F(CaptureManagerTest, RecordingPlacesFramesAtTheirOwnTimes)
{
    QWidget owner;
    TdxCaptureManager manager(&owner, QRect(0, 0, 80, 24), true);
    // With the placeholder compressor, frames are stored as rawvideo, and the fake camera's
    // default rate gives 10 fps.
    manager.SetVideoCompressDeviceName("Отсутствует");
    ASSERT_TRUE(manager.ConstructGraph(true, true));
    // This frame, index 0, comes before StartCapture and so is never written.
    camera()->Push(0); // before the recording: not recorded
    const QString path = write("take.avi", "an older take");
    manager.CaptureFileName = path;
    ASSERT_TRUE(manager.StartCapture()) << manager.ErrorText().toStdString();
    EXPECT_TRUE(manager.IsCapturing());
    EXPECT_TRUE(manager.StartCapture()); // changes nothing
    // Frame 1 at 1.0 s fixes time zero. Later frames go to place round((t − 1.0) / 0.1).
    pushRecorded(manager, 1.0, 1);       // frame 1 opens the file's time
    pushRecorded(manager, 1.1, 2);
    // Moving the preview while recording keeps the recording going.
    ASSERT_TRUE(manager.SetVideoRect(QRect(5, 5, 80, 24)));
    pushRecorded(manager, 1.2, 3);
    // The frame at 1.4 s fills place 4, so place 3 repeats frame 3 and the count jumps from 3 to
    // 5.
    pushRecorded(manager, 1.4, 5); // the place at 1.3 s repeats frame 3
    // Frame 5 at 1.44 s also maps to place 4, which is already filled, so it is dropped. That
    // gives the file {1, 2, 3, 3, 4, 6}.
    camera()->Push(1.44);          // a second frame for the place at 1.4 s: passed over
    pushRecorded(manager, 1.5, 6);
    ASSERT_TRUE(manager.StopCapture()) << manager.ErrorText().toStdString();
    EXPECT_FALSE(manager.IsCapturing());
    EXPECT_TRUE(manager.StopCapture()); // changes nothing

    const auto probe = ProbeVideo(path);
    EXPECT_EQ(probe["codec_name"], "rawvideo");
    EXPECT_EQ(probe["width"], "160");
    EXPECT_EQ(probe["height"], "48");
    EXPECT_EQ(probe["r_frame_rate"], "10/1");
    EXPECT_EQ(probe["nb_read_frames"], "6");
    EXPECT_EQ(recordedIndexes(path), (std::vector<int>{1, 2, 3, 3, 4, 6}));
    // The camera streams on after the recording.
    camera()->Push(2.0);
    QImage frame;
    ASSERT_TRUE(manager.GetFrame(frame));
    EXPECT_EQ(FrameIndexOf(frame), 7);
}

TEST_F(CaptureManagerTest, RecordingWithACompressor)
{
    // A 1/25 interval gives 25 fps, so pushes 0.04 s apart fill consecutive places with no
    // repeats.
    m_backend->FrameInterval = {1, 25};
    TdxCaptureManager manager(nullptr, QRect(), false);
    QStringList compressors{"Отсутствует"};
    manager.EnumVideoCompressDevices(compressors);
    EXPECT_TRUE(compressors.contains("mjpeg"));
    manager.SetVideoCompressDeviceName("mjpeg");
    ASSERT_TRUE(manager.ConstructGraph(true, true));
    manager.CaptureFileName = m_dir.filePath("mjpeg.avi");
    ASSERT_TRUE(manager.StartCapture());
    for (int i = 0; i < 4; ++i)
        pushRecorded(manager, i * 0.04, i + 1);
    ASSERT_TRUE(manager.StopCapture()) << manager.ErrorText().toStdString();
    const auto probe = ProbeVideo(manager.CaptureFileName);
    EXPECT_EQ(probe["codec_name"], "mjpeg");
    EXPECT_EQ(probe["r_frame_rate"], "25/1");
    EXPECT_EQ(recordedIndexes(manager.CaptureFileName), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(CaptureManagerTest, ChangingTheCameraFinishesTheRecording)
{
    TdxCaptureManager manager(nullptr, QRect(), false);
    ASSERT_TRUE(manager.ConstructGraph(true, true));
    manager.CaptureFileName = m_dir.filePath("cut.avi");
    ASSERT_TRUE(manager.StartCapture());
    pushRecorded(manager, 0, 1);
    pushRecorded(manager, 0.1, 2);
    // Rebuilding with a new camera ends the recording. The file keeps the two frames already
    // written.
    manager.SetVideoCaptureDeviceName("Cam(Path:usb-2)");
    ASSERT_TRUE(manager.ConstructGraph(true, false));
    EXPECT_FALSE(manager.IsCapturing());
    EXPECT_EQ(ProbeVideo(manager.CaptureFileName)["nb_read_frames"], "2");
}

TEST_F(CaptureManagerTest, FailuresAreReported)
{
    // A camera that does not start.
    {
        // The start failure is reported through ErrorText, prefixed with the camera's display
        // name.
        m_backend->FailStart = true;
        TdxCaptureManager manager(nullptr, QRect(), false);
        EXPECT_FALSE(manager.ConstructGraph(true, true));
        EXPECT_EQ(manager.ErrorText(), "Cam(Path:usb-1): the camera does not start");
        m_backend->FailStart = false;
    }
    TdxCaptureManager manager(nullptr, QRect(), false);
    ASSERT_TRUE(manager.ConstructGraph(true, true));
    // A file that cannot be made: no recording, nothing replaced.
    manager.CaptureFileName = m_dir.filePath("missing/take.avi");
    EXPECT_FALSE(manager.StartCapture());
    EXPECT_FALSE(manager.IsCapturing());
    EXPECT_TRUE(manager.ErrorText().contains("missing/take.avi")) << manager.ErrorText().toStdString();

    // A write that fails stops the recording and says why; the old file stays.
    const QString path = write("full.avi", "the old take");
    manager.CaptureFileName = path;
    QString reported;
    QObject::connect(&manager, &TdxCaptureManager::captureFailed, [&](const QString &m) { reported = m; });
    ASSERT_TRUE(manager.StartCapture());
    {
        // The byte limit holds only for this scope. The loop ends as soon as capturing stops, and
        // each wait's result is ignored because both outcomes move on.
        FileSizeLimit limit(100 * 1024); // about four frames
        for (int i = 0; i < 40 && manager.IsCapturing(); ++i) {
            camera()->Push(i * 0.1);
            WaitFor([&] { return !manager.IsCapturing() || manager.RecordedFrames() == i + 1; });
        }
        ASSERT_TRUE(WaitFor([&] { return !reported.isEmpty(); }));
    }
    EXPECT_FALSE(manager.IsCapturing());
    EXPECT_EQ(manager.ErrorText(), reported);
    EXPECT_TRUE(reported.contains("File too large")) << reported.toStdString();
    // The failed take does not replace the earlier content at the path. StopCapture after the
    // failure still succeeds.
    EXPECT_EQ(read(path), "the old take");
    EXPECT_TRUE(manager.StopCapture());
}

} // namespace

namespace
{

// Runs `act` on the modal dialog that the next call opens, once it is shown.
void onNextDialog(std::function<void(QDialog &)> act)
{
    // A zero-delay timer runs only after the next call has entered the dialog's event loop. If no
    // modal dialog is up yet, the callback queues itself again, and it keeps retrying for as long
    // as none appears.
    QTimer::singleShot(0, [act] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            onNextDialog(act);
            return;
        }
        act(*dialog);
    });
}

// Returns the value of the control with this id, or -1 when the device has no such control.
int controlValue(tCaptureDevice &device, uint32_t id)
{
    for (const tCaptureControl &c : device.Controls())
        if (c.Id == id)
            return c.Value;
    return -1;
}

TEST_F(CaptureManagerTest, SettingsPages)
{
    TdxCaptureManager manager(nullptr, QRect(), false);
    QWidget owner;
    // Without a built graph there is no device, so the page cannot open.
    EXPECT_FALSE(manager.DisplayVideoCaptureDeviceProperty(&owner)); // no camera yet
    ASSERT_TRUE(manager.ConstructGraph(true, true));
    tCaptureDevice &device = *manager.VideoCaptureDevice();

    // The controls page: OK sets what was changed.
    onNextDialog([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), "Cam(Path:usb-1)");
        d.findChild<QSpinBox *>()->setValue(200);
        d.findChild<QCheckBox *>()->setChecked(false);
        d.findChild<QComboBox *>()->setCurrentText("60 Hz");
        d.accept();
    });
    EXPECT_TRUE(manager.DisplayVideoCaptureDeviceProperty(&owner));
    // After OK the three controls read 200, 0 for the unchecked box, and 2 for the "60 Hz" choice.
    EXPECT_EQ(controlValue(device, 1), 200);
    EXPECT_EQ(controlValue(device, 2), 0);
    EXPECT_EQ(controlValue(device, 3), 2);
    // Cancel sets nothing.
    onNextDialog([](QDialog &d) {
        d.findChild<QSpinBox *>()->setValue(10);
        d.reject();
    });
    // The dialog is rejected after changing the spin box, so the control keeps 200.
    EXPECT_TRUE(manager.DisplayVideoCaptureDeviceProperty(&owner));
    EXPECT_EQ(controlValue(device, 1), 200);

    // The format page: a new size streams on.
    onNextDialog([](QDialog &d) {
        auto *sizes = d.findChildren<QComboBox *>().at(0);
        EXPECT_EQ(sizes->currentText(), "160 x 48");
        sizes->setCurrentText("320 x 96");
        EXPECT_EQ(d.findChildren<QComboBox *>().at(1)->count(), 1);
        d.accept();
    });
    EXPECT_TRUE(manager.DisplayVideoCapturePinPropertyPage(&owner));
    // The new 320 x 96 size shows up in the width and height once the next frame arrives.
    camera()->Push(0);
    EXPECT_EQ(manager.getWidth(), 320);
    EXPECT_EQ(manager.getHeight(), 96);

    // Not while recording; compressors and audio have no pages.
    manager.CaptureFileName = m_dir.filePath("page.avi");
    ASSERT_TRUE(manager.StartCapture());
    // While recording, the format page is refused with an error text and the recording goes on.
    // The compressor and audio pages always return false here.
    EXPECT_FALSE(manager.DisplayVideoCapturePinPropertyPage(&owner));
    EXPECT_FALSE(manager.ErrorText().isEmpty());
    EXPECT_TRUE(manager.IsCapturing());
    EXPECT_FALSE(manager.DisplayVideoCompressDeviceProperty(&owner));
    EXPECT_FALSE(manager.DisplayAudioCaptureDeviceProperty(&owner));
}

} // namespace
