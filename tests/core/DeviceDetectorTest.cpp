// Detector threads over emulators on pseudo-terminals, and the emulator program by hand.
#include "CapturedLog.h"
#include "EmulatedDevice.h"

#include "core/DeviceDetector.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <thread>

using emu::Fault;

TEST(DeviceDetector, HandsBackTheDevicesThatAnsweredInCreationOrder)
{
    CapturedLog log;
    tSettings config;
    // A timeout of 0 keeps each open from waiting.
    config.SetSettingByName("Timeout", "0");

    emu::PtyEmulator hubs[3];
    const QByteArray names[3] = {"HUB-A", "HUB-B", "HUB-C"};
    for (int i = 0; i < 3; ++i) {
        emu::InfoFields info;
        info.name = names[i];
        hubs[i].Engine().SetInfo(info);
        ASSERT_TRUE(hubs[i].Start());
    }
    emu::PtyEmulator silent; // opens, but answers nothing
    silent.Engine().SetFault("", Fault::Silence());
    // INFO gets no answer, so this port opens but its detection fails.
    silent.Engine().SetFault("INFO", Fault::Silence());
    ASSERT_TRUE(silent.Start());

    // The main window's protocol: one detector per candidate, 100 ms apart, then collect
    // in creation order.
    const QStringList candidates = {hubs[0].Path(), silent.Path(), hubs[1].Path(), "/dev/veltrin-gone",
                                    hubs[2].Path()};
    // There are five candidates: the three hubs, the silent emulator and a path that does not
    // exist. Each detector is created 100 ms after the previous one.
    std::vector<std::unique_ptr<tDeviceDetector>> detectors;
    for (const QString &port : candidates) {
        detectors.push_back(std::make_unique<tDeviceDetector>(port, DeviceType::COM, &config, false));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::vector<std::unique_ptr<tDevice>> devices;
    for (auto &detector : detectors) {
        detector->WaitFor();
        if (detector->GetDevice())
            devices.push_back(detector->TakeDevice());
        EXPECT_EQ(detector->GetDevice(), nullptr);
    }
    // Destroying the detectors must not close the devices already taken from them; they are
    // checked as open below.
    detectors.clear();

    ASSERT_EQ(devices.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(devices[i]->GetPort(), hubs[i].Path());
        EXPECT_EQ(devices[i]->GetName(), names[i]);
        EXPECT_TRUE(devices[i]->IsOpen());
    }
    // Each failing candidate is logged with its path and reason.
    EXPECT_TRUE(log.Contains("DevID " + silent.Path() + " error: INFO failed."));
    EXPECT_TRUE(
        log.Contains(QStringLiteral("DevID /dev/veltrin-gone error: Невозможно открыть устройство "
                                    "'/dev/veltrin-gone'.\r\nСистема сообщает: No such file or directory")));
    // The failed candidate's port was closed again: it opens anew.
    tDevice again(silent.Path(), DeviceType::COM, &config, false);
    QString message;
    // Opening the silent emulator's path again succeeds, which shows its detector released the
    // port after INFO failed.
    EXPECT_TRUE(again.Init(message)) << message.toStdString();
}

TEST(DeviceDetector, FreesADeviceNobodyTook)
{
    tSettings config;
    config.SetSettingByName("Timeout", "0");
    emu::PtyEmulator hub;
    ASSERT_TRUE(hub.Start());
    {
        tDeviceDetector detector(hub.Path(), DeviceType::COM, &config, false);
        detector.WaitFor();
        ASSERT_NE(detector.GetDevice(), nullptr);
    }
    tDevice again(hub.Path(), DeviceType::COM, &config, false);
    QString message;
    EXPECT_TRUE(again.Init(message)) << message.toStdString();
}

TEST(SensorEmulatorProgram, ADeviceOpenedOnItsPathAnswersInfo)
{
    QProcess program;
    program.start(QStringLiteral(VELTRIN_BIN_DIR "/sensor-emulator"),
                  {"--info", "S0B5,2.1,05.05.2025,1,00000042,0", "--ports", "S0B5"});
    // The emulator program prints the path of its pseudo-terminal as its first line. The test
    // waits up to 5 s for it and then opens a device there.
    ASSERT_TRUE(program.waitForReadyRead(5000));
    const QString path = QString::fromLocal8Bit(program.readLine()).trimmed();

    tSettings config;
    config.SetSettingByName("Timeout", "0");
    {
        tDevice device(path, DeviceType::COM, &config, false);
        QString message;
        ASSERT_TRUE(device.Init(message)) << message.toStdString();
        tDeviceInfo info;
        // Name and serial come from the info text given to the program with --info.
        ASSERT_TRUE(device.Info(info, false));
        EXPECT_EQ(info.Name, "S0B5");
        EXPECT_EQ(info.Serial, "00000042");
    }
    // The process is stopped and awaited so it does not outlive the test.
    program.terminate();
    EXPECT_TRUE(program.waitForFinished(5000));
}
