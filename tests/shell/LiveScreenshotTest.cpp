// A picture of the program at work, for people to look at: the main window with the
// windows of a temperature and a humidity sensor while they stream from an emulated hub,
// and the big readout of the temperature window over it. Written to
// screenshots/main-window-live.png in the test build folder.
#include "ShellFixture.h"

#include "catalogue/MainDM.h"
#include "emulator/PtyEmulator.h"
#include "measure/DatMeasureMDIFM.h"
#include "measure/DataFM.h"
#include "platform/TextCodec.h"
#include "platform/plot/XYLine.h"
#include "shell/MainFM.h"
#include "shell/WindowFactory.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

using emu::PortStream;

namespace
{

void ConfigureHub(emu::SensorEmulator &engine)
{
    emu::InfoFields info;
    info.name = "HX47";
    engine.SetInfo(info);
    engine.SetPorts({emu::PortConfig::Empty(), emu::PortConfig::Sensor("D377", "00000201"),
                     emu::PortConfig::Sensor("V547", "00000202"), emu::PortConfig::Empty()});
    for (int port : {1, 2}) {
        emu::SensorSettings sensor;
        sensor.minPeriod = 1000;
        sensor.maxPeriod = 1000000;
        sensor.period = 20000;
        sensor.caption = ToCp1251(port == 1 ? QStringLiteral("Температура") : QStringLiteral("Влажность"));
        sensor.units = ToCp1251(port == 1 ? QStringLiteral("°C") : QStringLiteral("%"));
        sensor.minValue = port == 1 ? "-20" : "0";
        sensor.maxValue = port == 1 ? "120" : "100";
        engine.SetSensor(port, sensor);
    }
    emu::StreamConfig stream;
    stream.packetSize = 64;
    stream.frameIntervalUs = 10000;
    stream.frameLimit = 400;
    engine.SetStream(stream);
    engine.SetPortStream(1, PortStream::Ramp(21.5, 0.05, 2, 20000));
    QList<double> humidity;
    for (int i = 0; i < 40; ++i)
        humidity.append(45 + (i < 20 ? i : 40 - i) * 0.25);
    engine.SetPortStream(2, PortStream::Table(humidity, 2, 20000));
}

XYLine *firstCurve(TfmMeasureMDI *window)
{
    return window ? window->findChild<XYLine *>(QStringLiteral("Line0")) : nullptr;
}

} // namespace

TEST(Screenshot, MainWindowWithLiveSensorsAndTheBigReadout)
{
    emu::PtyEmulator hub;
    ConfigureHub(hub.Engine());
    ASSERT_TRUE(hub.Start());
    TestProgramFolder folder(SerialOnlySettings(hub.Path()));
    BoxRecorder boxes;
    dmMain = new TdmMain;
    {
        TfmMain main;
        main.SetSensorWindows(std::make_unique<WindowFactory>());
        main.resize(1400, 820);
        main.show();
        main.acMeasureConnectExecute();
        ASSERT_EQ(main.MeasureWindows().size(), 2);
        main.PanelButton()->click(); // roll the sensor panel out
        main.Action("acWindowTileVertical")->trigger();

        auto *temperature = qobject_cast<TfmDatMeasureMDI *>(main.FindMeasureWindow(1));
        ASSERT_NE(temperature, nullptr);
        XYLine *curve = firstCurve(temperature);
        XYLine *humidity = firstCurve(main.FindMeasureWindow(2));
        ASSERT_NE(curve, nullptr);
        ASSERT_NE(humidity, nullptr);
        main.Action("acMeasureStart")->trigger();
        temperature->sbShow->click();
        ASSERT_NE(temperature->ReadoutWindow, nullptr);
        // The readout stands at the lower right of the temperature window, clear of its curve.
        TfmData *readout = temperature->ReadoutWindow;
        const QPoint corner = temperature->mapToGlobal(QPoint(temperature->width(), temperature->height()));
        readout->move(corner -
                      QPoint(readout->frameGeometry().width() + 30, readout->frameGeometry().height() + 60));
        ASSERT_TRUE(WaitUntil([&] { return curve->Count() >= 150 && humidity->Count() >= 150; }, 20000))
            << curve->Count() << " " << humidity->Count();
        WaitUntil([] { return false; }, 200);

        // The readout is a window of its own above the main window: drawn into the picture
        // where it stands on the screen.
        QImage picture = main.grab().toImage();
        {
            QPainter painter(&picture);
            const QPoint at = readout->mapToGlobal(QPoint(0, 0)) - main.mapToGlobal(QPoint(0, 0));
            painter.drawPixmap(at, readout->grab());
            painter.setPen(Qt::darkGray);
            painter.drawRect(QRect(at, readout->size()).adjusted(-1, -1, 0, 0));
        }
        main.Action("acMeasureStop")->trigger();
        EXPECT_FALSE(temperature->ReadoutWindow->lbData->text().isEmpty());

        const QString folderPath = QStringLiteral(VELTRIN_TEST_BIN_DIR "/screenshots");
        QDir().mkpath(folderPath);
        const QString file = folderPath + QStringLiteral("/main-window-live.png");
        ASSERT_TRUE(picture.save(file));
        std::printf("screenshot: %s\n", qPrintable(file));
    }
    delete dmMain;
    dmMain = nullptr;
}
