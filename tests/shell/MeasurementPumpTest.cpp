// Live measurement through the main window: an emulated hub with a temperature sensor and a
// humidity sensor, found by the program's search; ticking their lines opens their windows
// through the window factory, Start streams, the data pump hands each window its sensor's
// bytes, Stop ends it; over a pseudo-terminal and over the stand-in FTDI library.
#include "ShellFixture.h"

#include "core/Device.h"
#include "core/FtdiStandInDevice.h"
#include "emulator/PtyEmulator.h"
#include "measure/BinMeasureMDIFM.h"
#include "measure/DatMeasureMDIFM.h"
#include "measure/MeasureMDIFM.h"
#include "measure/PackedDecimalParser.h"
#include "platform/StringTable.h"
#include "sensors/SensorWindowClasses.h"
#include "shell/InputQuery.h"
#include "shell/MainFM.h"
#include "shell/WindowFactory.h"

#include <QAction>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QTreeWidget>
#include <chrono>
#include <memory>
#include <thread>

using emu::PortStream;

namespace
{

// A packed-decimal window as the decimal-stream base will be: it parses each block of its
// sensor's bytes and keeps the values of channel 0 in order.
class RecordingDecimalWindow : public TfmMeasureMDI
{
public:
    void StartMeasure() override
    {
        TfmMeasureMDI::StartMeasure();
        parser.Reset();
    }
    void ParseData(const QByteArray &bytes) override
    {
        ++parseCalls;
        PackedDecimalParser::Output output;
        parser.Parse(bytes, output);
        values.insert(values.end(), output.channels[0].begin(), output.channels[0].end());
    }

    PackedDecimalParser parser;
    std::vector<double> values;
    int parseCalls = 0;
};

// The decimal-stream base served by the recording window while a test runs; the model
// windows that would take the lines themselves step aside meanwhile.
class RecordingBase
{
public:
    RecordingBase()
    {
        for (const QString &name : SensorWindowClassNames())
            UnregisterMeasureWindowClass(name);
        RegisterMeasureWindowClass("TfmDatMeasureMDI", [] { return new RecordingDecimalWindow; });
    }
    ~RecordingBase()
    {
        RegisterMeasureWindowClass("TfmDatMeasureMDI", [] { return new TfmDatMeasureMDI; });
        for (const QString &name : SensorWindowClassNames())
            RegisterMeasureWindowClass(name, [name] { return CreateSensorWindow(name).release(); });
    }
};

constexpr int kFrames = 150; // 1.5 s of frames, one per 10 ms

// A hub with the temperature sensor D377 on port 1 and the humidity sensor V547 on port 2.
// `badFrames`: the hub announces one byte less than it sends, so its first frame arrives
// without its end byte.
void ConfigureHub(emu::SensorEmulator &engine, bool badFrames)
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
        sensor.period = port == 1 ? 20000 : 50000;
        engine.SetSensor(port, sensor);
    }
    emu::StreamConfig stream;
    stream.packetSize = 64;
    stream.frameIntervalUs = 10000;
    stream.frameLimit = kFrames;
    if (badFrames)
        stream.announce = "PACKET_SIZE=63";
    engine.SetStream(stream);
    engine.SetPortStream(1, PortStream::Ramp(20, 0.1, 1, 20000));
    engine.SetPortStream(2, PortStream::Table({45.5, 46.25, -3, 47, 44.75}, 2, 50000));
}

RecordingDecimalWindow *recorder(TfmMain &main, int index)
{
    return dynamic_cast<RecordingDecimalWindow *>(main.FindMeasureWindow(index));
}

QList<double> toList(const std::vector<double> &values)
{
    return QList<double>(values.begin(), values.end());
}

// The program with the factory installed, its search run over `settings`.
std::unique_ptr<TfmMain> StartProgram()
{
    auto main = std::make_unique<TfmMain>();
    main->SetSensorWindows(std::make_unique<WindowFactory>());
    main->acMeasureConnectExecute();
    return main;
}

// Ticking opened the two sensors' windows through the factory, with the line's data.
void ExpectFactoryWindows(TfmMain &main)
{
    ASSERT_EQ(main.MeasureWindows().size(), 2);
    const struct {
        int index;
        const char *caption;
        const char *serial;
    } expected[] = {{1, "1 : D377", "00000201"}, {2, "2 : V547", "00000202"}};
    for (const auto &e : expected) {
        SCOPED_TRACE(e.index);
        RecordingDecimalWindow *window = recorder(main, e.index);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QString::fromLatin1(e.caption));
        EXPECT_EQ(window->Serial, QString::fromLatin1(e.serial));
        EXPECT_EQ(window->Tag, e.index);
        EXPECT_TRUE(window->DottedDate);
        EXPECT_EQ(window->DeviceDate, QStringLiteral("01.01.2024"));
        EXPECT_NE(qobject_cast<QMdiSubWindow *>(window->parentWidget()), nullptr);
    }
}

// Streams the hub's frames into the windows and checks every sample against what was sent.
void ExpectEverySampleInItsWindow(TfmMain &main, const emu::SensorEmulator &engine)
{
    int ticks = 0;
    QObject::connect(main.Timer("tmStartTime"), &QTimer::timeout, [&ticks] { ++ticks; });
    main.Action("acMeasureStart")->trigger();
    ASSERT_TRUE(main.Action("acMeasureStop")->isEnabled());
    EXPECT_FALSE(main.SensorList()->isEnabled());
    RecordingDecimalWindow *temperature = recorder(main, 1);
    RecordingDecimalWindow *humidity = recorder(main, 2);
    // The hub's samples: a 1.5 s ramp every 20 ms and a table every 50 ms.
    const size_t temperatureCount = kFrames * 10 / 20, humidityCount = kFrames * 10 / 50;
    ASSERT_TRUE(WaitUntil(
        [&] {
            return temperature->values.size() >= temperatureCount && humidity->values.size() >= humidityCount;
        },
        20000))
        << temperature->values.size() << " " << humidity->values.size();
    main.Action("acMeasureStop")->trigger();
    EXPECT_FALSE(main.Action("acMeasureStop")->isEnabled());
    EXPECT_TRUE(main.SensorList()->isEnabled());
    for (const auto &device : main.Devices())
        EXPECT_FALSE(device->IsMeasuring());

    EXPECT_EQ(engine.SentSamples(1, 0).size(), qsizetype(temperatureCount));
    EXPECT_EQ(toList(temperature->values), engine.SentSamples(1, 0));
    EXPECT_EQ(toList(humidity->values), engine.SentSamples(2, 0));
    EXPECT_DOUBLE_EQ(temperature->values[10], 21.0);
    EXPECT_DOUBLE_EQ(humidity->values[2], -3.0);
    // One block per window and tick (and one more for what Stop drained).
    EXPECT_GT(ticks, 0);
    EXPECT_LE(temperature->parseCalls, ticks + 1);
    EXPECT_LE(humidity->parseCalls, ticks + 1);
    for (const ShownBox &box : BoxRecorder::boxes())
        EXPECT_NE(box.text, LoadStr(10004));
}

// The first frame lacks its end byte: the measurement stops with the warning, and the log
// shows the frame.
void ExpectBadFrameStops(TfmMain &main, const CapturedLog &log)
{
    main.Action("acMeasureStart")->trigger();
    ASSERT_TRUE(WaitUntil(
        [] {
            for (const ShownBox &box : BoxRecorder::boxes()) {
                if (box.text == LoadStr(10004))
                    return true;
            }
            return false;
        },
        20000));
    EXPECT_EQ(BoxRecorder::boxes().last().caption, LoadStr(Caption::Warning));
    EXPECT_FALSE(main.Action("acMeasureStop")->isEnabled());
    EXPECT_TRUE(main.Action("acMeasureStart")->isEnabled() || main.SensorList()->isEnabled());
    for (const auto &device : main.Devices())
        EXPECT_FALSE(device->IsMeasuring());
    const QStringList lines = log.Texts();
    const qsizetype size = lines.indexOf(QStringLiteral("size = 63"));
    ASSERT_GE(size, 0) << lines.join('\n').toStdString();
    ASSERT_LT(size + 1, lines.size());
    EXPECT_TRUE(lines[size + 1].startsWith(QStringLiteral("0xFE 0x"))) << lines[size + 1].toStdString();
    EXPECT_EQ(lines[size + 1].count(QStringLiteral("0x")), 63);
}

} // namespace

TEST(MeasurementPump, FactoryClassesFallBackToTheNearestBuiltBase)
{
    const struct {
        const char *className;
        const char *built;
    } cases[] = {
        {"TfmD377", "TfmD377"},
        {"TfmG348", "TfmG348"},
        {"TfmX000", "TfmUnknown"},
        {"TfmMultiSensor", "TfmMultiSensor"},
        {"TfmL347", "TfmL347"},
        {"TfmL341", "TfmL341"},
        {"TfmMeasureMDI", "TfmMeasureMDI"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BuiltWindowClass(c.className), QString::fromLatin1(c.built)) << c.className;
    // A class no window is built for takes the generic window. Without the generic window a model window
    // takes the packed-decimal base, and without that base the measurement window base.
    UnregisterMeasureWindowClass("TfmUnknown");
    EXPECT_EQ(BuiltWindowClass("TfmX000"), QStringLiteral("TfmDatMeasureMDI"));
    UnregisterMeasureWindowClass("TfmDatMeasureMDI");
    UnregisterMeasureWindowClass("TfmBinMeasureMDI");
    EXPECT_EQ(BuiltWindowClass("TfmX000"), QStringLiteral("TfmMeasureMDI"));
    RegisterMeasureWindowClass("TfmUnknown", [] { return CreateSensorWindow("TfmUnknown").release(); });
    RegisterMeasureWindowClass("TfmDatMeasureMDI", [] { return new TfmDatMeasureMDI; });
    RegisterMeasureWindowClass("TfmBinMeasureMDI", [] { return new TfmBinMeasureMDI; });
}

TEST(MeasurementPump, EverySampleOfTwoSensorsReachesItsWindowOverASerialLink)
{
    RecordingBase decimal;
    emu::PtyEmulator hub;
    ConfigureHub(hub.Engine(), false);
    ASSERT_TRUE(hub.Start());
    TestProgramFolder folder(SerialOnlySettings(hub.Path()));
    BoxRecorder boxes;
    std::unique_ptr<TfmMain> main = StartProgram();
    ASSERT_EQ(main->Devices().size(), 1u);
    ExpectFactoryWindows(*main);

    // Clearing a line closes its window; ticking it again opens a new one.
    QTreeWidgetItem *line = main->SensorList()->topLevelItem(1);
    line->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(main->FindMeasureWindow(1), nullptr);
    EXPECT_NE(main->FindMeasureWindow(2), nullptr);
    line->setCheckState(0, Qt::Checked);
    ExpectFactoryWindows(*main);
    ASSERT_EQ(main->MdiArea()->subWindowList().size() >= 2, true);

    ExpectEverySampleInItsWindow(*main, hub.Engine());
}

TEST(MeasurementPump, EverySampleOfTwoSensorsReachesItsWindowOverAnFtdiAdapter)
{
    RecordingBase decimal;
    FtdiStandIn standIn;
    emu::SensorEmulator *engine = standIn.Add(0x1213);
    ASSERT_NE(engine, nullptr) << "stand-in FTDI library missing";
    ConfigureHub(*engine, false);
    TestProgramFolder folder({"UseFTDI=1", "UseCDC=0", "UseHID=0", "UseBLE=0", "Timeout=0"});
    BoxRecorder boxes;
    std::unique_ptr<TfmMain> main = StartProgram();
    ASSERT_EQ(main->Devices().size(), 1u);
    ExpectFactoryWindows(*main);
    ExpectEverySampleInItsWindow(*main, *engine);
    main.reset();
}

TEST(MeasurementPump, ABadFrameStopsTheMeasurementWithAWarning)
{
    RecordingBase decimal;
    {
        SCOPED_TRACE("serial");
        emu::PtyEmulator hub;
        ConfigureHub(hub.Engine(), true);
        ASSERT_TRUE(hub.Start());
        TestProgramFolder folder(SerialOnlySettings(hub.Path()));
        BoxRecorder boxes;
        CapturedLog log;
        std::unique_ptr<TfmMain> main = StartProgram();
        ExpectBadFrameStops(*main, log);
    }
    {
        SCOPED_TRACE("FTDI");
        FtdiStandIn standIn;
        emu::SensorEmulator *engine = standIn.Add(0x1213);
        ASSERT_NE(engine, nullptr);
        ConfigureHub(*engine, true);
        TestProgramFolder folder({"UseFTDI=1", "UseCDC=0", "UseHID=0", "UseBLE=0", "Timeout=0"});
        BoxRecorder boxes;
        CapturedLog log;
        std::unique_ptr<TfmMain> main = StartProgram();
        ExpectBadFrameStops(*main, log);
        main.reset();
    }
}

// Good frames, then one that is no frame, all drained in the same tick: the windows get every
// sample of the good frames before the measurement stops with the warning.
TEST(MeasurementPump, SamplesBeforeABadFrameOfTheSameTickReachTheirWindows)
{
    RecordingBase decimal;
    emu::PtyEmulator hub;
    ConfigureHub(hub.Engine(), false);
    emu::StreamConfig stream = hub.Engine().Stream();
    constexpr int kGoodFrames = 40;
    stream.garbageFrame = kGoodFrames;
    hub.Engine().SetStream(stream);
    ASSERT_TRUE(hub.Start());
    TestProgramFolder folder(SerialOnlySettings(hub.Path()));
    BoxRecorder boxes;
    std::unique_ptr<TfmMain> main = StartProgram();
    ASSERT_EQ(main->Devices().size(), 1u);
    main->Action("acMeasureStart")->trigger();
    ASSERT_TRUE(main->Action("acMeasureStop")->isEnabled());
    // The pump runs on this thread's event loop: until every frame is queued it cannot
    // drain, so the good frames and the bad one meet in one tick.
    tDevice &device = *main->Devices()[0];
    const QDeadlineTimer queued(20000);
    while (device.GetPacketCount() < kGoodFrames + 1 && !queued.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(device.GetPacketCount(), kGoodFrames + 1);
    ASSERT_TRUE(WaitUntil(
        [] {
            for (const ShownBox &box : BoxRecorder::boxes())
                if (box.text == LoadStr(10004))
                    return true;
            return false;
        },
        20000));
    EXPECT_FALSE(device.IsMeasuring());
    const QList<double> temperature = hub.Engine().SentSamples(1, 0),
                        humidity = hub.Engine().SentSamples(2, 0);
    EXPECT_GE(temperature.size(), kGoodFrames / 2 - 1); // a sample every second frame
    EXPECT_GE(humidity.size(), kGoodFrames / 5 - 1);    // and every fifth
    EXPECT_EQ(toList(recorder(*main, 1)->values), temperature);
    EXPECT_EQ(toList(recorder(*main, 2)->values), humidity);
}

TEST(MeasurementPump, StartWithoutATickedSensorIsRefused)
{
    emu::PtyEmulator hub;
    ConfigureHub(hub.Engine(), false);
    ASSERT_TRUE(hub.Start());
    TestProgramFolder folder(SerialOnlySettings(hub.Path()));
    BoxRecorder boxes;
    std::unique_ptr<TfmMain> main = StartProgram();
    for (int i = 0; i < main->SensorList()->topLevelItemCount(); ++i)
        main->SensorList()->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    EXPECT_TRUE(main->MeasureWindows().isEmpty());
    main->acMeasureStartExecute();
    ASSERT_EQ(BoxRecorder::boxes().size(), 1);
    EXPECT_EQ(BoxRecorder::boxes()[0].text, LoadStr(15004));
    EXPECT_EQ(BoxRecorder::boxes()[0].caption, LoadStr(Caption::Warning));
    EXPECT_FALSE(main->Devices()[0]->IsMeasuring());
}

TEST(MeasurementPump, StartIsRefusedByAWindowThatIsNotReady)
{
    RecordingBase decimal;
    emu::PtyEmulator hub;
    ConfigureHub(hub.Engine(), false);
    ASSERT_TRUE(hub.Start());
    TestProgramFolder folder(SerialOnlySettings(hub.Path()));
    BoxRecorder boxes;
    std::unique_ptr<TfmMain> main = StartProgram();
    ASSERT_NE(main->FindMeasureWindow(2), nullptr);
    main->FindMeasureWindow(2)->ReadyState = 0;
    main->acMeasureStartExecute();
    ASSERT_EQ(BoxRecorder::boxes().size(), 1);
    EXPECT_EQ(
        BoxRecorder::boxes()[0].text,
        QStringLiteral("Внимание! Невозможно начать измерения.\r\nДатчик V547, подключенный к порту 2, не "
                       "готов к проведению измерений."));
    EXPECT_FALSE(main->Devices()[0]->IsMeasuring());
    EXPECT_FALSE(main->Action("acMeasureStop")->isEnabled());
}

TEST(MeasurementPump, TheChannelTestNamesThePassOfTheDeviceThatFailed)
{
    const struct {
        const char *what;
        bool firstFails;
        QString text;
    } cases[] = {
        {"both pass", false, QStringLiteral("Проходов 3:\r\nОшибок не обнаружено.")},
        // The first hub fails at its first pass; the second passes all three.
        {"first fails", true, QStringLiteral("Проход 0:\r\nУстройство:")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        emu::PtyEmulator first, second;
        if (c.firstFails) {
            QByteArray pattern(256, '\0');
            for (int i = 0; i < 256; ++i)
                pattern[i] = char(i == 7 ? 0 : i);
            first.Engine().SetTestPattern(pattern);
        }
        ASSERT_TRUE(first.Start());
        ASSERT_TRUE(second.Start());
        TestProgramFolder folder(SerialOnlySettings(first.Path() + ";" + second.Path()));
        BoxRecorder boxes;
        auto main = std::make_unique<TfmMain>();
        main->acMeasureConnectExecute();
        ASSERT_EQ(main->Devices().size(), 2u);
        SetInputQueryHook([](const QString &, const QString &, QString &value) {
            value = QStringLiteral("3");
            return true;
        });
        main->acMeasureTestExecute();
        SetInputQueryHook(nullptr);
        ASSERT_EQ(BoxRecorder::boxes().size(), 1);
        EXPECT_TRUE(BoxRecorder::boxes()[0].text.startsWith(c.text))
            << BoxRecorder::boxes()[0].text.toStdString();
        EXPECT_EQ(BoxRecorder::boxes()[0].icon,
                  c.firstFails ? QMessageBox::Warning : QMessageBox::Information);
        EXPECT_EQ(first.Engine().RequestCount("TEST"), c.firstFails ? 1 : 3);
        EXPECT_EQ(second.Engine().RequestCount("TEST"), 3);
    }
}

TEST(MeasurementPump, AHubWindowOpensOnItsActiveSubSensorAndIsMadeAnewWhenItAsks)
{
    emu::PtyEmulator hub;
    emu::SensorEmulator &engine = hub.Engine();
    engine.SetPorts({emu::PortConfig::Empty(), emu::PortConfig::Empty(), emu::PortConfig::Sensor("HX47"),
                     emu::PortConfig::Empty()});
    const auto text = [](const QByteArray &data) { return emu::SensorEmulator::ConnectAnswer(data, 39); };
    engine.SetConnectAnswer("HARDWARE_SENSORS_COUNT=?", text("2"));
    engine.SetConnectAnswer("HARDWARE_SENSOR=0", text("Temp"));
    engine.SetConnectAnswer("HARDWARE_SENSOR=1", text("Light"));
    engine.SetConnectAnswer("ACTIVE_HARDWARE_SENSOR=?", text("1"));
    ASSERT_TRUE(hub.Start());
    TestProgramFolder folder(SerialOnlySettings(hub.Path()));
    BoxRecorder boxes;
    std::unique_ptr<TfmMain> main = StartProgram();
    ASSERT_EQ(main->MeasureWindows().size(), 1);
    TfmMeasureMDI *window = main->FindMeasureWindow(2);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("2 : Light"));

    // The window closes itself to be made for the other sub-sensor; clearing its line makes
    // the new window in the old one's place and ticks the line again.
    window->parentWidget()->setGeometry(10, 20, 300, 200);
    window->cbMultiSensor->setCurrentIndex(0);
    window->ReopenRequested = true;
    QTreeWidgetItem *line = main->SensorList()->topLevelItem(2);
    line->setCheckState(0, Qt::Unchecked);
    TfmMeasureMDI *again = main->FindMeasureWindow(2);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, window);
    EXPECT_EQ(again->windowTitle(), QStringLiteral("2 : Temp"));
    EXPECT_EQ(again->parentWidget()->geometry(), QRect(10, 20, 300, 200));
    EXPECT_EQ(line->checkState(0), Qt::Checked);
    EXPECT_EQ(main->MeasureWindows().count(again), 1);
}
