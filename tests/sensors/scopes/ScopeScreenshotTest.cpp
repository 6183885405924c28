// Pictures of the oscilloscope windows with sweeps on screen, for people to look at:
// written to screenshots/<window>.png in the test build folder.
#include "platform/plot/LineMarker.h"
#include "platform/plot/XYLine.h"
#include "platform/plot/XYPlot.h"
#include "sensors/scopes/F347FM.h"
#include "sensors/scopes/R541FM.h"
#include "sensors/scopes/S941FM.h"
#include "sensors/scopes/S947V2FM.h"
#include "sensors/scopes/ScopeWindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <cmath>
#include <cstdio>

namespace
{

// Spreads `periods` full sine periods exactly from the first sample to the last, because the angle
// steps by j / (n - 1). Each sample is rounded to a whole code. For example, with n = 201 and
// periods = 2, sample 100 lands at an angle of 2π and so reads `middle` when phase is 0.
std::vector<double> Wave(int n, double middle, double amplitude, double periods, double phase = 0)
{
    std::vector<double> s(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j)
        s[size_t(j)] = std::round(middle + amplitude * std::sin(2 * M_PI * periods * j / (n - 1) + phase));
    return s;
}

class ScopeScreenshotTest : public ScopeWindowTest
{
protected:
    // Processing events first lets pending layout and paint updates reach the window before it is
    // grabbed. The assertion fails the test if the PNG cannot be written.
    void Save(QWidget *window, const char *name)
    {
        QCoreApplication::processEvents();
        const QString folder = QStringLiteral(VELTRIN_TEST_BIN_DIR "/screenshots");
        QDir().mkpath(folder);
        const QString file = folder + "/" + name + ".png";
        ASSERT_TRUE(window->grab().save(file));
        std::printf("screenshot: %s\n", qPrintable(file));
    }
    // Turns a plot x value into a whole pixel through the bottom axis, so a click can be aimed at
    // a point of the sweep.
    int XPixel(XYPlot *plot, double x) { return int(std::lround(plot->BottomAxis()->ValueToPixel(x))); }
};

TEST_F(ScopeScreenshotTest, TwoChannelOscilloscope)
{
    auto window = Make<TfmS941>("TfmS941", "S941");
    window->Params->cbFreq->setCurrentIndex(3);
    window->Params->cbZeroPosition0->setCurrentIndex(3);
    window->Params->cbZeroPosition1->setCurrentIndex(7);
    // SetupDevice comes before StartMeasure, and each channel's wave is added during the run.
    window->SetupDevice();
    window->StartMeasure();
    window->AddData(Wave(201, 2048, 1600, 2), 0);
    window->AddData(Wave(201, 2048, 900, 5, 1), 1);
    window->StopMeasure();
    // Events are processed after the stop so the plot is laid out before XPixel reads its axis for
    // the click.
    QCoreApplication::processEvents();
    window->Plot0MouseUp(Qt::LeftButton, XPixel(window->Plot0, 3.2), 100);
    Save(window.get(), "S941");
}

TEST_F(ScopeScreenshotTest, VoltageOscilloscopeBothViews)
{
    auto window = Make<TfmR541>("TfmR541", "R541");
    window->Params->cbFreq->setCurrentIndex(3);
    window->Params->cbGain1->setCurrentIndex(1);
    window->Params->cbZeroPosition0->setCurrentIndex(4);
    window->Params->cbZeroPosition1->setCurrentIndex(7);
    window->SetupDevice();
    window->StartMeasure();
    window->AddData(Wave(201, 2048, 1200, 3), 0);
    window->AddData(Wave(201, 2048, 700, 1.5, 0.5), 1);
    window->StopMeasure();
    QCoreApplication::processEvents();
    window->Plot0MouseUp(Qt::LeftButton, XPixel(window->Plot0, 4.0), 100);
    Save(window.get(), "R541-oscillogram");

    // The view handler is called directly after the combo box index is set, then a new run is
    // started for that view.
    window->cbView->setCurrentIndex(1);
    window->cbViewChange();
    window->StartMeasure();
    // Constant sweeps of 3000 and 1500 give the indicator a steady mean code on each channel.
    window->AddData(std::vector<double>(201, 3000), 0);
    window->AddData(std::vector<double>(201, 1500), 1);
    window->StopMeasure();
    Save(window.get(), "R541-indicator");
    // Params is sized to its contents before it is grabbed as a picture of its own.
    window->Params->adjustSize();
    Save(window->Params, "R541-params");
}

TEST_F(ScopeScreenshotTest, VoltageOscilloscopeF347)
{
    // The replies are inserted before Make because Init runs inside Make.
    host.replies.insert("ADC_REF", "3.3");
    host.replies.insert("ADC_DROP", "4096");
    host.replies.insert("MIN_VALUE=?", "-5");
    host.replies.insert("MAX_VALUE=?", "5");
    host.replies.insert("SAMPLE=?", "100");
    host.replies.insert("CAPTION=?", "U");
    host.replies.insert("UNITS=?", "B");
    host.replies.insert("MINMAX 0", "-20.0,20.0");
    host.replies.insert("MINMAX 1", "-10.0,10.0");
    host.replies.insert("SCOPE=?", "1");
    auto window = Make<TfmF347>("TfmF347", "F347");
    window->StartMeasure();
    // Rounding happens inside Wave, before the division. An amplitude of 300 therefore becomes
    // volts between -3 and 3 in steps of 0.01.
    std::vector<double> volts = Wave(101, 0, 300, 2);
    for (double &v : volts)
        v /= 100;
    window->AddData(volts, 0);
    window->StopMeasure();
    Save(window.get(), "F347");
}

TEST_F(ScopeScreenshotTest, FastSensorBothModes)
{
    host.replies.insert("PACKET_SIZE=?", "101");
    host.replies.insert("MIN_VALUE=?", "-0.5");
    host.replies.insert("MAX_VALUE=?", "0.5");
    host.replies.insert("LEVEL=?", "0");
    auto window = Make<TfmS947V2>("TfmS947V2", "S947");
    window->StartMeasure();
    window->AddData(Wave(101, 2048, 1500, 1.5), 0);
    window->StopMeasure();
    Save(window.get(), "S947-packet");

    // The range and frequency replies are replaced before the level switch is turned on and the
    // run restarted.
    host.replies["MIN_VALUE=?"] = "20";
    host.replies["MAX_VALUE=?"] = "110";
    host.replies["FREQ=?"] = "100000";
    window->sbLevel->setChecked(true);
    window->sbLevelClick();
    window->StartMeasure();
    // 150 samples around 65 with an amplitude of 25 stay between 40 and 90, inside the new 20 to
    // 110 range.
    window->AddData(Wave(150, 65, 25, 3), 0);
    window->StopMeasure();
    Save(window.get(), "S947-integration");
}

} // namespace
