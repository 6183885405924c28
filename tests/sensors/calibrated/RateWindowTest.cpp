// The breathing-rate and pulse-rate windows: rates found in emulated breathing and pulse
// signals, the crossing rules of each window, the averaged rates, the averaging interval
// the user types, the signal limits and the pulse window's export.
#include "emulator/sensors/calibrated/PeriodicSignalModels.h"
#include "measure/MeasureWindowFixture.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"
#include "platform/widgets/InputQuery.h"
#include "sensors/SensorWindowClasses.h"
#include "sensors/calibrated/D647FM.h"
#include "sensors/calibrated/S647FM.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <cmath>

namespace
{

class RateWindowTest : public MeasureWindowTest
{
protected:
    RateWindowTest() : m_separator(DecimalSeparator()) { SetDecimalSeparator(QLatin1Char('.')); }
    ~RateWindowTest() override
    {
        SetDecimalSeparator(m_separator);
        SetInputQueryHook({});
    }

    std::unique_ptr<TfmRateSensor> Make(const char *className, const char *model, int period = 20000)
    {
        std::unique_ptr<TfmMeasureMDI> made = CreateSensorWindow(QString::fromLatin1(className));
        std::unique_ptr<TfmRateSensor> window(dynamic_cast<TfmRateSensor *>(made.release()));
        host.models[0] = QString::fromLatin1(model);
        window->setWindowTitle(QStringLiteral("0 : ") + QString::fromLatin1(model));
        window->Period = period;
        return window;
    }

    // A run fed as the data pump does, `chunk` samples at a time.
    static void Run(TfmRateSensor &window, const std::vector<double> &samples, size_t chunk = 10)
    {
        window.StartMeasure();
        for (size_t i = 0; i < samples.size(); i += chunk)
            window.AddData(std::vector<double>(samples.begin() + long(i),
                                               samples.begin() + long(std::min(samples.size(), i + chunk))),
                           0);
        window.StopMeasure();
    }

    static std::vector<double> Ys(const XYLine *line) { return line->YValues(); }

    QChar m_separator;
};

TEST_F(RateWindowTest, RatesOfEmulatedSignals)
{
    const struct {
        const char *name, *className, *model;
        std::vector<double> signal;
        double rate;      // every rate found, per minute
        double tolerance; // one sampling step of the crossing times
        int minimumRates;
    } cases[] = {
        // A period of 4 s: each rate takes two falling crossings, the next period starts afresh.
        {"breathing 0.25 Hz, 40 s", "TfmD647", "D647", emu::SineSignal(0.25, 20000, 10, 25, 1), 15, 0.2, 4},
        // Every crossing after the first closes a beat and opens the next.
        {"pulse 1.2 Hz, 12 s", "TfmS647", "S647", emu::PulseSignal(1.2, 20000, 14), 72, 2.2, 4},
        {"breathing, flat", "TfmD647", "D647", std::vector<double>(2000, 25.0), 0, 0, 0},
        // A flat pulse signal has no falling crossing and so no rate.
        {"pulse, flat", "TfmS647", "S647", std::vector<double>(600, 0.5), 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto window = Make(c.className, c.model);
        Run(*window, c.signal);
        const std::vector<double> rates = Ys(window->Line1);
        if (c.minimumRates == 0) {
            EXPECT_TRUE(rates.empty());
            EXPECT_EQ(window->Line2->Count(), 0);
            continue;
        }
        EXPECT_GE(int(rates.size()), c.minimumRates);
        for (double rate : rates)
            EXPECT_NEAR(rate, c.rate, c.tolerance);
        // Averages only for periods opened after the averaging interval.
        int late = 0;
        for (double x : window->Line1->XValues())
            late += x > window->AverageInterval;
        EXPECT_EQ(window->Line2->Count(), late);
        EXPECT_TRUE(
            window->lbRate->text().startsWith(window->Plot1->LeftAxis()->Caption() + QStringLiteral(" = ")));
    }
    // The breathing window plots block means of two samples: 40 ms apart.
    auto breathing = Make("TfmD647", "D647");
    Run(*breathing, std::vector<double>(100, 25.0));
    ASSERT_EQ(breathing->Line0->Count(), 50);
    EXPECT_NEAR(breathing->Line0->X(1) - breathing->Line0->X(0), 0.04, 1e-12);
}

TEST_F(RateWindowTest, ShortPeriodsAndChaining)
{
    // Baseline 1 with single low samples (one sample every 0.1 s): falling crossings at
    // 10.05, 10.35 (0.3 s later), 15.05 and 27.05 s.
    std::vector<double> signal(300, 1.0);
    for (int i : {100, 103, 150, 270})
        signal[size_t(i)] = 0;
    const struct {
        const char *className, *model;
        std::vector<double> rates;
    } cases[] = {
        // Below 0.5 s the second crossing is ignored and the first one still opens the period.
        {"TfmD647", "D647", {60 / 5.0}},
        // Above 0.2 s: 200 per minute, then each closing crossing opens the next period.
        {"TfmS647", "S647", {200, 60 / 4.7, 60 / 12.0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.className);
        auto window = Make(c.className, c.model, 100000);
        window->edAVG->setText(QStringLiteral("1"));
        Run(*window, signal, signal.size());
        const std::vector<double> rates = Ys(window->Line1);
        ASSERT_EQ(rates.size(), c.rates.size());
        for (size_t i = 0; i < rates.size(); ++i)
            EXPECT_NEAR(rates[i], c.rates[i], 1e-9) << i;
    }
}

TEST_F(RateWindowTest, PulseExportListsTheAveragedRates)
{
    std::vector<double> signal(300, 1.0);
    for (int i : {100, 103, 150, 270})
        signal[size_t(i)] = 0;
    auto window = Make("TfmS647", "S647", 100000);
    Run(*window, signal, signal.size());
    QStringList lines;
    window->GetDataAsText(lines);
    // Means of the rates of the periods opened within the 10 s before each period opened
    // after 10 s: 200 alone, (200 + 12.766) / 2 at (10.05 + 10.35) / 2, then
    // (200 + 12.766 + 5) / 3 at (10.05 + 10.35 + 15.05) / 3.
    EXPECT_EQ(lines.join(QLatin1Char('\n')),
              QStringLiteral("t, c\tЧастота пульса, уд./мин\n10.05\t200\n10.2\t106.383\n11.8167\t72.589"));

    // The breathing window exports its signal.
    auto breathing = Make("TfmD647", "D647");
    Run(*breathing, {25.0, 25.2, 25.4, 25.6});
    lines.clear();
    breathing->GetDataAsText(lines);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("t, c\tdT, °C"), QStringLiteral("0.02\t25.1"),
                                  QStringLiteral("0.06\t25.5")}));
}

TEST_F(RateWindowTest, AveragingIntervalEntry)
{
    const struct {
        QStringList typed;
        QStringList warnings;
        QString caption;
        double interval;
    } cases[] = {
        {{"30,5"}, {}, "Интервал, с=30.5", 30.5},
        {{"30.5"}, {}, "Интервал, с=30.5", 30.5},
        {{"0.5", "121", "abc", "120"},
         {"Введите интервал усреднения должен лежать в пределах от 1 до 120 с.",
          "Введите интервал усреднения должен лежать в пределах от 1 до 120 с.",
          "Введите вещественное число."},
         "Интервал, с=120",
         120},
        {{}, {}, "Интервал, с=10", 10}, // cancelled
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        auto window = Make("TfmS647", "S647");
        QStringList typed = c.typed;
        QStringList offered;
        SetInputQueryHook([&](const QString &, const QString &, QString &value) {
            offered.append(value);
            if (typed.isEmpty())
                return false;
            value = typed.takeFirst();
            return true;
        });
        RecordedBoxes().clear();
        window->sbAVGClick();
        EXPECT_EQ(offered.value(0), QStringLiteral("10")); // the caption's value
        QStringList warnings;
        for (const RecordedBox &box : RecordedBoxes())
            warnings.append(box.text);
        EXPECT_EQ(warnings, c.warnings);
        EXPECT_EQ(window->sbAVG->text(), c.caption);
        EXPECT_EQ(window->AverageInterval, c.interval);
    }
}

TEST_F(RateWindowTest, SignalLimits)
{
    const struct {
        const char *className, *model;
        int mode;
        double min, max;
    } cases[] = {
        {"TfmS647", "S647", 2, -5, 4095}, // raw converter counts: the sensor's limits
        {"TfmS647", "S647", 0, 0, 1},     {"TfmS647", "S647", 3, 0, 1},
        {"TfmD647", "D647", 2, 16, 24},   {"TfmD647", "D647", 0, 16, 24},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.model) + " mode " + std::to_string(c.mode));
        auto window = Make(c.className, c.model);
        window->cbInterpol->setCurrentIndex(c.mode);
        bool handled = false;
        window->OnGetMinValue(QStringLiteral("MIN_VALUE=?"), QStringLiteral("-5"), handled);
        EXPECT_TRUE(handled);
        window->OnGetMaxValue(QStringLiteral("MAX_VALUE=?"), QStringLiteral("4095,0"), handled);
        EXPECT_EQ(window->MinY, c.min);
        EXPECT_EQ(window->MaxY, c.max);
        EXPECT_EQ(window->Plot0->LeftAxis()->Min(), c.min);
        EXPECT_EQ(window->Plot0->LeftAxis()->Max(), c.max);
    }
}

TEST_F(RateWindowTest, RatePlotDuringAndAfterARun)
{
    auto window = Make("TfmS647", "S647");
    EXPECT_EQ(window->MaxX, 5);
    window->StartMeasure();
    EXPECT_FALSE(window->sbAVG->isEnabled());
    EXPECT_EQ(window->Plot1->BottomAxis()->Min(), 5);
    EXPECT_EQ(window->Plot1->BottomAxis()->Max(), 205);
    EXPECT_EQ(window->Plot1->LeftAxis()->Min(), 30);
    EXPECT_EQ(window->Plot1->LeftAxis()->Max(), 200);
    const std::vector<double> pulse = emu::PulseSignal(1.2, 20000, 30);
    for (size_t i = 0; i < 1000; i += 50) {
        window->AddData(std::vector<double>(pulse.begin() + long(i), pulse.begin() + long(i + 50)), 0);
    }
    window->Plot1MouseUp(Qt::LeftButton, 10, 10); // ignored while measuring
    EXPECT_FALSE(window->LineMarker1->Visible());
    window->StopMeasure();
    EXPECT_TRUE(window->sbAVG->isEnabled());
    ASSERT_GT(window->Line2->Count(), 0);
    window->resize(600, 500);
    window->Plot1->resize(560, 200);
    const int x = window->Plot1->BottomAxis()->ValueToPixel(window->Line2->X(0));
    window->Plot1MouseUp(Qt::LeftButton, x, 10);
    EXPECT_TRUE(window->LineMarker1->Visible());
    EXPECT_EQ(window->LineMarker1->Tag(), 0);
    EXPECT_TRUE(window->lbData->text().startsWith(QStringLiteral("Частота пульса, уд./мин = ")));
    QStringList lines;
    window->GetDataAsText(lines);
    EXPECT_EQ(lines.size(), 2); // from the hidden reference (index 0) to the marker
}

} // namespace
