// The presentation window is told of Start before the devices start and of Stop after they
// stop; a presentation window that refuses the start keeps every device idle.
#include "ShellFixture.h"

#include "core/Device.h"
#include "core/Exceptions.h"
#include "emulator/PtyEmulator.h"
#include "measure/BXFM.h"
#include "platform/plot/XYPlot.h"
#include "shell/MainFM.h"
#include "shell/WindowFactory.h"

#include <QAction>
#include <QComboBox>

TEST(PresentationStart, ThePresentationWindowFollowsStartAndStop)
{
    emu::PtyEmulator hub;
    emu::InfoFields info;
    info.name = "HX47";
    hub.Engine().SetInfo(info);
    hub.Engine().SetPorts({emu::PortConfig::Sensor("D377", "00000201"), emu::PortConfig::Empty(),
                           emu::PortConfig::Empty(), emu::PortConfig::Empty()});
    emu::StreamConfig stream;
    stream.packetSize = 64;
    stream.frameIntervalUs = 10000;
    stream.frameLimit = 20;
    hub.Engine().SetStream(stream);
    ASSERT_TRUE(hub.Start());
    TestProgramFolder folder(SerialOnlySettings(hub.Path()));
    BoxRecorder boxes;
    TfmMain main;
    main.SetSensorWindows(std::make_unique<WindowFactory>());
    main.acMeasureConnectExecute();
    ASSERT_EQ(main.Devices().size(), 1u);
    ASSERT_EQ(main.MeasureWindows().size(), 1);

    auto *fieldMap = new TfmBX(&main, &main);
    QStringList heights = {"10"};
    fieldMap->HeightQuery = [&heights](QString &text) {
        if (heights.isEmpty())
            return false;
        text = heights.takeFirst();
        return true;
    };
    main.SetPresentationWindow(fieldMap);
    EXPECT_EQ(main.GetPresentationWindow(), fieldMap);

    main.acMeasureStartExecute();
    EXPECT_TRUE(main.Devices()[0]->IsMeasuring());
    EXPECT_EQ(fieldMap->Line0->Caption(), "Z=10.0");
    EXPECT_FALSE(fieldMap->tbDropLine->isEnabled());
    main.acMeasureStopExecute();
    EXPECT_FALSE(main.Devices()[0]->IsMeasuring());
    EXPECT_TRUE(fieldMap->tbDropLine->isEnabled());

    // Every curve in use and the last one holding points: the start is refused.
    fieldMap->Line0->AddXY(0, 1);
    for (int pass = 0; pass < 9; ++pass) {
        heights = {QString::number(pass)};
        fieldMap->StartMeasure();
        fieldMap->SetR(1);
        fieldMap->SetB(2);
    }
    heights = {"50"};
    EXPECT_THROW(main.acMeasureStartExecute(), Exception);
    EXPECT_FALSE(main.Devices()[0]->IsMeasuring());
    EXPECT_TRUE(main.findChild<QComboBox *>("cbMode")->isEnabled());
    EXPECT_TRUE(main.Action("acMeasureStart")->isEnabled());

    // Another presentation window takes the place of the first, which is freed.
    QPointer<TfmBX> first(fieldMap);
    main.SetPresentationWindow(new TfmBX(&main, &main));
    EXPECT_TRUE(first.isNull());
}
