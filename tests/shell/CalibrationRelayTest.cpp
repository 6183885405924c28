// A calibrated-sensor window talking to a sensor with calibration tables through the main
// window's command relay and an emulated hub on a pseudo-terminal: the table read for the
// program-side conversion.
#include "ShellFixture.h"

#include "emulator/CalibrationTableModels.h"
#include "emulator/PtyEmulator.h"
#include "measure/CalibratedSensorFM.h"
#include "shell/MainFM.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>

TEST(CalibrationRelay, AWindowReadsItsSensorsTableThroughTheMainWindow)
{
    emu::PtyEmulator hub;
    hub.Engine().SetPorts({emu::PortConfig::Sensor("Z100"), emu::PortConfig::Sensor("Z123")});
    emu::CalibrationSensorState state;
    state.user = {{{"1000", "0"}, {"3000", "100"}}, "0", "100"};
    state.active = 'U';
    emu::CalibrationTableSensor sensor(hub.Engine(), 1, state);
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
}
