// Pictures of the gate, dose-rate, pulse-counter and distribution windows with data, for
// people to look at: written to screenshots/ in the test build folder.
#include "measure/MeasureWindowFixture.h"
#include "platform/plot/XYPlot.h"
#include "sensors/SensorWindowClasses.h"
#include "sensors/gates/G147FM.h"
#include "sensors/gates/G187FM.h"
#include "sensors/gates/G187ProcessFM.h"
#include "sensors/gates/G348FM.h"

#include <QDir>
#include <QLineEdit>
#include <QTabWidget>

namespace
{

// One sample per byte: high for the first `high` of every `every` samples, so every 40 with high 1
// gives one high sample in 40.
QByteArray oneInput(int count, int every, int high)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += char(i % every < high ? 0x1C : 0x0C);
    return bytes;
}

class GateScreenshotTest : public MeasureWindowTest
{
protected:
    // Answers every query that Init sends to these windows. The model goes into slot 0, and the
    // window is shown so that the grab takes its real layout.
    template <class T> std::unique_ptr<T> Make(const QString &className, const QString &model, int period)
    {
        host.replies = {{"MIN_FREQ=?", "100"}, {"MAX_FREQ=?", "100000"}, {"FREQ=?", QString::number(period)},
                        {"SENSORS=?", "\x0F"}, {"COOPERATIVE=?", "B"},   {"VIEW=?", "N"},
                        {"POWER=?", "0"},      {"SENSOR_TYPE=?", "0"}};
        host.models[0] = model;
        std::unique_ptr<T> window(dynamic_cast<T *>(CreateSensorWindow(className).release()));
        window->setWindowTitle(QStringLiteral("0 : ") + model);
        window->Init();
        window->resize(800, 560);
        window->show();
        return window;
    }
    // Writes a picture of the widget into the screenshots folder of the test build.
    static void Save(QWidget &widget, const char *name)
    {
        // Lets pending layout and paint events run so that the grab shows the final state.
        QCoreApplication::processEvents();
        const QString folder = QStringLiteral(VELTRIN_TEST_BIN_DIR "/screenshots");
        // Creates the folder if it is missing; the save is asserted so that a picture that cannot
        // be written fails the test.
        QDir().mkpath(folder);
        ASSERT_TRUE(widget.grab().save(folder + QLatin1Char('/') + QString::fromLatin1(name)));
    }
};

} // namespace

TEST_F(GateScreenshotTest, FourInputGate)
{
    auto w = Make<TfmG348>("TfmG348", "G348", 500);
    w->StartMeasure();
    QByteArray bytes;
    for (int i = 0; i < 8000; ++i) {
        // Four square waves with half-periods of 1500, 2300, 900 and 3100 steps, so the inputs
        // change at different times.
        const int a = (i / 1500) % 2, b = (i / 2300) % 2, c = (i / 900) % 2, d = (i / 3100) % 2;
        // Each step is two bytes: the first carries inputs 0 and 1 in bits 4 and 5, the second
        // sets bit 7 and carries inputs 2 and 3 in the same bits.
        bytes += char(0x0C | a << 4 | b << 5);
        bytes += char(0x8C | c << 4 | d << 5);
    }
    w->ParseData(bytes);
    w->StopMeasure();
    for (XYPlot *plot : w->Plot)
        plot->BottomAxis()->SetMinMax(0, 4);
    // A right click and then a left click on the second plot place the two markers, at 1.15 s and
    // at 2.3 s.
    w->Plot0MouseUp(1, Qt::RightButton, int(w->Plot[1]->BottomAxis()->ValueToPixel(1.15)));
    w->Plot0MouseUp(1, Qt::LeftButton, int(w->Plot[1]->BottomAxis()->ValueToPixel(2.3)));
    Save(*w, "g348.png");
}

TEST_F(GateScreenshotTest, DoseRate)
{
    auto w = Make<TfmG147>("TfmG147", "G147", 10000);
    w->StartMeasure();
    for (int k = 0; k < 5; ++k)
        w->ParseData(oneInput(4000, 40 - 6 * k, 1));
    // 500 more samples leave a partly filled interval at the end.
    w->ParseData(oneInput(500, 30, 1));
    w->StopMeasure();
    Save(*w, "g147.png");
}

TEST_F(GateScreenshotTest, PulseCounterAndDistribution)
{
    auto w = Make<TfmG187>("TfmG187", "G187", 10000);
    w->StartMeasure();
    // Periods of 10 s (1000 samples) with varying numbers of pulses.
    const int every[] = {97, 83, 120, 101, 75, 90, 110, 95, 88, 130, 99, 79};
    // Each block is one 10 s period of 1000 samples at T = 10 ms, with a pulse two samples wide
    // every e samples.
    for (int e : every)
        w->ParseData(oneInput(1000, e, 2));
    w->StopMeasure();
    Save(*w, "g187.png");

    w->Process->NextSeries()->SetTag(1);
    w->Process->ShowDistribution({"Номер\tОтсчетов", "1\t9", "2\t10", "3\t11", "4\t10", "5\t12", "6\t9",
                                  "7\t10", "8\t8", "9\t10", "10\t11"});
    w->Process->NextSeries()->SetTag(2);
    w->Process->ShowDistribution({"Номер\tОтсчетов", "1\t19", "2\t21", "3\t20", "4\t22", "5\t20"});
    w->Process->resize(640, 480);
    w->Process->show();
    w->Process->pcProcess->setCurrentIndex(1);
    QCoreApplication::processEvents();
    w->Process->tsChartResize();
    Save(*w->Process, "g187-distribution.png");
    w->Process->pcProcess->setCurrentIndex(0);
    Save(*w->Process, "g187-table.png");
}
