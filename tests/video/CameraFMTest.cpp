// Camera window over the test cameras: camera list and choice, recording into a file that
// then opens for measurement, saving a frame, its scenario section, stepping a video with
// the frame time sent to the other windows, marks stamped with frame and time, export,
// transfer to the processing table by table mode, closing a file, and screenshots.
#include "video/CameraFM.h"

#include "FakeCaptureBackend.h"
#include "VideoTestSupport.h"
#include "common/TempFileTest.h"
#include "measure/MarkerNotice.h"
#include "platform/IniFile.h"
#include "platform/NumberFormat.h"
#include "platform/TextCodec.h"
#include "platform/plot/LineMarker.h"
#include "platform/widgets/MessageBox.h"
#include "shell/QtPrinters.h"
#include "video/AviWriter.h"
#include "video/MarkPicture.h"
#include "video/UdxCaptureManager.h"
#include "video/VideoFileDialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace
{

// Stands in for message boxes: the hook installed in SetUp sends each question here, its text is
// kept in order, and the preset answer is returned. The members are static because the hook is a
// plain function pointer with no object to carry state.
struct Questions {
    static inline std::vector<QString> texts;
    static inline QMessageBox::StandardButton answer = QMessageBox::Yes;
    // Only the text is kept. The title, icon and offered buttons are ignored, so every question
    // gets the same answer whatever buttons it shows.
    static QMessageBox::StandardButton record(const QString &text, const QString &, QMessageBox::Icon,
                                              QMessageBox::StandardButtons)
    {
        texts.push_back(text);
        return answer;
    }
};

// Keeps the times that WM_APP+103 notices carry.
class MarkerNotices : public QObject
{
public:
    // Registers itself as the receiver of application messages for its whole lifetime. The
    // destructor clears the registration, so no message can reach an object that is already gone.
    MarkerNotices() { SetAppMessageReceiver(this); }
    ~MarkerNotices() override { SetAppMessageReceiver(nullptr); }
    bool event(QEvent *event) override
    {
        // Events that are not application messages go to the base class. Every application message
        // is consumed, whether it is kept or not.
        if (event->type() != AppMessageEvent::eventType())
            return QObject::event(event);
        const auto &message = static_cast<const AppMessageEvent &>(*event);
        // A time is kept only for a marker-moved notice whose wParam is -1 and which carries a
        // LineMarker. Either failed cast drops the message without recording anything.
        if (message.message() == AppMsg::MarkerMoved && message.wParam() == -1)
            if (auto *notice = dynamic_cast<const MarkerMovedEvent *>(&message))
                if (auto *marker = qobject_cast<LineMarker *>(notice->Marker()))
                    times.push_back(marker->Position());
        return true;
    }
    std::vector<double> times;
};

// A processing table that records what the camera asks of it.
class RecordingTarget : public tCameraProcessTarget
{
public:
    // A test sets fields, empty and mode before triggering the transfer. These four overrides only
    // report those members back, so each case can steer how the camera window decides.
    QStringList FieldNames() const override { return fields; }
    QString DisplayLabel(const QString &field) const override { return field; }
    int Mode() const override { return mode; }
    bool IsFieldEmpty(const QString &field) const override { return empty.contains(field); }
    // Logs one line per call as prefix, row count, append flag as 0 or 1, and the comma-joined
    // columns. For example, two rows appended give "store _Camera_Point_ 2 rows 1 N,Frame,...".
    void StoreCameraValues(const QVector<tCameraRow> &rows, const QString &prefix, bool append,
                           const QStringList &columns) override
    {
        calls << QStringLiteral("store %1 %2 rows %3 %4")
                     .arg(prefix)
                     .arg(rows.size())
                     .arg(int(append))
                     .arg(columns.join(','));
        // Only the rows of the latest call are kept.
        stored = rows;
    }
    void NextRecord() override { calls << "next"; }
    void ClearTable() override { calls << "clear"; }
    void BeginBulkStore() override { calls << "begin"; }
    void EndBulkStore() override { calls << "end"; }

    QStringList fields;
    QStringList empty;
    int mode = 0;
    QStringList calls;
    QVector<tCameraRow> stored;
};

class CameraTest : public TempFileTest
{
protected:
    void SetUp() override
    {
        tCaptureBackend::Install(m_backend);
        SetMessageBoxHook(&Questions::record);
        Questions::texts.clear();
        Questions::answer = QMessageBox::Yes;
        // The hook records the object name of each file dialog and selects m_filter when one is
        // set. It returns m_answer as the chosen path without showing the dialog.
        SetFileDialogHook([this](QFileDialog &dialog) {
            m_dialogs << dialog.objectName();
            if (!m_filter.isEmpty())
                dialog.selectNameFilter(m_filter);
            return m_answer;
        });
    }
    // Destroys the window before removing the file dialog hook, the message box hook and the
    // backend, so anything the window does while closing still reaches the test doubles.
    void TearDown() override
    {
        m_window.reset();
        SetFileDialogHook({});
        SetMessageBoxHook(nullptr);
        tCaptureBackend::Install(nullptr);
    }
    // Events are processed once after showing, so the window's startup work is done before a test
    // checks anything.
    void create()
    {
        m_window = std::make_unique<TfmCamera>();
        m_window->resize(900, 600);
        m_window->show();
        QApplication::processEvents();
    }
    // Returns the device the fake backend opened last, or nullptr when none is open. Callers that
    // write camera()-> rely on a camera having been chosen.
    FakeCaptureDevice *camera() { return m_backend->Opened.empty() ? nullptr : m_backend->Opened.back(); }
    // A video of IndexedFrame pictures made by our writer.
    QString video(const QString &name, int frames, int periodMs)
    {
        const QString path = m_dir.filePath(name);
        auto writer = AviWriter::Open(path, periodMs);
        for (int i = 0; i < frames; ++i)
            writer->AddFrame(IndexedFrame(i, QSize(320, 160)));
        writer->Close();
        return path;
    }
    int shownFrame() { return FrameIndexOf(m_window->Image1->Picture()); }
    // Waits rather than checks once, because the picture is shown asynchronously after a seek or a
    // step.
    bool waitShown(int frame)
    {
        return WaitFor([&] { return shownFrame() == frame; });
    }
    void click(int x, int y)
    {
        QWidget *box = m_window->Image1->Box();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // Sends a left press and then a release at the same box coordinates. The press lists
            // the left button as held, while the release lists no held buttons.
            QMouseEvent event(type, QPointF(x, y), box->mapToGlobal(QPointF(x, y)), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(box, &event);
        }
    }

    // Two cameras with different paths, so the tests can check that a choice opens exactly the
    // named one.
    std::shared_ptr<FakeCaptureBackend> m_backend =
        std::make_shared<FakeCaptureBackend>(QStringList{"Cam(Path:usb-1)", "Cam(Path:usb-2)"});
    std::unique_ptr<TfmCamera> m_window;
    QString m_answer;
    QString m_filter;
    QStringList m_dialogs;
    // Kept for the whole test. The expected numbers, such as 1.4142 and 00:02.500, are written
    // with a dot.
    DotDecimalSeparator m_dot;
};

TEST_F(CameraTest, WithoutACameraOnlyTheFileSideWorks)
{
    // With no camera names the combo holds only the placeholder entry. Every action that needs a
    // camera stays disabled, while opening a file still works.
    m_backend->Names.clear();
    create();
    EXPECT_EQ(m_window->windowTitle(), "Устройство видеозахвата");
    EXPECT_EQ(m_window->Tag, -1);
    EXPECT_EQ(m_window->cbCamera->count(), 1);
    EXPECT_EQ(m_window->cbCamera->currentText(), "Отсутствует");
    for (QAction *a : {m_window->acViewRecord, m_window->acViewSave, m_window->acViewSetup,
                       m_window->acViewSource, m_window->acViewCompress})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(m_window->acFileOpen->isEnabled());
    EXPECT_FALSE(m_window->acFileClose->isEnabled());
}

TEST_F(CameraTest, EqualCamerasAreListedApartAndChosenExactly)
{
    create();
    // The count is 3: the placeholder at index 0 plus the two cameras. Choosing index 0 closes the
    // device and disables recording.
    EXPECT_EQ(m_window->cbCamera->count(), 3);
    EXPECT_EQ(m_window->cbCamera->currentText(), "Cam(Path:usb-1)");
    EXPECT_EQ(m_window->CaptureManager()->VideoCaptureDevice()->Name(), "Cam(Path:usb-1)");
    EXPECT_TRUE(m_window->acViewRecord->isEnabled());
    m_window->cbCamera->setCurrentIndex(2);
    EXPECT_EQ(m_window->CaptureManager()->VideoCaptureDevice()->Name(), "Cam(Path:usb-2)");
    m_window->cbCamera->setCurrentIndex(0);
    EXPECT_EQ(m_window->CaptureManager()->VideoCaptureDevice(), nullptr);
    EXPECT_FALSE(m_window->acViewRecord->isEnabled());
}

TEST_F(CameraTest, ARecordingOpensOnTheFilePage)
{
    create();
    // The chosen path already holds other content, so the recording must replace an existing file.
    m_answer = write("take.avi", "an older take");
    m_window->acViewRecord->trigger();
    ASSERT_TRUE(m_window->acViewRecord->isChecked());
    EXPECT_EQ(m_dialogs, QStringList{"sdAVI"});
    EXPECT_FALSE(m_window->cbCamera->isEnabled());
    EXPECT_FALSE(m_window->acViewSave->isEnabled());
    // Each frame is waited for until the recorded count includes it, so five pushes give exactly
    // five frames.
    for (int i = 0; i < 5; ++i) {
        camera()->Push(i * 0.1);
        ASSERT_TRUE(WaitFor([&] { return m_window->CaptureManager()->RecordedFrames() == i + 1; }));
    }
    m_window->acViewRecord->trigger();
    EXPECT_FALSE(m_window->acViewRecord->isChecked());
    EXPECT_TRUE(m_window->cbCamera->isEnabled());
    EXPECT_TRUE(Questions::texts.empty()); // nothing was shown before: no question about the axes
    EXPECT_EQ(m_window->pcMain->currentWidget(), m_window->tsFile);
    EXPECT_EQ(m_window->FileName(), m_answer);
    EXPECT_EQ(m_window->MediaPlayer()->Length(), 5);
    EXPECT_EQ(ProbeVideo(m_answer)["nb_read_frames"], "5");
    EXPECT_EQ(m_window->Editor().Marks().size(), 1u); // default axes
    // A second recording asks about the axes before the new file opens.
    m_window->acViewRecord->trigger();
    camera()->Push(1);
    ASSERT_TRUE(WaitFor([&] { return m_window->CaptureManager()->RecordedFrames() == 1; }));
    m_window->acViewRecord->trigger();
    EXPECT_EQ(Questions::texts,
              std::vector<QString>{"Сохранить положение осей коррдинат и масштабный отрезок?"});
    EXPECT_EQ(m_window->MediaPlayer()->Length(), 1);
}

TEST_F(CameraTest, SavedFrameReadsBackAndOpensAsAPicture)
{
    create();
    // Two frames are pushed, and the saved picture must equal frame 1, the newest one. It opens as
    // a still picture, so the media player stays closed.
    camera()->Push(0);
    camera()->Push(0.1);
    m_answer = m_dir.filePath("frame.bmp");
    m_window->acViewSave->trigger();
    QImage saved;
    ASSERT_TRUE(saved.load(m_answer));
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB888), IndexedFrame(1));
    EXPECT_EQ(m_window->pcMain->currentWidget(), m_window->tsFile);
    EXPECT_EQ(shownFrame(), 1);
    EXPECT_TRUE(m_window->acFileClose->isEnabled());
    EXPECT_FALSE(m_window->MediaPlayer()->IsOpen());
}

TEST_F(CameraTest, ScenarioSection)
{
    create();
    const QString path = m_dir.filePath("work.scn");
    IniFile ini(path);
    m_window->SaveExperiment(ini, "Sensor2");
    EXPECT_EQ(ini.readInteger("Sensor2", "ID", 0), 7);
    EXPECT_EQ(ini.readString("Sensor2", "Name"), "CAMERA");
    EXPECT_EQ(ini.readInteger("Sensor2", "Freq", 0), 20000);
}

TEST_F(CameraTest, SteppingSendsTheFrameTime)
{
    MarkerNotices notices;
    create();
    // 25 frames at 100 ms is 10 fps, so one step of 10 frames equals one second.
    m_window->OpenVideoFile(video("steps.avi", 25, 100)); // 10 fps: a step of 10 frames
    EXPECT_EQ(m_window->Step(), 10);
    EXPECT_EQ(m_window->pcMain->tabText(1), CompactPath(m_dir.filePath("steps.avi"), 25));
    ASSERT_TRUE(waitShown(0));
    // Notices sent while opening are cleared, so only the step's own notice is checked: frame 10
    // at 0.1 s per frame is 1.0 s.
    notices.times.clear();
    m_window->acVideoStep->trigger();
    ASSERT_TRUE(waitShown(10));
    ASSERT_TRUE(WaitFor([&] { return !notices.times.empty(); }));
    EXPECT_DOUBLE_EQ(notices.times.back(), 1.0);
    m_window->acVideoStep->trigger();
    ASSERT_TRUE(waitShown(20));
    // From frame 20 a step would reach 30, which is past the length of 25, so the position becomes
    // 25. That leaves no further step.
    m_window->acVideoStep->trigger(); // closer to the end than a step: lands on the length
    ASSERT_TRUE(WaitFor([&] { return m_window->MediaPlayer()->Position() == 25; }));
    EXPECT_TRUE(waitShown(24)); // the last frame stands for the length
    EXPECT_FALSE(m_window->acVideoStep->isEnabled());
    m_window->UpdateActions();
    // Both the time and the frame panels show the end: 25 frames × 0.1 s = 2.500 s.
    EXPECT_EQ(m_window->stbPanels[1]->text(), "00:02.500 / 00:02.500");
    EXPECT_EQ(m_window->stbPanels[2]->text(), "25 / 25");
    // Steps back from 25 go to 15, then 5, then 0 (5 − 10 is clamped). Then back is disabled.
    m_window->acVideoBack->trigger();
    ASSERT_TRUE(waitShown(15));
    m_window->acVideoBack->trigger();
    ASSERT_TRUE(waitShown(5));
    m_window->acVideoBack->trigger(); // lands on 0
    ASSERT_TRUE(waitShown(0));
    EXPECT_FALSE(m_window->acVideoBack->isEnabled());
    // Another window's marker moves this video to the frame of its time.
    m_window->SyncLineMarker(1.25);
    ASSERT_TRUE(waitShown(12));
}

TEST_F(CameraTest, MarksCarryTheirFrameAndTimeAndExport)
{
    create();
    m_window->OpenVideoFile(video("marks.avi", 25, 100));
    m_window->acVideoStep->trigger();
    ASSERT_TRUE(waitShown(10));
    const QRect box = m_window->Image1->PictureRect();
    // Default axes: origin 50 px from the left and from the bottom.
    EXPECT_EQ(m_window->Editor().Axes()->Origin.Y, box.height() - 50);
    m_window->acFiguresPoint->trigger();
    // The click is 20 px right of and 20 px above the default origin. The row shows X = Y = 1.0,
    // radius √2 ≈ 1.4142 and 45°, so 20 px is one unit. The frame is 10 and the time is 1.000 s.
    click(70, box.height() - 70);
    // The point tool is not pinned, so after one point the window goes back to the move tool.
    EXPECT_TRUE(m_window->acActionsMove->isChecked()); // not pinned
    ASSERT_EQ(m_window->lvPoints->topLevelItemCount(), 1);
    QStringList cells;
    for (int c = 0; c < m_window->lvPoints->columnCount(); ++c)
        cells << m_window->lvPoints->topLevelItem(0)->text(c);
    EXPECT_EQ(cells, (QStringList{"1", "10", "01.000", "1.0", "1.0", "1.4142", "45.0"}));

    const QString path = m_dir.filePath("points.txt");
    m_answer = path;
    m_window->acActionsExport->trigger();
    // The export is written in CP1251. Each cell, including the last, ends with a tab, and each
    // line ends with CR LF.
    EXPECT_EQ(FromCp1251(read(path)), "№\tКадр\tВремя, с\tX\tY\tРадиус\tУгол\t\r\n"
                                      "1\t10\t01.000\t1.0\t1.0\t1.4142\t45.0\t\r\n");
    // An empty list says there is nothing to export and asks for no file.
    m_window->pcFile->setCurrentWidget(m_window->lvLines);
    m_dialogs.clear();
    m_window->acActionsExport->trigger();
    EXPECT_TRUE(m_dialogs.isEmpty());
    EXPECT_EQ(Questions::texts.back(), "Нет данных для экспорта.");
}

TEST_F(CameraTest, TransferToTheProcessingTableByTableMode)
{
    create();
    m_window->OpenVideoFile(video("send.avi", 5, 100));
    // Pinning keeps the point tool, so the two clicks make two points.
    m_window->acActionsPin->trigger();
    m_window->acFiguresPoint->trigger();
    click(60, 60);
    click(70, 70);
    RecordingTarget target;
    target.fields = {"Time", "_Camera_Point_X", "_Camera_Point_Y"};
    m_window->ShowProcessing = [&target] { return &target; };
    const QString store = "store _Camera_Point_ 2 rows %1 N,Frame,Time,X,Y,Radius,Angle";
    struct Case {
        int mode;
        QStringList empty;
        QStringList calls;
    };
    // The table modes give these results. Mode 0 stores into the current record and then moves to
    // the next one. Mode 1 appends, unless a target column is empty, in which case it stores. Mode
    // 2 clears and then appends. Mode 3 appends and then moves on. Modes 2 and 3 are wrapped in a
    // bulk store, and mode 4 does nothing.
    const std::vector<Case> cases = {
        {0, {}, {store.arg(0), "next"}},
        {1, {}, {store.arg(1)}},
        {1, {"_Camera_Point_Y"}, {store.arg(0)}},
        {2, {}, {"begin", "clear", store.arg(1), "end"}},
        {3, {}, {"begin", store.arg(1), "next", "end"}},
        {4, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        target.mode = c.mode;
        target.empty = c.empty;
        target.calls.clear();
        m_window->acActionProcess->trigger();
        EXPECT_EQ(target.calls, c.calls);
    }
    ASSERT_EQ(target.stored.size(), 2);
    // The second point was placed on frame 0 at time 0, and its first three cells are number,
    // frame and time.
    EXPECT_EQ(target.stored[1].Cells.mid(0, 3), (QStringList{"2", "0", "00.000"}));
    // Without a "_Camera" column an append becomes a store into the current record.
    target.fields = {"Time"};
    target.mode = 1;
    target.calls.clear();
    m_window->acActionProcess->trigger();
    EXPECT_EQ(target.calls, QStringList{store.arg(0)});
    // Without a processing window nothing happens.
    m_window->ShowProcessing = [] { return nullptr; };
    target.calls.clear();
    m_window->acActionProcess->trigger();
    EXPECT_TRUE(target.calls.isEmpty());
}

TEST_F(CameraTest, ClosingAFileKeepsTheAxesOnYes)
{
    create();
    m_window->OpenVideoFile(video("one.avi", 5, 100));
    // A scale length is set so the test can tell kept axes apart from fresh default axes after
    // reopening.
    m_window->Editor().Axes()->ScaleLength = 4; // as the ruler would set it
    m_window->acFiguresPoint->trigger();
    click(60, 60);
    // Answering Yes keeps only the axes mark and empties the point list. The next file then gets
    // no new default axes. Answering No later removes every mark.
    Questions::answer = QMessageBox::Yes;
    m_window->acFileClose->trigger();
    EXPECT_EQ(m_window->Editor().Marks().size(), 1u);
    EXPECT_EQ(m_window->lvPoints->topLevelItemCount(), 0);
    EXPECT_FALSE(m_window->MediaPlayer()->IsOpen());
    EXPECT_EQ(m_window->pcMain->tabText(1), "Файл");
    m_window->OpenVideoFile(video("two.avi", 5, 100));
    EXPECT_EQ(m_window->Editor().Marks().size(), 1u);
    EXPECT_EQ(m_window->Editor().Axes()->ScaleLength, 4); // no new default axes
    Questions::answer = QMessageBox::No;
    m_window->acFileClose->trigger();
    EXPECT_TRUE(m_window->Editor().Marks().empty());
}

TEST_F(CameraTest, Screenshots)
{
    create();
    camera()->Push(0);
    camera()->Push(0.1);
    camera()->Push(0.2);
    // Once frames come, a resize fits the preview panel to the frame's proportions and the
    // preview follows it on the next tick.
    m_window->resize(901, 600);
    QApplication::processEvents();
    ASSERT_TRUE(WaitFor([&] { return !m_window->tmResize.isActive(); }));
    QApplication::processEvents();
    const QRect panel = m_window->pnCamera->geometry();
    EXPECT_NEAR(double(panel.width()) / panel.height(), 160.0 / 48.0, 0.05);
    EXPECT_NEAR(panel.width(), 0.95 * m_window->tsCamera->width(), 2);
    // The picture is saved into the test binary directory for a manual look, and only its success
    // is checked.
    EXPECT_TRUE(m_window->grab().save(QString(VELTRIN_TEST_BIN_DIR) + "/camera-page.png"));

    m_window->OpenVideoFile(video("shot.avi", 25, 100));
    m_window->acVideoStep->trigger();
    ASSERT_TRUE(waitShown(10));
    // The second screenshot shows two pinned points and one line on frame 10, with the point list
    // on the front tab.
    m_window->acActionsPin->trigger();
    m_window->acFiguresPoint->trigger();
    click(120, 40);
    click(200, 60);
    m_window->acFiguresLine->trigger();
    click(100, 100);
    click(250, 120);
    m_window->pcFile->setCurrentWidget(m_window->lvPoints);
    QApplication::processEvents();
    EXPECT_TRUE(m_window->grab().save(QString(VELTRIN_TEST_BIN_DIR) + "/camera-file-page.png"));
}

} // namespace
