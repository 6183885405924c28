// The motion-sensor windows through the real main window, command relay and data pump: an
// emulated hub carries N347, N387, N348, N383, N747 and N483 on its ports; the tests check
// what each window asks its sensor at opening, on range, mode and zero-level changes and
// on a laboratory work, and the values and times of the points the pump hands over.
#include "ShellFixture.h"

#include "emulator/PtyEmulator.h"
#include "emulator/sensors/motion/MotionModels.h"
#include "platform/plot/XYPlot.h"
#include "sensors/motion/N347FM.h"
#include "sensors/motion/N348FM.h"
#include "sensors/motion/N383FM.h"
#include "sensors/motion/N387FM.h"
#include "sensors/motion/N483FM.h"
#include "sensors/motion/N747FM.h"
#include "sensors/motion/SetZeroFM.h"
#include "shell/MainFM.h"
#include "shell/WindowFactory.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>

using emu::PortStream;

namespace
{

// The period in microseconds. Point times step by 2000e-6 = 0.002 s.
constexpr int kPeriodUs = 2000; // every sensor samples every 2 ms
// By sensor-list index: a hub of four ports, then one of two (a hub has at most four).
const QList<QByteArray> kModels = {"N347", "N387", "N348", "N483", "N383", "N747"};

// A command the relay sent to one port, with the reply length it expected: 39 for the text queries
// listed here, 1 for the one-byte RANGE and MODE answers, and 0 for writes.
struct Wire {
    QByteArray command;
    int replyLength;
    // The default comparison lets EXPECT_EQ compare whole command lists.
    bool operator==(const Wire &) const = default;
};

// Google Test calls this to print a Wire in failure messages, as the command in quotes followed by
// its length.
void PrintTo(const Wire &w, std::ostream *os)
{
    *os << '"' << w.command.toStdString() << "\" (" << w.replyLength << ')';
}

// `from` indexes the hub's whole log, not one port's commands. Entries for other ports are
// skipped. For example, with from = 10 and port 1, only the port-1 records from the eleventh entry
// on are returned.
std::vector<Wire> WireOf(const emu::SensorEmulator &engine, int port, qsizetype from)
{
    std::vector<Wire> wire;
    const QList<emu::ConnectRecord> log = engine.ConnectLog();
    for (qsizetype i = from; i < log.size(); ++i)
        if (log[i].port == port)
            wire.push_back({log[i].command, log[i].replyLength});
    return wire;
}

// Builds a run of queries that all expect the same reply length, 39 unless another is given.
std::vector<Wire> Queries(std::initializer_list<const char *> commands, int length = 39)
{
    std::vector<Wire> wire;
    for (const char *command : commands)
        wire.push_back({command, length});
    return wire;
}

// Joins two lists; the left one is taken by value and extended.
std::vector<Wire> operator+(std::vector<Wire> a, const std::vector<Wire> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The limits the windows read again after a range or mode change.
const std::vector<Wire> kFiveQueries =
    Queries({"MIN_VALUE=?", "MAX_VALUE=?", "MIN_FREQ=?", "MAX_FREQ=?", "FREQ=?"});

// List indexes 0 to 3 are ports 0 to 3 of the first hub. Indexes 4 and 5 are ports 0 and 1 of the
// second hub, as Engine and Port map them.
class MotionHubs
{
public:
    MotionHubs()
    {
        for (int index = 0; index < kModels.size(); ++index) {
            emu::SensorEmulator &engine = Engine(index);
            sensors.push_back(emu::AddMotionSensor(engine, Port(index), kModels[index]));
            emu::SensorSettings settings;
            settings.minPeriod = 1000;
            settings.maxPeriod = 100000;
            settings.period = kPeriodUs;
            engine.SetSensor(Port(index), settings);
        }
        // The second hub's other ports hold no sensor (by default they hold generic ones).
        QList<emu::PortConfig> ports = second.Engine().Ports();
        // kModels.size() - 4 is 2, so every port of the second hub from port 2 on is emptied.
        for (int port = kModels.size() - 4; port < ports.size(); ++port)
            ports[port] = emu::PortConfig::Empty();
        second.Engine().SetPorts(ports);
        // Both hubs report the name HX47, and a port count taken from their own port lists.
        for (emu::PtyEmulator *pty : {&first, &second}) {
            emu::InfoFields info;
            info.name = "HX47";
            info.ports = QByteArray::number(pty->Engine().Ports().size());
            pty->Engine().SetInfo(info);
            emu::StreamConfig stream;
            // Each hub sends 60 frames of 600 bytes, one every 10 ms. WaitForEveryValue waits for
            // all 60 from both hubs.
            stream.packetSize = 600;
            stream.frameIntervalUs = 10000;
            stream.frameLimit = 60;
            // The hub keeps streaming empty frames until the stop, so no read times out
            // however long the test takes to stop.
            stream.idleAfterLimit = true;
            pty->Engine().SetStream(stream);
        }
    }
    // Maps a list index to the hub that carries it.
    emu::SensorEmulator &Engine(int index) { return (index < 4 ? first : second).Engine(); }
    static int Port(int index) { return index < 4 ? index : index - 4; }

    emu::PtyEmulator first, second;
    std::vector<std::shared_ptr<emu::MotionSensor>> sensors;
};

class MotionWindows : public ::testing::Test
{
protected:
    // Both ports are listed in one setting, separated by ';'. The window factory is installed
    // before the connect action, so the search opens each model's own window. Both hubs must then
    // be found as devices.
    void SetUp() override
    {
        ASSERT_TRUE(hubs.first.Start());
        ASSERT_TRUE(hubs.second.Start());
        folder = std::make_unique<TestProgramFolder>(
            SerialOnlySettings(hubs.first.Path() + ";" + hubs.second.Path()));
        main = std::make_unique<TfmMain>();
        main->SetSensorWindows(std::make_unique<WindowFactory>());
        main->acMeasureConnectExecute();
        ASSERT_EQ(main->Devices().size(), 2u);
    }
    // The zero-dialog hook and the offset prompt are static, so they are reset here; a later test
    // in the same run must not find them set. The main window is destroyed before the hubs.
    void TearDown() override
    {
        TfmThreeAxisWindow::SetZeroDialogHook(nullptr);
        TfmN483::SetOffsetPrompt(nullptr);
        main.reset();
    }
    // Null when no window has that index or when the window is not of type Window.
    template <class Window> Window *At(int index)
    {
        return dynamic_cast<Window *>(main->FindMeasureWindow(index));
    }
    // The commands the sensor of a list index received, from the `from`-th of its hub's log.
    std::vector<Wire> Sent(int index, qsizetype from = 0)
    {
        return WireOf(hubs.Engine(index), MotionHubs::Port(index), from);
    }
    // Taken before an action so that Sent(index, from) returns only the commands the action
    // caused.
    qsizetype LogSize(int index) { return hubs.Engine(index).ConnectLog().size(); }
    // The hubs sent their frames and the pump handed every value over.
    void WaitForEveryValue()
    {
        ASSERT_TRUE(WaitUntil(
            [&] {
                // Done only when both hubs have streamed all 60 frames and every line fed by a
                // sensor channel holds as many points as samples were sent on that channel. Rows
                // with a negative channel, such as the magnitude, are skipped.
                if (hubs.first.Engine().FramesStreamed() < 60 || hubs.second.Engine().FramesStreamed() < 60)
                    return false;
                for (int index = 0; index < kModels.size(); ++index) {
                    auto *window = dynamic_cast<TfmMotionWindow *>(main->FindMeasureWindow(index));
                    if (!window)
                        return false;
                    for (size_t i = 0; i < window->Lines.size(); ++i) {
                        const int channel = window->Rows[i]->Channel;
                        if (channel >= 0 &&
                            window->Lines[i]->Count() !=
                                hubs.Engine(index).SentSamples(MotionHubs::Port(index), channel).size())
                            return false;
                    }
                }
                return true;
            },
            20000));
    }
    // Streams the hubs' 60 frames into the windows.
    void Measure()
    {
        // The stop action being enabled confirms the measurement really started before the wait.
        main->Action("acMeasureStart")->trigger();
        ASSERT_TRUE(main->Action("acMeasureStop")->isEnabled());
        WaitForEveryValue();
        main->Action("acMeasureStop")->trigger();
    }

    MotionHubs hubs;
    std::unique_ptr<TestProgramFolder> folder;
    BoxRecorder boxes;
    std::unique_ptr<TfmMain> main;
};

TEST_F(MotionWindows, TheFactoryMakesEachModelsWindow)
{
    EXPECT_NE(At<TfmN347>(0), nullptr);
    EXPECT_NE(At<TfmN387>(1), nullptr);
    EXPECT_NE(At<TfmN348>(2), nullptr);
    EXPECT_NE(At<TfmN483>(3), nullptr);
    EXPECT_NE(At<TfmN383>(4), nullptr);
    EXPECT_NE(At<TfmN747>(5), nullptr);
    // Google Test evaluates the streamed message only on failure, so first() is reached only when
    // a box was shown.
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.boxes().first().text.toStdString();
}

TEST_F(MotionWindows, InitAsksEachSensorItsOwnQueries)
{
    // Every sensor first answers these seven queries and then has its period written. The
    // accelerometer windows go on to read ADC values, the range and the mode, each followed by the
    // five limit queries. N387 adds two gyro queries, and N348 reads a mode but no range. N483,
    // N383 and N747 share the six-axis sequence, which has its own acceleration and gyro range
    // queries.
    const std::vector<Wire> framework = Queries({"MIN_FREQ=?", "MAX_FREQ=?", "FREQ=?", "MIN_VALUE=?",
                                                 "MAX_VALUE=?", "CAPTION=?", "UNITS=?"}) +
                                        std::vector<Wire>{{"FREQ=" + QByteArray::number(kPeriodUs), 0}};
    const std::vector<Wire> accelerometer = framework + Queries({"ADC_REF", "ADC_DROP"}) +
                                            std::vector<Wire>{{"RANGE=?", 1}} + kFiveQueries +
                                            std::vector<Wire>{{"MODE=?", 1}} + kFiveQueries;
    const std::vector<Wire> sixAxis =
        Queries({"MIN_FREQ=?", "MAX_FREQ=?", "FREQ=?"}) + std::vector<Wire>{{"ACC_RANGE=?", 1}} +
        Queries({"ACC_MIN_VALUE=?", "ACC_MAX_VALUE=?"}) + std::vector<Wire>{{"GYRO_RANGE=?", 1}} +
        Queries({"GYRO_MIN_VALUE=?", "GYRO_MAX_VALUE=?"});
    EXPECT_EQ(Sent(0), accelerometer);
    EXPECT_EQ(Sent(1), (accelerometer + Queries({"GYRO_THRESHOLD=?", "GYRO_NOISE=?"})));
    EXPECT_EQ(Sent(2), (framework + Queries({"ADC_REF", "ADC_DROP"}) + std::vector<Wire>{{"MODE=?", 1}} +
                        kFiveQueries));
    // The loop variable is a list index, which for indexes 3 to 5 is not the port number.
    for (int port : {3, 4, 5})
        EXPECT_EQ(Sent(port), sixAxis) << kModels[port].toStdString();

    // The replies reached the windows.
    TfmN347 *n347 = At<TfmN347>(0);
    EXPECT_EQ(n347->cbRange->currentIndex(), 0);
    EXPECT_EQ(n347->cbMode->currentIndex(), 0);
    EXPECT_DOUBLE_EQ(n347->MinY, -19.6);
    EXPECT_DOUBLE_EQ(n347->MaxY, 19.6);
    EXPECT_DOUBLE_EQ(n347->AdcDrop, 4096);
    EXPECT_EQ(n347->Period, kPeriodUs);
    TfmN383 *n383 = At<TfmN383>(4);
    EXPECT_EQ(n383->cbAccRange->currentIndex(), 0);
    EXPECT_EQ(n383->cbGyroRange->currentIndex(), 0);
    EXPECT_DOUBLE_EQ(n383->AccAxis()->Max(), 19.6);
    EXPECT_DOUBLE_EQ(n383->GyroAxis()->Min(), -2.18);
}

TEST_F(MotionWindows, RangeAndModeChangesAreFollowedByTheLimitsInForce)
{
    TfmN347 *n347 = At<TfmN347>(0);
    // Each change writes its new value with no reply expected and then reads the limits again. Max
    // and min follow the sensor's new replies.
    qsizetype from = LogSize(0);
    n347->cbRange->setCurrentIndex(2);
    n347->cbRangeChange();
    EXPECT_EQ(Sent(0, from), (std::vector<Wire>{{"RANGE=2", 0}} + kFiveQueries));
    EXPECT_DOUBLE_EQ(n347->MaxY, 78.4);
    EXPECT_EQ(hubs.sensors[0]->State().range, "2");

    from = LogSize(0);
    n347->cbMode->setCurrentIndex(1);
    n347->cbModeChange();
    EXPECT_EQ(Sent(0, from), (std::vector<Wire>{{"MODE=A", 0}} + kFiveQueries));
    EXPECT_DOUBLE_EQ(n347->MinY, 0);
    EXPECT_DOUBLE_EQ(n347->MaxY, 4096);

    TfmN383 *n383 = At<TfmN383>(4);
    from = LogSize(4);
    n383->cbGyroRange->setCurrentIndex(4);
    n383->cbGyroRangeChange();
    EXPECT_EQ(Sent(4, from),
              (std::vector<Wire>{{"GYRO_RANGE=4", 0}} + Queries({"GYRO_MIN_VALUE=?", "GYRO_MAX_VALUE=?"})));
    EXPECT_DOUBLE_EQ(n383->GyroAxis()->Max(), 34.8);
}

TEST_F(MotionWindows, AWorksRangesReachTheSensorAndScaleTheAxes)
{
    tMySensor work;
    work.Name = QStringLiteral("N383");
    work.Freq = 5000;
    work.Min = -5;
    work.Max = 5;
    work.Params = tNameValueList{QStringLiteral("AccelRange=2"), QStringLiteral("GyroRange=3"),
                                 QStringLiteral("AccY_Enable=0")};
    for (int port : {4, 5}) {
        SCOPED_TRACE(port);
        TfmN383 *window = At<TfmN383>(port);
        const qsizetype from = LogSize(port);
        window->InitExperiment(work);
        EXPECT_EQ(Sent(port, from),
                  (std::vector<Wire>{{"FREQ=5000", 0}, {"ACC_RANGE=2", 0}} +
                   Queries({"ACC_MIN_VALUE=?", "ACC_MAX_VALUE=?"}) + std::vector<Wire>{{"GYRO_RANGE=3", 0}} +
                   Queries({"GYRO_MIN_VALUE=?", "GYRO_MAX_VALUE=?"})));
        // After the work, both windows show the acceleration maximum that the sensor returns for
        // range 2.
        EXPECT_DOUBLE_EQ(window->AccAxis()->Max(), 78.4);
        EXPECT_FALSE(window->Lines[1]->Active());
        EXPECT_TRUE(window->Lines[0]->Active());
    }
    // The work's value range scales the angular velocity of N747, over the sensor's limits.
    EXPECT_DOUBLE_EQ(At<TfmN383>(4)->GyroAxis()->Max(), 17.4);
    EXPECT_DOUBLE_EQ(At<TfmN747>(5)->GyroAxis()->Min(), -5);
    EXPECT_DOUBLE_EQ(At<TfmN747>(5)->GyroAxis()->Max(), 5);
}

TEST_F(MotionWindows, ZeroLevelsAreWrittenOnlyOnOk)
{
    TfmN347 *n347 = At<TfmN347>(0);
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        const qsizetype from = LogSize(0);
        QStringList listed;
        TfmThreeAxisWindow::SetZeroDialogHook([&](TfmSetZero &dialog) {
            // The boxes follow the current readings while the dialog is open.
            ASSERT_TRUE(WaitUntil([&] { return dialog.ZERO_Z->text() == QLatin1String("2260"); }, 5000));
            listed = dialog.Lines();
            dialog.ZERO_XDblClick(dialog.ZERO_Z); // take Z's reading as its zero level
            dialog.RemoveKey(QStringLiteral("ZERO_Y"));
            ok ? dialog.accept() : dialog.reject();
        });
        n347->acToolsSetZeroExecute();
        EXPECT_EQ(listed, (QStringList{"ZERO_X=2048", "ZERO_Y=2050", "ZERO_Z=1990"}));
        const std::vector<Wire> wire = Sent(0, from);
        ASSERT_GE(wire.size(), 6u);
        EXPECT_EQ(std::vector<Wire>(wire.begin(), wire.begin() + 6),
                  Queries({"ZERO_X=?", "ZERO_Y=?", "ZERO_Z=?", "CURRENT_X=?", "CURRENT_Y=?", "CURRENT_Z=?"}));
        std::vector<Wire> writes;
        for (const Wire &w : wire)
            if (!w.command.endsWith("=?"))
                writes.push_back(w);
        if (ok)
            EXPECT_EQ(writes, (std::vector<Wire>{{"ZERO_X=2048", 0}, {"ZERO_Z=2260", 0}}));
        else
            EXPECT_TRUE(writes.empty());
        EXPECT_EQ(n347->ZeroDialog, nullptr);
        EXPECT_FALSE(n347->tmZero->isActive());
    }
    EXPECT_EQ(hubs.sensors[0]->State().zero.value("ZERO_Z"), "2260");
}

TEST_F(MotionWindows, EveryPointHasItsValueAndItsTime)
{
    // Channels 0-5 and the signal channel; N347 and N387 get packets in which Z lags.
    const QList<double> table = {1.25, -2.5, 9.75, 40, 0.5, 3.25, -7, 2, 4.5, -1.25, 6, 0.75, 8.5, 1};
    PortStream sixAxis = PortStream::Table(table, 2, kPeriodUs);
    sixAxis.channelOrder = {0, 1, 2, 3, 4, 5, 15};
    PortStream lagging = sixAxis;
    lagging.channelOrder = {0, 1, 3, 4, 5, 15, 0, 1, 2, 3, 4, 5, 2};
    for (int port = 0; port < kModels.size(); ++port)
        hubs.Engine(port).SetPortStream(MotionHubs::Port(port), port < 2 ? lagging : sixAxis);
    // The offset "2,5" uses a decimal comma. It shows up below as 0.0025 s added to every N483
    // time.
    TfmN483::SetOffsetPrompt([](const QString &, const QString &, QString &text) {
        text = QStringLiteral("2,5");
        return true;
    });
    At<TfmN483>(3)->sbOffsetClick();
    Measure();

    const double dt = kPeriodUs * 1e-6;
    for (int port = 0; port < kModels.size(); ++port) {
        SCOPED_TRACE(kModels[port].toStdString());
        auto *window = dynamic_cast<TfmMotionWindow *>(main->FindMeasureWindow(port));
        ASSERT_NE(window, nullptr);
        // N483's times are shifted by half a period, 0.001 s, plus its offset of 0.0025 s, so
        // point n lies at n * 0.002 + 0.0035.
        const double shift = port == 3 ? dt / 2 + 0.0025 : 0;
        std::vector<XYLine *> lines(window->Lines.begin(), window->Lines.end());
        if (port < 3)
            lines.erase(lines.begin() + 3); // the magnitude is checked below
        for (size_t i = 0; i < lines.size(); ++i) {
            const int channel = window->Rows[port < 3 && i >= 3 ? i + 1 : i]->Channel;
            const QList<double> sent = hubs.Engine(port).SentSamples(MotionHubs::Port(port), channel);
            XYLine *line = lines[i];
            if (port == 2 && channel > 2)
                continue; // the gyroscope has three channels
            ASSERT_GT(sent.size(), 20) << channel;
            EXPECT_EQ(QList<double>(line->YValues().begin(), line->YValues().end()), sent) << channel;
            for (int n = 0; n < line->Count(); ++n)
                ASSERT_NEAR(line->X(n), n * dt + shift, 1e-12) << channel << " " << n;
        }
        if (port < 3) {
            // Because Z lags in the lagging stream, the magnitude has points only where all three
            // axes have one: its count equals the shortest axis line. Each point is the Euclidean
            // norm of the three values.
            XYLine *sum = window->Lines[3];
            const int shortest =
                std::min({window->Lines[0]->Count(), window->Lines[1]->Count(), window->Lines[2]->Count()});
            ASSERT_EQ(sum->Count(), shortest);
            for (int n = 0; n < shortest; ++n)
                ASSERT_NEAR(
                    sum->Y(n),
                    std::hypot(window->Lines[0]->Y(n), window->Lines[1]->Y(n), window->Lines[2]->Y(n)),
                    1e-12);
        }
    }
    // The signal channel moved the gauge of the three-axis windows and was hidden at stop.
    EXPECT_TRUE(At<TfmN347>(0)->cgSignal->isHidden());
    // The gauge keeps the last value sent on signal channel 15, truncated to an int.
    EXPECT_EQ(At<TfmN347>(0)->cgSignal->value(), int(hubs.Engine(0).SentSamples(0, 15).last()));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

} // namespace

namespace
{

// Pictures of the windows with streamed data, written to screenshots/ in the test build
// folder: N347 while measuring (magnitude, legend, signal gauge), N387 with its rate lines
// and a readout in the legends, N383 with vertical and horizontal markers.
TEST_F(MotionWindows, ScreenshotsWithLiveData)
{
    // Each channel gets 40 samples of a sine with its own offset, amplitude and phase j/7, rounded
    // to hundredths. For example, k = 0 and j = 0 gives 1 + 6 * sin 0 = 1. Channel 15 has
    // amplitude 0, so it stays at 70.
    const int order[] = {0, 1, 2, 3, 4, 5, 15};
    const double amplitude[] = {6, 4, 9, 1.2, 0.8, 1.6, 0};
    const double offset[] = {1, -2, 9.8, 0, 0.3, -0.2, 70};
    QList<double> table;
    for (int k = 0; k < 40; ++k)
        for (int j = 0; j < 7; ++j)
            table.append(
                std::round((offset[j] + amplitude[j] * std::sin(2 * M_PI * (k / 40.0 + j / 7.0))) * 100) /
                100);
    PortStream stream = PortStream::Table(table, 2, kPeriodUs);
    stream.channelOrder = QList<int>(std::begin(order), std::end(order));
    for (int index = 0; index < kModels.size(); ++index) {
        hubs.Engine(index).SetPortStream(MotionHubs::Port(index), stream);
        TfmMeasureMDI *window = main->FindMeasureWindow(index);
        // The time axis spans 0.1 s, which is 50 samples at 2 ms.
        window->SetXRange(0, 0.1);
        window->parentWidget()->resize(760, 460);
    }
    const QString folder = QStringLiteral(VELTRIN_TEST_BIN_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));

    main->Action("acMeasureStart")->trigger();
    // The first picture is taken mid-measurement, once the magnitude holds more than 30 points,
    // while the signal gauge is still shown.
    ASSERT_TRUE(WaitUntil([&] { return At<TfmN347>(0)->Lines[3]->Count() > 30; }, 20000));
    At<TfmN347>(0)->Plot0->ReplotNow();
    EXPECT_FALSE(At<TfmN347>(0)->cgSignal->isHidden());
    EXPECT_TRUE(At<TfmN347>(0)->grab().save(folder + "/motion-n347.png"));
    WaitForEveryValue();
    main->Action("acMeasureStop")->trigger();

    // Converts a time in seconds to the plot's horizontal pixel, rounded to the nearest integer.
    auto pixelX = [](TfmMotionWindow *w, double t) {
        return int(std::lround(w->Plot0->BottomAxis()->ValueToPixel(t)));
    };
    TfmN387 *n387 = At<TfmN387>(1);
    // A left click at 0.03 s puts the readout at that time into the line captions in the legend.
    n387->Plot0MouseUp(Qt::LeftButton, pixelX(n387, 0.03), 50);
    EXPECT_TRUE(n387->Line_0->Caption().startsWith("Угл. скорость X="));
    n387->Plot0->ReplotNow();
    EXPECT_TRUE(n387->grab().save(folder + "/motion-n387.png"));

    TfmN383 *n383 = At<TfmN383>(4);
    // Right and left clicks at 0.02 s and 0.06 s place the static and moving vertical markers.
    // With sbMarker checked, clicks at accelerations -10 and 12 place the horizontal ones.
    n383->Plot0MouseUp(Qt::RightButton, pixelX(n383, 0.02), 50);
    n383->Plot0MouseUp(Qt::LeftButton, pixelX(n383, 0.06), 50);
    n383->sbMarker->setChecked(true);
    auto pixelY = [&](double acc) { return int(std::lround(n383->AccAxis()->ValueToPixel(acc))); };
    n383->Plot0MouseUp(Qt::RightButton, 100, pixelY(-10));
    n383->Plot0MouseUp(Qt::LeftButton, 100, pixelY(12));
    EXPECT_TRUE(n383->StaticMarker0->Visible() && n383->LineMarker0->Visible());
    EXPECT_TRUE(n383->hLStaticMarker0->Visible() && n383->hRLineMarker0->Visible());
    n383->Plot0->ReplotNow();
    EXPECT_TRUE(n383->grab().save(folder + "/motion-n383.png"));
    // The remaining windows (N348, N483 and N747) are saved under names made from their lowercase
    // model codes.
    for (int index : {2, 3, 5}) {
        auto *window = dynamic_cast<TfmMotionWindow *>(main->FindMeasureWindow(index));
        window->Plot0->ReplotNow();
        EXPECT_TRUE(window->grab().save(folder + "/motion-" + QString::fromLatin1(kModels[index]).toLower() +
                                        ".png"));
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

} // namespace
