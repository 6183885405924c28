// Pictures of the single-value windows with data, for people to look at: written to
// screenshots/<class>.png in the test build folder. The dust sensor's three series come
// live from the emulated sensor through the program's data pump.
#include "sensors/RelayedSensor.h"
#include "sensors/WindowPicture.h"

#include "platform/TextCodec.h"
#include "platform/plot/XYPlot.h"
#include "sensors/models/G881FM.h"
#include "sensors/models/H888FM.h"
#include "sensors/models/W741FM.h"

#include <QDir>
#include <QLabel>
#include <QMdiSubWindow>
#include <cmath>

namespace
{

// Hands the sensor's first measure window, as found by FindMeasureWindow(0), to SizedFrame at 940
// by 520. The tests call it before any click, and Save calls it again just before the picture is
// written.
QWidget *Frame(RelayedSensor &sensor)
{
    return SizedFrame(sensor.main->FindMeasureWindow(0), 940, 520);
}

// Frames the window afresh and passes it to SavePicture; name is the file stem from the cases,
// such as TfmS347.
void Save(RelayedSensor &sensor, const char *name)
{
    SavePicture(Frame(sensor), name);
}

// Value i is base + amplitude·sin(2πi/period), so period is counted in samples. Wave(150, 50, 30,
// 150) is one full cycle between 20 and 80, and Wave(120, 40, 15, 60) is two cycles between 25 and
// 55.
std::vector<double> Wave(int count, double base, double amplitude, double period)
{
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(base + amplitude * std::sin(2 * M_PI * i / period));
    return values;
}

// Fills a window's series as a run would, then marks a point.
void RunAndMark(TfmModelWindow *window, const std::vector<double> &values)
{
    window->StartMeasure();
    // The whole wave arrives as one block on channel 0, between the start and stop calls that a
    // run would make.
    window->AddData(values, 0);
    window->StopMeasure();
    // Finds the pixel of the middle point of Line0 (Count()/2 is 75 for 150 values and 60 for 120)
    // by mapping that point's x value through the bottom axis.
    const int x = window->Plot0->BottomAxis()->ValueToPixel(window->Line0->X(window->Line0->Count() / 2));
    // A left-button release at that column marks the point; the vertical position is passed as 0.
    window->Plot0MouseUp(Qt::LeftButton, x, 0);
}

TEST(SingleValueScreenshot, WindowsWithData)
{
    // One row per window class: the emulated sensor to build, the picture's file stem, the data,
    // and the caption, units and maximum as text. device defaults to EMUHUB, and only the V647 row
    // names another.
    const struct {
        const char *code;
        std::function<std::shared_ptr<emu::StatefulSensor>()> sensor;
        const char *file;
        std::vector<double> values;
        const char *caption, *units, *max;
        const char *device = "EMUHUB";
    } cases[] = {
        {"S347", emu::MakeS347, "TfmS347", Wave(150, 50, 30, 150), "V", "мл", "100"},
        {"G547", emu::MakeG547, "TfmG547", Wave(120, 40, 15, 60), "n", "1/с", "100"},
        {"S547", emu::MakeS547, "TfmS547", Wave(120, 10, 8, 240), "Х", "мм", "20"},
        {"G881",
         [] {
             // G881 and G886 use the same range-sensor factory and differ only in their three
             // range strings and in their waves.
             return emu::MakeRangeSensor({"0,1000", "0,10000", "0,100000"}, 0);
         },
         "TfmG881", Wave(150, 500, 300, 50), "E", "лк", "1000"},
        {"G886",
         [] {
             return emu::MakeRangeSensor({"0,2000", "0,20000", "0,200000"}, 0);
         },
         "TfmG886", Wave(150, 90000, 40000, 75), "E", "лк", "200000"},
        {"W741", emu::MakeW741, "TfmW741", Wave(150, 60, 30, 300), "t", "°C", "100"},
        {"V647", [] { return emu::MakeHubChannel("L"); }, "TfmDatAMeasureMDI", Wave(150, 2, 1, 150), "V",
         "мл", "200", "V-Trelinka"},
    };
    for (const auto &c : cases) {
        // The trace tags failures with the model code, but an ASSERT below still ends the whole
        // test, not just this row.
        SCOPED_TRACE(c.code);
        emu::SensorSettings settings;
        settings.period = 100000;
        settings.minPeriod = 100;
        settings.maxPeriod = 1000000;
        // Caption and units are UTF-8 literals, several of them Cyrillic, and are converted with
        // ToCp1251 before they go into the settings. maxValue is plain ASCII and goes in as it is.
        settings.caption = ToCp1251(QString::fromUtf8(c.caption));
        settings.units = ToCp1251(QString::fromUtf8(c.units));
        settings.maxValue = c.max;
        // Each row builds a fresh relayed sensor from its own factory, so no state carries from
        // one window to the next.
        RelayedSensor sensor(c.code, c.sensor(), settings, c.device);
        // The cast yields null when the window is not a TfmModelWindow, and the assert then stops
        // before it is used.
        auto *window = dynamic_cast<TfmModelWindow *>(sensor.main->FindMeasureWindow(0));
        ASSERT_NE(window, nullptr);
        // The window is framed before the click, so the marked point's pixel is computed on the
        // sized window.
        Frame(sensor);
        RunAndMark(window, c.values);
        Save(sensor, c.file);
    }
}

TEST(SingleValueScreenshot, DustSensorLiveWithLegend)
{
    // Forty steps of three interleaved values: 12 ± 4 over one cycle, 25 ± 6 over two cycles and
    // 40 ± 9 as a cosine. The highest value, 49, stays below the maximum of 60 set further down.
    QList<double> table;
    for (int i = 0; i < 40; ++i)
        table += {12 + 4 * std::sin(2 * M_PI * i / 40), 25 + 6 * std::sin(4 * M_PI * i / 40),
                  40 + 9 * std::cos(2 * M_PI * i / 40)};
    emu::PortStream stream = emu::PortStream::Table(table, 1, 20000);
    // Three channels per step, matching the three values appended for each row of the table.
    stream.channels = 3;
    emu::SensorSettings settings;
    // The same 20000 period that the stream was given.
    settings.period = 20000;
    settings.minPeriod = 100;
    settings.maxPeriod = 1000000;
    settings.maxValue = "60";
    // The ASCII caption needs no conversion, but the Cyrillic units do.
    settings.caption = "PM";
    settings.units = ToCp1251(QStringLiteral("мкг/м^3"));
    // The last argument runs against the emulator engine and installs the stream on port 0.
    RelayedSensor sensor("H888", emu::MakeH888(), settings, "EMUHUB",
                         [&](emu::SensorEmulator &engine) { engine.SetPortStream(0, stream); });
    auto *window = sensor.Get<TfmH888>();
    ASSERT_NE(window, nullptr);
    window->SetXRange(0, 1.6);
    sensor.main->Action("acMeasureStart")->trigger();
    // Waits until the third series (Line2) holds 60 points, with 20000 as WaitUntil's limit, and
    // fails the test if that never happens.
    ASSERT_TRUE(WaitUntil([&] { return window->Line2->Count() >= 60; }, 20000));
    sensor.main->Action("acMeasureStop")->trigger();
    // Every value arrived on its own series, in order.
    const QList<double> pm10 = sensor.pty.Engine().SentSamples(0, 2);
    ASSERT_GE(pm10.size(), 60);
    for (int i = 0; i < 60; ++i)
        EXPECT_DOUBLE_EQ(window->Line2->Y(i), pm10[i]) << i;
    Frame(sensor);
    // Marks index 30 of Line0 with a left click at its pixel, after the window has been framed.
    const int x = window->Plot0->BottomAxis()->ValueToPixel(window->Line0->X(30));
    window->Plot0MouseUp(Qt::LeftButton, x, 0);
    // The readout names the series as PM 1, then the units, then the value.
    EXPECT_TRUE(window->lbData->text().startsWith(QStringLiteral("PM 1, мкг/м^3 = ")));
    Save(sensor, "TfmH888");
}

} // namespace
