// A calibrated-sensor window talking to a sensor with calibration tables through the main
// window's command relay and an emulated hub on a pseudo-terminal: the table read for the
// program-side conversion, with the pause before the actions come back, and a table longer
// than the editor adds point by point, written and read back whole.
#include "ShellFixture.h"

#include "emulator/CalibrationTableModels.h"
#include "emulator/PtyEmulator.h"
#include "measure/CalibratedSensorFM.h"
#include "measure/WindowClock.h"
#include "platform/plot/XYPlot.h"
#include "shell/MainFM.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace
{

// A calibrated-sensor window on port 1 of an emulated hub (Z100 on port 0, a Z123 with
// calibration tables on port 1), reached through the main window's command relay.
class CalibrationRelay : public ::testing::Test
{
protected:
    // Sets the hub's ports; the sensor on port 1 keeps `state`. The hub starts in OpenWindow.
    void AddSensor(const emu::CalibrationSensorState &state)
    {
        hub.Engine().SetPorts({emu::PortConfig::Sensor("Z100"), emu::PortConfig::Sensor("Z123")});
        sensor = std::make_unique<emu::CalibrationTableSensor>(hub.Engine(), 1, state);
    }
    // Starts the hub, connects the main window to it and opens an initialised window on the
    // sensor, with a table kept in counts.
    void OpenWindow()
    {
        ASSERT_TRUE(hub.Start());
        folder = std::make_unique<TestProgramFolder>(SerialOnlySettings(hub.Path()));
        boxes.emplace();
        main = std::make_unique<TfmMain>();
        main->acMeasureConnectExecute();
        ASSERT_EQ(main->Devices().size(), 1u);
        window = new TfmCalibratedSensor;
        window->setWindowTitle(QStringLiteral("1 : Z123"));
        window->Tag = 1;
        window->SetDeviceDate(QStringLiteral("01.01.2024"));
        main->MdiArea()->addSubWindow(window)->show();
        window->Init();
    }

    emu::PtyEmulator hub;
    std::unique_ptr<emu::CalibrationTableSensor> sensor;
    std::unique_ptr<TestProgramFolder> folder;
    std::optional<BoxRecorder> boxes;
    std::unique_ptr<TfmMain> main;
    TfmCalibratedSensor *window = nullptr; // owned by the main window's area
};

} // namespace

TEST_F(CalibrationRelay, AWindowReadsItsSensorsTableThroughTheMainWindow)
{
    emu::CalibrationSensorState state;
    state.user = {{{"1000", "0"}, {"3000", "100"}}, "0", "100"};
    state.active = 'U';
    AddSensor(state);
    emu::StreamConfig stream;
    stream.packetSize = 64;
    stream.frameIntervalUs = 10000;
    stream.frameLimit = 100;
    hub.Engine().SetStream(stream);
    hub.Engine().SetPortStream(1, emu::PortStream::Table({1000, 1500, 3000, 500, 4000}, 0, 20000));
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    EXPECT_EQ(window->TableLetter, QLatin1Char('U'));
    boxes->boxes().clear();
    window->cbInterpol->setCurrentIndex(TfmDatCMeasureMDI::AdcCalibrated);
    ASSERT_TRUE(window->cbInterpolChange());
    EXPECT_TRUE(boxes->boxes().isEmpty()) << boxes->boxes().front().text.toStdString();
    EXPECT_EQ(window->CalibrationTable.Points(), (std::map<int, double>{{1000, 0.0}, {3000, 100.0}}));
    EXPECT_EQ(sensor->OpenTable(), 0);
    EXPECT_EQ(sensor->State().mode, 'A');
    EXPECT_EQ(window->Interpolate(2000), 50.0);
    EXPECT_EQ(window->Interpolate(5000), 100.0);

    // Raw samples streamed through the pump come out converted, one per 20 ms block.
    window->PacketCount = 1;
    window->Timeout = 0.02;
    window->SendCommand(QStringLiteral("FREQ=20000"), 0);
    ASSERT_EQ(window->Period, 20000);
    // A measurement can start once the pause after the table read is over.
    ASSERT_TRUE(WaitUntil([&] { return !main->ActionListsSuspended(); }, 5000));
    main->Action("acMeasureStart")->trigger();
    ASSERT_TRUE(main->Action("acMeasureStop")->isEnabled());
    ASSERT_TRUE(WaitUntil([&] { return window->Line0->Count() >= 30; }, 20000)) << window->Line0->Count();
    main->Action("acMeasureStop")->trigger();
    const QList<double> raw = hub.Engine().SentSamples(1, 0);
    ASSERT_GE(raw.size(), 30);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(window->Line0->Y(i), std::clamp((raw[i] - 1000) / 20, 0.0, 100.0)) << i;
        EXPECT_NEAR(window->Line0->X(i), i * 0.02, 1e-9) << i;
    }
}

namespace
{

// Runs an edit of the window's user table: `act` is called once the editor has read the
// table and shows a live reading; an editor still open after it is closed. Bounded: an
// editor that never gets ready is closed after 10 s.
bool EditUserTable(TfmCalibratedSensor &window, const std::function<void(TfmCalibrate &)> &act)
{
    BoxRecorder::answers() = {QMessageBox::Yes};
    QTimer poll;
    int ticks = 0;
    bool acted = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        TfmCalibrate *editor = window.Editor;
        if (acted || !editor)
            return;
        if (++ticks > 500) {
            editor->reject();
            return;
        }
        if (editor->pnButtons->isHidden() || editor->lbeCurrent->text().isEmpty())
            return;
        acted = true;
        act(*editor);
        if (window.Editor && window.Editor->isVisible())
            window.Editor->reject();
    });
    poll.start(20);
    window.acCalibrateTableExecute();
    return acted;
}

} // namespace

TEST_F(CalibrationRelay, ATableLongerThanTheEditorAddsIsWrittenAndReadBackWhole)
{
    emu::CalibrationSensorState state;
    state.user = {{{"1000", "0"}, {"2000", "50"}, {"3000", "100"}}, "0", "100"};
    state.active = 'U';
    AddSensor(state);
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ASSERT_EQ(window->TableLetter, QLatin1Char('U'));

    // A table file of 80 points, more than the Add button allows.
    QList<QPair<QByteArray, QByteArray>> eighty;
    QByteArray file;
    for (int i = 0; i < 80; ++i) {
        eighty.append({QByteArray::number(100 + 50 * i), QByteArray::number(i)});
        file += eighty.last().first + '=' + eighty.last().second + "\r\n";
    }
    file += "Min=0\r\nMax=80\r\n";
    QFile text(folder->path(QStringLiteral("eighty.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(file);
    text.close();

    boxes->boxes().clear();
    ASSERT_TRUE(EditUserTable(*window, [&](TfmCalibrate &editor) {
        EXPECT_TRUE(editor.LoadFromFile(text.fileName()));
        EXPECT_EQ(editor.Lines().size(), 80);
        EXPECT_FALSE(editor.sbAddPoint->isEnabled());
        EXPECT_TRUE(editor.bbOk->isEnabled());
        editor.bbOk->click();
    }));
    EXPECT_EQ(boxes->boxes().size(), 1) << boxes->boxes().last().text.toStdString(); // the table question
    EXPECT_EQ(sensor->State().user, (emu::CalibrationTableData{eighty, "0", "80"}));
    EXPECT_EQ(sensor->OpenTable(), 0);

    // Edited again, the table comes whole into the editor.
    ASSERT_TRUE(EditUserTable(*window, [&](TfmCalibrate &editor) {
        EXPECT_EQ(editor.Lines().size(), 80);
        EXPECT_EQ(editor.Lines().last(), QStringLiteral("4050=79"));
        EXPECT_EQ(editor.lbeCount->text(), QStringLiteral("80"));
    }));
    EXPECT_EQ(boxes->boxes().size(), 2) << boxes->boxes().last().text.toStdString();

    // The program-side conversion reads all 80 points; the actions come back a second
    // after the read.
    ManualClock clock;
    window->cbInterpol->setCurrentIndex(TfmDatCMeasureMDI::AdcCalibrated);
    ASSERT_TRUE(window->cbInterpolChange());
    EXPECT_EQ(boxes->boxes().size(), 2) << boxes->boxes().last().text.toStdString();
    EXPECT_EQ(window->CalibrationTable.Points().size(), 80u);
    EXPECT_EQ(window->Interpolate(4050), 79.0);
    EXPECT_EQ(sensor->OpenTable(), 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(main->ActionListsSuspended());
    EXPECT_FALSE(main->Action("acMeasureStart")->isEnabled());
    clock.Advance(999);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(main->ActionListsSuspended());
    clock.Advance(1);
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(main->ActionListsSuspended());
    EXPECT_TRUE(main->Action("acMeasureStart")->isEnabled());
}
