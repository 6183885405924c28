// Devices that come and go between two searches: the main window's notifier is fed by an
// injected change source, the devices are emulated (stand-in FTDI driver, stand-in hidraw
// backend, pseudo-terminals behind serial node names that appear when the test makes them).
#include "ShellFixture.h"

#include "core/ComponentUSB.h"
#include "core/Device.h"
#include "core/FtdiStandInDevice.h"
#include "core/StandInHidBackend.h"
#include "emulator/PtyEmulator.h"
#include "measure/CalibratedSensorFM.h"
#include "measure/MeasureMDIFM.h"
#include "platform/plot/XYPlot.h"
#include "shell/MainFM.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopeGuard>
#include <QTreeWidget>
#include <functional>

namespace
{

using Change = tDeviceChangeSource::Change;

class InjectedDeviceChanges : public tDeviceChangeSource
{
public:
    bool isWatching() const override { return true; }
    void inject(Change change) { Q_EMIT deviceChanged(change); }
};

// Opens a bare measurement window for a checked line, captioned as the factory does.
class PlainMeasureWindows : public SensorWindows
{
public:
    // While set, a checked line is cleared again at once (its window cannot be made).
    bool refuse = false;
    // While set, the windows are calibrated-sensor windows, which follow the measuring mode.
    bool calibrated = false;

    void SensorChecked(TfmMain &main, QTreeWidgetItem *line) override
    {
        if (refuse) {
            line->setCheckState(0, Qt::Unchecked);
            return;
        }
        const int index = line->text(0).toInt();
        if (main.FindMeasureWindow(index))
            return;
        TfmMeasureMDI *window = calibrated ? new TfmCalibratedSensor : new TfmMeasureMDI;
        window->Tag = index;
        window->setWindowTitle(line->text(0) + " : " + line->text(1));
        main.MdiArea()->addSubWindow(window)->show();
    }
    void SensorCleared(TfmMain &main, QTreeWidgetItem *line) override
    {
        if (TfmMeasureMDI *window = main.FindMeasureWindow(line->text(0).toInt())) {
            window->NotifyOnClose = false;
            window->Tag = -3;
            window->Close();
        }
    }
};

QStringList lineTexts(const QTreeWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        texts << item->text(0) + " " + item->text(1) + (item->checkState(0) == Qt::Checked ? " +" : " -");
    }
    return texts;
}

QStringList windowTitles(const TfmMain &main)
{
    QStringList titles;
    for (const TfmMeasureMDI *window : main.MeasureWindows())
        titles << QString::number(window->Tag) + "|" + window->windowTitle();
    return titles;
}

emu::InfoFields singleInfo(const QByteArray &name, const QByteArray &serial)
{
    emu::InfoFields info;
    info.name = name;
    info.ports = "1";
    info.serial = serial;
    return info;
}

// A pseudo-terminal has no carrier line, so a sensor on one answers in the hub form: one
// port, named like the sensor.
void singleOnHub(emu::SensorEmulator &engine, const QByteArray &name, const QByteArray &serial)
{
    engine.SetInfo(singleInfo(name, serial));
    engine.SetPorts({emu::PortConfig::Sensor(name, serial)});
}

// The program window with an injected notifier and a program folder of its own.
class HotPlug : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TfmMain::SetDeviceChangeSourceFactory([this] {
            auto source = std::make_unique<InjectedDeviceChanges>();
            changes = source.get();
            return std::unique_ptr<tDeviceChangeSource>(std::move(source));
        });
    }
    void TearDown() override { TfmMain::SetDeviceChangeSourceFactory(nullptr); }

    // Makes the window over `settings` and runs the search; `beforeSearch` prepares the
    // window first.
    void Start(const QStringList &settings, const std::function<void()> &beforeSearch = {})
    {
        folder = std::make_unique<TestProgramFolder>(settings);
        main = std::make_unique<TfmMain>();
        auto owned = std::make_unique<PlainMeasureWindows>();
        windows = owned.get();
        main->SetSensorWindows(std::move(owned));
        main->resize(1000, 700);
        main->show();
        main->Timer("tmStartup")->stop();
        if (beforeSearch)
            beforeSearch();
        main->acMeasureConnectExecute();
    }
    void TearDownMain()
    {
        main.reset();
        folder.reset();
    }
    // Lets a scheduled attach pass run.
    bool AttachPassDone()
    {
        return WaitUntil([this] { return !main->Timer("tmAttach")->isActive(); }, 20000);
    }

    InjectedDeviceChanges *changes = nullptr;
    BoxRecorder boxes;
    CapturedLog log;
    std::unique_ptr<TestProgramFolder> folder;
    std::unique_ptr<TfmMain> main;
    PlainMeasureWindows *windows = nullptr;
};

constexpr uint32_t kFirst = 0x1111, kSecond = 0x2222, kThird = 0x3333;

TEST_F(HotPlug, PluggedFtdiSensorIsListedAfterTheSettleTimeUnlessMeasuring)
{
    FtdiStandIn standIn;
    emu::SensorEmulator *first = standIn.Add(kFirst);
    ASSERT_NE(first, nullptr) << "stand-in FTDI library missing";
    first->SetForm(emu::ProtocolForm::Older);
    first->SetInfo(singleInfo("D377", "00000042"));
    Start({"UseFTDI=1", "UseCDC=0", "UseHID=0", "UseBLE=0", "Timeout=150"});
    ASSERT_EQ(lineTexts(main->SensorList()), QStringList{"0 D377 +"});

    emu::SensorEmulator *second = standIn.Add(kSecond);
    second->SetForm(emu::ProtocolForm::Older);
    second->SetInfo(singleInfo("V547", "00000043"));
    changes->inject(Change::USBArrival);
    // The settle time is a timer: the notice returns at once and nothing is listed yet.
    EXPECT_TRUE(main->Timer("tmAttach")->isActive());
    EXPECT_EQ(main->Timer("tmAttach")->interval(), 150);
    EXPECT_EQ(main->SensorList()->topLevelItemCount(), 1);
    ASSERT_TRUE(AttachPassDone());
    EXPECT_EQ(lineTexts(main->SensorList()), (QStringList{"0 D377 +", "1 V547 +"}));
    EXPECT_EQ(windowTitles(*main), (QStringList{"0|0 : D377", "1|1 : V547"}));
    EXPECT_EQ(main->StatusPanel(2)->text(), QString::number(kFirst) + "," + QString::number(kSecond));
    EXPECT_TRUE(log.Contains("USB ARRIVAL"));
    // A second notice opens nothing twice.
    changes->inject(Change::USBArrival);
    ASSERT_TRUE(AttachPassDone());
    EXPECT_EQ(main->Devices().size(), 2u);

    // While a measurement or the periodic measurement runs, a new adapter stays unopened.
    emu::SensorEmulator *third = standIn.Add(kThird);
    third->SetForm(emu::ProtocolForm::Older);
    third->SetInfo(singleInfo("R541", "00000044"));
    for (const char *busy : {"measurement", "periodic"}) {
        SCOPED_TRACE(busy);
        if (QString(busy) == "measurement") {
            main->UpdateActions();
            main->Action("acMeasureStart")->trigger();
            ASSERT_TRUE(main->Action("acMeasureStop")->isEnabled());
        } else {
            main->Timer("tmOnce")->start(3600000);
        }
        changes->inject(Change::USBArrival);
        changes->inject(Change::DevNodesChanged);
        EXPECT_FALSE(main->Timer("tmAttach")->isActive());
        if (QString(busy) == "measurement")
            main->Action("acMeasureStop")->trigger();
        else
            main->Timer("tmOnce")->stop();
        EXPECT_EQ(main->SensorList()->topLevelItemCount(), 2);
        EXPECT_EQ(main->Devices().size(), 2u);
    }
    TearDownMain();
}

TEST_F(HotPlug, SearchAndArrivalApplyTheModeInForceToTheWindowsTheyOpen)
{
    FtdiStandIn standIn;
    const auto plug = [&standIn](uint32_t location, const QByteArray &name, const QByteArray &serial) {
        emu::SensorEmulator *sensor = standIn.Add(location);
        sensor->SetForm(emu::ProtocolForm::Older);
        sensor->SetInfo(singleInfo(name, serial));
        return sensor;
    };
    ASSERT_NE(plug(kFirst, "R647", "00000051"), nullptr) << "stand-in FTDI library missing";
    QAction *modeBox = nullptr;
    Start({"UseFTDI=1", "UseCDC=0", "UseHID=0", "UseBLE=0", "Timeout=0"}, [&] {
        windows->calibrated = true;
        modeBox = main->findChild<QAction *>("cbMode");
        ASSERT_NE(modeBox, nullptr);
        modeBox->setVisible(true);
        modeBox->setEnabled(true);
        main->findChild<QComboBox *>("cbMode")->setCurrentIndex(MeasureMode::ByPress);
    });
    // The time axis of a window made by the search or by an arrival becomes the point
    // number of the press mode, with point marks; with the mode box hidden it stays.
    const auto axis = [this](int tag) {
        auto *window = qobject_cast<TfmCalibratedSensor *>(main->FindMeasureWindow(tag));
        return window
                   ? window->Plot0->BottomAxis()->Caption() + (window->Line0->PointsVisible() ? " o" : " -")
                   : QStringLiteral("no window");
    };
    ASSERT_EQ(lineTexts(main->SensorList()), QStringList{"0 R647 +"});
    EXPECT_EQ(axis(0), QStringLiteral("Номер o"));
    EXPECT_TRUE(main->Action("acMeasureSavePoint")->isVisible());

    plug(kSecond, "R647", "00000052");
    changes->inject(Change::USBArrival);
    ASSERT_TRUE(AttachPassDone());
    ASSERT_EQ(lineTexts(main->SensorList()), (QStringList{"0 R647 +", "1 R647 +"}));
    EXPECT_EQ(axis(1), QStringLiteral("Номер o"));

    modeBox->setVisible(false);
    plug(kThird, "R647", "00000053");
    changes->inject(Change::USBArrival);
    ASSERT_TRUE(AttachPassDone());
    ASSERT_EQ(main->SensorList()->topLevelItemCount(), 3);
    EXPECT_NE(axis(2), QStringLiteral("Номер o"));
    EXPECT_NE(axis(2), QStringLiteral("no window"));
    TearDownMain();
}

TEST_F(HotPlug, SerialAndHidNodesThatAppearAfterTheUsbNoticeAreFound)
{
    emu::HidStandIn hidDevice;
    hidDevice.Engine().SetInfo(singleInfo("G647", "00000501"));
    auto backend = std::make_shared<StandInHidBackend>(); // no node yet
    tHidBackend::Install(backend);
    const auto uninstall = qScopeGuard([] { tHidBackend::Install(nullptr); });
    emu::PtyEmulator pty;
    singleOnHub(pty.Engine(), "Y941", "00000502");
    ASSERT_TRUE(pty.Start());

    Start({"UseFTDI=0", "UseCDC=1", "UseHID=1", "UseBLE=0", "HID_VID=vid_1a86", "HID_PID=pid_e008"});
    QTemporaryDir nodes;
    const QString sys = nodes.filePath("sys"), dev = nodes.filePath("dev");
    ASSERT_TRUE(QDir().mkpath(sys) && QDir().mkpath(dev));
    tDeviceSearch::SetSerialPortFolders(sys, dev);
    ASSERT_EQ(main->SensorList()->topLevelItemCount(), 0);

    // The USB notice comes before the kernel made the nodes: the pass finds nothing.
    changes->inject(Change::USBArrival);
    ASSERT_TRUE(AttachPassDone());
    EXPECT_EQ(main->SensorList()->topLevelItemCount(), 0);

    // Then the nodes appear, each with its own notice.
    ASSERT_TRUE(QDir().mkpath(sys + "/ttyUSB0/device"));
    ASSERT_TRUE(QFile::link(pty.Path(), dev + "/ttyUSB0"));
    changes->inject(Change::DevNodesChanged);
    backend->Add(QStringLiteral("/dev/hidraw-test0"), &hidDevice);
    changes->inject(Change::DevNodesChanged); // the first pass has not run yet: it covers both
    ASSERT_TRUE(AttachPassDone());
    EXPECT_EQ(lineTexts(main->SensorList()), (QStringList{"0 G647 +", "1 Y941 +"}));
    ASSERT_EQ(main->Devices().size(), 2u);
    EXPECT_EQ(main->Devices()[0]->GetDeviceType(), DeviceType::HID);
    EXPECT_EQ(main->Devices()[1]->GetPort(), dev + "/ttyUSB0");
    EXPECT_FALSE(main->Devices()[1]->IsBluetooth());

    // Another node notice finds them open already.
    changes->inject(Change::DevNodesChanged);
    ASSERT_TRUE(AttachPassDone());
    EXPECT_EQ(main->Devices().size(), 2u);
    EXPECT_EQ(main->SensorList()->topLevelItemCount(), 2);
    TearDownMain();
}

// A four-port hub on an FTDI adapter, then a single sensor on a serial port.
class HubThenSingle : public HotPlug
{
protected:
    // `bluetooth`: the sensor's port is reached under an rfcomm name.
    void StartBoth(bool bluetooth = false)
    {
        hub = standIn.Add(kFirst);
        ASSERT_NE(hub, nullptr) << "stand-in FTDI library missing";
        emu::InfoFields hubInfo;
        hubInfo.name = "HX47";
        hub->SetInfo(hubInfo);
        hub->SetPorts({emu::PortConfig::Sensor("D377", "00000100"), emu::PortConfig::Empty(),
                       emu::PortConfig::Sensor("V547", "00000101"), emu::PortConfig::Empty()});
        singleOnHub(single.Engine(), "R541", "00000200");
        ASSERT_TRUE(single.Start());
        QString path = single.Path();
        if (bluetooth) {
            path = links.filePath("rfcomm0");
            ASSERT_TRUE(QFile::link(single.Path(), path));
        }
        Start({"UseFTDI=1", "UseCDC=1", "UseHID=0", "UseBLE=0", "Timeout=0", "CheckBluetoothTimeout=3600000",
               "SerialPorts=" + path});
        ASSERT_EQ(lineTexts(main->SensorList()),
                  (QStringList{"0 D377 +", "1 NULL -", "2 V547 +", "3 NULL -", "4 R541 +"}));
    }

    FtdiStandIn standIn;
    emu::SensorEmulator *hub = nullptr;
    emu::PtyEmulator single;
    QTemporaryDir links;

    // Answers the removal question with `answer` while the hub no longer answers INFO.
    void RemoveSilentHub(QMessageBox::StandardButton answer)
    {
        hub->SetFault("INFO", emu::Fault::Silence());
        BoxRecorder::boxes().clear();
        BoxRecorder::answers() = {answer};
        changes->inject(Change::USBRemove);
        ASSERT_EQ(BoxRecorder::boxes().size(), 1);
        EXPECT_EQ(BoxRecorder::boxes()[0].text,
                  "Одно или несколько USB-устройств было извлечено.\r\nПродолжить работу с данными?");
        EXPECT_EQ(BoxRecorder::boxes()[0].buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(BoxRecorder::boxes()[0].icon, QMessageBox::Warning);
        EXPECT_TRUE(log.Contains("USB REMOVED"));
    }
};

TEST_F(HubThenSingle, RemovalAnsweredNoDropsTheSilentHubAndMovesTheSensorUp)
{
    StartBoth();
    ASSERT_EQ(windowTitles(*main), (QStringList{"0|0 : D377", "2|2 : V547", "4|4 : R541"}));
    // A dialog the hub's window opened goes with the window.
    QPointer<QDialog> dialog = new QDialog(main->FindMeasureWindow(0));
    dialog->setModal(true);
    dialog->show();

    RemoveSilentHub(QMessageBox::No);
    EXPECT_EQ(lineTexts(main->SensorList()), QStringList{"0 R541 +"});
    EXPECT_EQ(windowTitles(*main), QStringList{"0|0 : R541"});
    ASSERT_EQ(main->Devices().size(), 1u);
    EXPECT_EQ(main->Devices()[0]->GetPort(), single.Path());
    EXPECT_TRUE(!dialog || !dialog->isVisible());
    // The moved line still leads to its own sensor.
    EXPECT_EQ(main->GetDeviceByIndex(0), main->Devices()[0].get());
    EXPECT_EQ(main->StatusPanel(2)->text(), single.Path().mid(5));
    // Clearing the moved line closes the moved window.
    main->SensorList()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_TRUE(main->MeasureWindows().isEmpty());
    TearDownMain();
}

TEST_F(HubThenSingle, RemovalAnsweredYesKeepsEveryLineAndWindow)
{
    StartBoth();
    const int hubInfos = hub->RequestCount("INFO");
    RemoveSilentHub(QMessageBox::Yes);
    EXPECT_EQ(lineTexts(main->SensorList()),
              (QStringList{"0 D377 +", "1 NULL -", "2 V547 +", "3 NULL -", "4 R541 +"}));
    EXPECT_EQ(windowTitles(*main), (QStringList{"0|0 : D377", "2|2 : V547", "4|4 : R541"}));
    EXPECT_EQ(main->Devices().size(), 2u);
    EXPECT_EQ(hub->RequestCount("INFO"), hubInfos); // nobody was asked
    TearDownMain();
}

// The single sensor is a Bluetooth serial port (an rfcomm name) after the hub's four lines.
class BluetoothAfterHub : public HubThenSingle
{
protected:
    void StartBluetooth()
    {
        StartBoth(true);
        ASSERT_TRUE(main->Devices()[1]->IsBluetooth());
        ASSERT_TRUE(main->Timer("tmBT")->isActive());
    }
};

TEST_F(BluetoothAfterHub, SensorAwayForOnePassGetsItsWindowBackInPlace)
{
    StartBluetooth();
    TfmMeasureMDI *window = main->FindMeasureWindow(4);
    ASSERT_NE(window, nullptr);
    const tWindowConfig placed{30, 40, 250, 300, Qt::WindowNoState};
    SetFormPlacement(window, placed);

    // Present and unchanged: nothing happens.
    main->tmBTTimer();
    EXPECT_EQ(main->FindMeasureWindow(4), window);
    EXPECT_TRUE(main->Timer("tmBT")->isActive());

    // Silent for one pass: the window closes, the line is cleared, the hub is not asked.
    const int hubInfos = hub->RequestCount("INFO");
    single.Engine().SetFault("INFO", emu::Fault::Silence().Times(1));
    main->tmBTTimer();
    EXPECT_EQ(main->FindMeasureWindow(4), nullptr);
    EXPECT_EQ(lineTexts(main->SensorList()).last(), "4 R541 -");
    EXPECT_EQ(windowTitles(*main), (QStringList{"0|0 : D377", "2|2 : V547"}));
    EXPECT_TRUE(log.Contains(main->Devices()[1]->GetDisplayName() + " BT sensor disconnected"));
    EXPECT_EQ(hub->RequestCount("INFO"), hubInfos);
    EXPECT_TRUE(main->Timer("tmBT")->isActive());

    // Back: the line is written anew and ticked, the window reopens where it was.
    singleOnHub(single.Engine(), "R541", "00000201");
    main->tmBTTimer();
    EXPECT_EQ(main->SensorList()->topLevelItem(4)->text(4), "00000201");
    EXPECT_EQ(lineTexts(main->SensorList()).last(), "4 R541 +");
    TfmMeasureMDI *back = main->FindMeasureWindow(4);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->windowTitle(), "4 : R541");
    EXPECT_EQ(GetFormPlacement(back), placed);

    // A maximised window comes back maximised.
    back->parentWidget()->showMaximized();
    ASSERT_EQ(GetFormPlacement(back).State, Qt::WindowMaximized);
    single.Engine().SetFault("INFO", emu::Fault::Silence().Times(1));
    main->tmBTTimer();
    EXPECT_EQ(main->FindMeasureWindow(4), nullptr);
    main->tmBTTimer();
    ASSERT_NE(main->FindMeasureWindow(4), nullptr);
    EXPECT_EQ(GetFormPlacement(main->FindMeasureWindow(4)).State, Qt::WindowMaximized);
    EXPECT_TRUE(log.Contains("OLD FORM NOT FOUND!"));
    EXPECT_TRUE(log.Contains("NEW FORM FOUND!"));
    TearDownMain();
}

TEST_F(BluetoothAfterHub, LineThatCannotBeTickedEndsThePassInBoundedTime)
{
    StartBluetooth();
    single.Engine().SetFault("INFO", emu::Fault::Silence().Times(1));
    main->tmBTTimer();
    windows->refuse = true;
    QElapsedTimer pass;
    pass.start();
    main->tmBTTimer();
    EXPECT_LT(pass.elapsed(), 15000);
    EXPECT_TRUE(log.Contains(main->Devices()[1]->GetDisplayName() + " BT sensor line could not be checked"));
    EXPECT_EQ(lineTexts(main->SensorList()).last(), "4 R541 -");
    EXPECT_TRUE(main->Timer("tmBT")->isActive());
    TearDownMain();
}

} // namespace
