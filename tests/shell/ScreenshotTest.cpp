// A picture of the main window with a populated sensor list, for people to look at:
// written to screenshots/main-window.png in the test build folder.
#include "ShellFixture.h"

#include "catalogue/MainDM.h"
#include "core/FtdiStandInDevice.h"
#include "emulator/PtyEmulator.h"
#include "shell/MainFM.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>

TEST(Screenshot, MainWindowWithSensors)
{
    FtdiStandIn standIn;
    emu::SensorEmulator *single = standIn.Add(0x1213);
    ASSERT_NE(single, nullptr);
    single->SetForm(emu::ProtocolForm::Older);
    emu::InfoFields info;
    info.name = "D377";
    info.version = "3.0";
    info.date = "10.10.2020";
    info.ports = "1";
    info.serial = "00000042";
    single->SetInfo(info);
    emu::PtyEmulator hub;
    emu::PortConfig r541 = emu::PortConfig::Sensor("R541", "00000100");
    r541.info.version = "2.5";
    r541.info.date = "05.06.2019";
    emu::PortConfig v547 = emu::PortConfig::Sensor("V547", "00000101");
    v547.info.version = "1.4";
    v547.info.date = "21.03.2022";
    hub.Engine().SetPorts({r541, emu::PortConfig::Empty(), v547, emu::PortConfig::Empty()});
    ASSERT_TRUE(hub.Start());
    TestProgramFolder folder({"UseFTDI=1", "UseCDC=1", "Timeout=0", "SerialPorts=" + hub.Path()});
    BoxRecorder boxes;
    dmMain = new TdmMain; // the data module's mode gives the window its colour

    TfmMain main;
    main.resize(1100, 680);
    main.show();
    main.acMeasureConnectExecute();
    ASSERT_EQ(main.SensorList()->topLevelItemCount(), 5);
    main.PanelButton()->click(); // roll the sensor panel out
    main.SensorList()->setCurrentItem(main.SensorList()->topLevelItem(1));
    WaitUntil([] { return false; }, 300);

    const QString folderPath = QStringLiteral(VELTRIN_TEST_BIN_DIR "/screenshots");
    QDir().mkpath(folderPath);
    const QString file = folderPath + QStringLiteral("/main-window.png");
    ASSERT_TRUE(main.grab().save(file));
    std::printf("screenshot: %s\n", qPrintable(file));
    delete dmMain;
    dmMain = nullptr;
}
