// A calibrated-sensor window talking to a sensor with calibration tables through the main
// window's command relay and an emulated hub on a pseudo-terminal: the table read for the
// program-side conversion.
#include "ShellFixture.h"

#include "emulator/CalibrationTableModels.h"
#include "emulator/PtyEmulator.h"
#include "measure/CalibratedSensorFM.h"
#include "platform/plot/XYPlot.h"
#include "shell/MainFM.h"

#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

TEST(CalibrationRelay, AWindowReadsItsSensorsTableThroughTheMainWindow)
{
    emu::PtyEmulator hub;
    hub.Engine().SetPorts({emu::PortConfig::Sensor("Z100"), emu::PortConfig::Sensor("Z123")});
    emu::CalibrationSensorState state;
    state.user = {{{"1000", "0"}, {"3000", "100"}}, "0", "100"};
    state.active = 'U';
    emu::CalibrationTableSensor sensor(hub.Engine(), 1, state);
    emu::StreamConfig stream;
    stream.packetSize = 64;
    stream.frameIntervalUs = 10000;
    stream.frameLimit = 100;
    hub.Engine().SetStream(stream);
    hub.Engine().SetPortStream(1, emu::PortStream::Table({1000, 1500, 3000, 500, 4000}, 0, 20000));
    ASSERT_TRUE(hub.Start());
    TestProgramFolder folder(
        {"UseFTDI=0", "UseCDC=1", "UseHID=0", "UseBLE=0", "Timeout=0", "SerialPorts=" + hub.Path()});
    BoxRecorder boxes;
    auto main = std::make_unique<TfmMain>();
    main->acMeasureConnectExecute();
    ASSERT_EQ(main->Devices().size(), 1u);

    auto *window = new TfmCalibratedSensor;
    window->setWindowTitle(QStringLiteral("1 : Z123"));
    window->Tag = 1;
    window->SetDeviceDate(QStringLiteral("01.01.2024")); // a table kept in counts
    main->MdiArea()->addSubWindow(window)->show();
    window->Init();
    EXPECT_EQ(window->TableLetter, QLatin1Char('U'));
    boxes.boxes().clear();
    window->cbInterpol->setCurrentIndex(TfmDatCMeasureMDI::AdcCalibrated);
    ASSERT_TRUE(window->cbInterpolChange());
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.boxes().front().text.toStdString();
    EXPECT_EQ(window->CalibrationTable.Points(), (std::map<int, double>{{1000, 0.0}, {3000, 100.0}}));
    EXPECT_EQ(sensor.OpenTable(), 0);
    EXPECT_EQ(sensor.State().mode, 'A');
    EXPECT_EQ(window->Interpolate(2000), 50.0);
    EXPECT_EQ(window->Interpolate(5000), 100.0);

    // Raw samples streamed through the pump come out converted, one per 20 ms block.
    window->PacketCount = 1;
    window->Timeout = 0.02;
    window->SendCommand(QStringLiteral("FREQ=20000"), 0);
    ASSERT_EQ(window->Period, 20000);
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
