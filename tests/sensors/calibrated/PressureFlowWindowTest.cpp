// The blood-pressure and flow windows: the pulsation line and its export, the pressure
// axis that ignores the sensor's limits, the flow run that starts at zero, and the volume
// integrated between the markers.
#include "measure/MeasureWindowFixture.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"
#include "sensors/SensorWindowClasses.h"
#include "sensors/calibrated/Y847FM.h"
#include "sensors/calibrated/Y947FM.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace
{

// The constructor saves the decimal separator and forces '.', so the exported and formatted
// numbers compare as "0.1" rather than in the locale's form. The destructor puts the saved one
// back.
class PressureFlowWindowTest : public MeasureWindowTest
{
protected:
    PressureFlowWindowTest() : m_separator(DecimalSeparator()) { SetDecimalSeparator(QLatin1Char('.')); }
    ~PressureFlowWindowTest() override { SetDecimalSeparator(m_separator); }

    // Creates the window by class name and casts it to the asked type. It then fills model slot 0,
    // the matching "0 : model" title and the sample period, all before the test starts any run.
    template <class Window> std::unique_ptr<Window> Make(const char *className, const char *model, int period)
    {
        std::unique_ptr<TfmMeasureMDI> made = CreateSensorWindow(QString::fromLatin1(className));
        std::unique_ptr<Window> window(dynamic_cast<Window *>(made.release()));
        host.models[0] = QString::fromLatin1(model);
        window->setWindowTitle(QStringLiteral("0 : ") + QString::fromLatin1(model));
        window->Period = period;
        return window;
    }

    // Returns `count` evenly spaced values: Ramp(3, 100) gives 100, 101, 102.
    static std::vector<double> Ramp(int count, double start = 0, double step = 1)
    {
        std::vector<double> values;
        for (int i = 0; i < count; ++i)
            values.push_back(start + i * step);
        return values;
    }

    QChar m_separator;
};

TEST_F(PressureFlowWindowTest, PulsationAfterTenSecondsAndFiftyPoints)
{
    // 1 ms samples in blocks of 20: a point every 20 ms.
    auto window = Make<TfmY847>("TfmY847", "Y847", 1000);
    EXPECT_EQ(window->edAVG->text(), QStringLiteral("20"));
    window->cbInterpol->setCurrentIndex(0);
    window->StartMeasure();
    // 499 blocks of 20 give 499 points, 9.98 s at 20 ms a point, so there is no pulsation point
    // yet.
    window->AddData(std::vector<double>(499 * 20, 100.0), 0);
    EXPECT_EQ(window->Line0->Count(), 499);
    EXPECT_EQ(window->Line1->Count(), 0);
    // The 500th point reaches 500 × 20 ms = 10 s and adds the first pulsation point.
    window->AddData(std::vector<double>(20, 100.0), 0);
    ASSERT_EQ(window->Line1->Count(), 1);
    EXPECT_DOUBLE_EQ(window->Line1->X(0), window->Line0->X(475)); // the 476th point
    EXPECT_EQ(window->Line0->Y(0), 0);                            // relative to the run's first value
    window->StopMeasure();
    // After a run the frequency tool stays hidden and disabled in this window.
    EXPECT_FALSE(window->acToolsFreq->isVisible());
    EXPECT_FALSE(window->acToolsFreq->isEnabled());
}

TEST_F(PressureFlowWindowTest, PressureExportWithPulsation)
{
    // One sample per point every 0.2 s: points at 0.1, 0.3, ...; with 50 points the 10 s are
    // reached and each further point adds the pulsation of the point 25 back.
    auto window = Make<TfmY847>("TfmY847", "Y847", 200000);
    // An averaging block of 1 makes each sample its own point, 0.2 s apart.
    window->edAVG->setText(QStringLiteral("1"));
    window->cbInterpol->setCurrentIndex(0);
    window->StartMeasure();
    window->AddData(Ramp(52, 100), 0); // 100, 101, ...: y = 0, 1, ...
    window->StopMeasure();
    QStringList lines;
    window->GetDataAsText(lines);
    // One header line plus one line for each of the 52 points.
    ASSERT_EQ(lines.size(), 53);
    EXPECT_EQ(lines[0], QStringLiteral("t, с\tP, мм рт. ст.\tdP, мм рт. ст."));
    EXPECT_EQ(lines[1], QStringLiteral("0.1\t0\t"));
    // The dP column stays empty before point 25 and again from point 28 on, as the next checks
    // show.
    EXPECT_EQ(lines[25], QStringLiteral("4.9\t24\t"));
    // Point 25 against the mean of points 0..49 (24.5), ten times: 5.
    EXPECT_EQ(lines[26], QStringLiteral("5.1\t25\t5"));
    EXPECT_EQ(lines[28], QStringLiteral("5.5\t27\t5"));
    EXPECT_EQ(lines[29], QStringLiteral("5.7\t28\t"));
    EXPECT_EQ(lines[52], QStringLiteral("10.3\t51\t"));
}

TEST_F(PressureFlowWindowTest, PressureAxisIgnoresTheSensorsLimits)
{
    auto window = Make<TfmY847>("TfmY847", "Y847", 1000);
    bool handled = false;
    // The sensor reports 0..300, the reply is marked handled, yet the pressure axis stays at
    // -30..180.
    window->OnGetMinValue(QStringLiteral("MIN_VALUE=?"), QStringLiteral("0"), handled);
    window->OnGetMaxValue(QStringLiteral("MAX_VALUE=?"), QStringLiteral("300"), handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(window->Plot0->LeftAxis()->Min(), -30);
    EXPECT_EQ(window->Plot0->LeftAxis()->Max(), 180);
}

TEST_F(PressureFlowWindowTest, FlowRunStartsAtZero)
{
    // `mode` is the cbInterpol index. `first` and `second` are the expected first two points of
    // the run for the samples 5, 6, 7.
    const struct {
        const char *name;
        int mode;
        bool zero;
        double first, second; // the first two points
    } cases[] = {
        {"sensor converts, zero on", 0, true, 0, 1},
        {"sensor converts, zero off", 0, false, 5, 6},
        {"raw counts, zero on", 2, true, 5, 6},
        // Counts through the table y = 2 * count: the zero is taken after the conversion.
        {"program-side table, zero on", 3, true, 0, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto window = Make<TfmY947>("TfmY947", "Y947", 20000);
        window->cbInterpol->setCurrentIndex(c.mode);
        // A table from (0, 0) to (1000, 2000), so the table mode gives y = 2 × count.
        window->CalibrationTable.Insert(0, 0);
        window->CalibrationTable.Insert(1000, 2000);
        // Table limits far wider than the converted values 10..14, so none of them is cut off.
        window->TableMin = -1e6;
        window->TableMax = 1e6;
        window->Timeout = 0.001; // every sample its own point in the table mode
        window->Deflection = 1e9;
        // Each case sets zeroing explicitly, so the default of the check box plays no part.
        window->sbZero->setChecked(c.zero);
        window->StartMeasure();
        window->AddData({5, 6, 7}, 0);
        ASSERT_GE(window->Line0->Count(), 2);
        EXPECT_DOUBLE_EQ(window->Line0->Y(0), c.first);
        EXPECT_DOUBLE_EQ(window->Line0->Y(1), c.second);
    }
}

TEST_F(PressureFlowWindowTest, WorkParameterZero)
{
    // A missing Zero parameter or "1" checks zeroing, while "0" or "2" clears it.
    const struct {
        const char *value;
        bool down;
    } cases[] = {{nullptr, true}, {"1", true}, {"0", false}, {"2", false}};
    for (const auto &c : cases) {
        auto window = Make<TfmY947>("TfmY947", "Y947", 20000);
        // The box starts opposite to the expected state, so each case proves InitExperiment
        // changed it.
        window->sbZero->setChecked(!c.down);
        tMySensor record;
        if (c.value)
            record.Params.Add(QStringLiteral("Zero"), QString::fromLatin1(c.value));
        window->InitExperiment(record);
        EXPECT_EQ(window->sbZero->isChecked(), c.down) << (c.value ? c.value : "none");
    }
}

TEST_F(PressureFlowWindowTest, VolumeBetweenTheMarkers)
{
    // Flow 2x + 1 at x = 0.1 i: the trapezoids are exact, the area from xa to xb is
    // (xb² + xb) - (xa² + xa).
    const struct {
        // `line` and `reference` are the tags of the two markers, and `segments` is the distance
        // between them. The cases cover both orders, adjacent markers, equal markers and the whole
        // line.
        int line, reference;
        int segments;
    } cases[] = {{20, 10, 10}, {10, 20, 10}, {6, 5, 1}, {7, 7, 0}, {0, 29, 29}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + "," + std::to_string(c.reference));
        auto window = Make<TfmY947>("TfmY947", "Y947", 20000);
        for (int i = 0; i < 30; ++i)
            window->Line0->AddXY(0.1 * i, 2 * 0.1 * i + 1);
        window->bb0->show();
        window->LineMarker0->SetTag(c.line);
        window->LineMarker0->SetVisible(true);
        window->StaticMarker0->SetTag(c.reference);
        window->StaticMarker0->SetVisible(true);
        // The enabled state is only worked out by the update handler, so it runs before the check
        // and the execute.
        window->acToolsIntegralUpdate();
        ASSERT_TRUE(window->acToolsIntegral->isEnabled());
        window->acToolsIntegralExecute();
        EXPECT_EQ(window->Line1->Count(), c.segments);
        // Equal tags give no segment, an empty integral and no caption.
        if (c.segments == 0) {
            EXPECT_TRUE(window->Line1->Caption().isEmpty());
            continue;
        }
        const double xa = 0.1 * std::min(c.line, c.reference), xb = 0.1 * std::max(c.line, c.reference);
        const double area = (xb * xb + xb) - (xa * xa + xa);
        // The last point of the running integral is the whole area, whichever marker has the lower
        // tag.
        EXPECT_NEAR(window->Line1->Y(window->Line1->Count() - 1), area, 1e-9);
        EXPECT_EQ(window->Line1->Caption(),
                  QStringLiteral("Площадь = ") + FormatFloat(window->FormatY, area));
    }
}

// The integral needs the run stopped and both markers visible: visible markers during a run, or
// one marker after it, leave the action disabled.
TEST_F(PressureFlowWindowTest, IntegralOnlyWhenIdleWithBothMarkers)
{
    auto window = Make<TfmY947>("TfmY947", "Y947", 20000);
    window->StartMeasure();
    window->AddData(Ramp(10), 0);
    window->LineMarker0->SetVisible(true);
    window->StaticMarker0->SetVisible(true);
    window->acToolsIntegralUpdate();
    EXPECT_FALSE(window->acToolsIntegral->isEnabled()); // measuring
    window->StopMeasure();
    window->LineMarker0->SetVisible(true);
    window->StaticMarker0->SetVisible(false);
    window->acToolsIntegralUpdate();
    EXPECT_FALSE(window->acToolsIntegral->isEnabled());
    window->StaticMarker0->SetVisible(true);
    window->acToolsIntegralUpdate();
    EXPECT_TRUE(window->acToolsIntegral->isEnabled());
}

} // namespace
