#pragma once
// A main window with the program's window factory over an emulated hub named HX47 whose
// second port holds a D377 and whose other three ports are empty.
#include "ShellFixture.h"

#include "catalogue/MainDM.h"
#include "emulator/PtyEmulator.h"
#include "shell/MainFM.h"
#include "shell/WindowFactory.h"

#include <memory>

class SensorHubFixture : public ::testing::Test
{
public:
    static constexpr int kSensorPort = 1;

    // Sets the hub's name and ports; the hub is not started yet, so that a test can add
    // settings of the sensor.
    void SetUpHub()
    {
        emu::SensorEmulator &engine = hub.Engine();
        emu::InfoFields info;
        info.name = "HX47";
        engine.SetInfo(info);
        engine.SetPorts({emu::PortConfig::Empty(), emu::PortConfig::Sensor("D377", "00000201"),
                         emu::PortConfig::Empty(), emu::PortConfig::Empty()});
    }
    // Starts the hub and makes a program folder whose search looks at the hub's port.
    void StartHub()
    {
        ASSERT_TRUE(hub.Start());
        folder = std::make_unique<TestProgramFolder>(SerialOnlySettings(hub.Path()));
    }
    // Makes the data module and the main window with the window factory; nothing is searched
    // yet, so that files can go into the folder first.
    void MakeMain()
    {
        dmMain = new TdmMain;
        main = std::make_unique<TfmMain>();
        main->SetSensorWindows(std::make_unique<WindowFactory>());
    }
    void TearDown() override
    {
        main.reset();
        delete dmMain;
        dmMain = nullptr;
    }

    BoxRecorder boxes;
    emu::PtyEmulator hub;
    std::unique_ptr<TestProgramFolder> folder;
    std::unique_ptr<TfmMain> main;
};
