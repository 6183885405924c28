// The pressure-and-pulsation window against an emulated Y887 through the program's relay:
// limits per channel on their own plots, the work's range, the paired export, the shared
// time axis, the markers and the derived pulsation curve.
#include "sensors/RelayedSensor.h"
#include "sensors/ShownMainWindow.h"

#include "emulator/sensors/twochannel/TwoChannelModels2.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"
#include "sensors/twochannel/Y887FM.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

namespace
{

struct Y887Rig {
    Y887Rig()
        : model(emu::MakeY887()), sensor("Y887", nullptr, {}, "EMUHUB", [this](emu::SensorEmulator &engine) {
              engine.SetSensorModel(0, model->Model());
          })
    {
        window = sensor.Get<TfmY887>();
    }
    // Lays the window out so that plot pixels mean something.
    void Frame()
    {
        ShowMainWindow(sensor);
        QWidget *frame = window->parentWidget() ? window->parentWidget() : window;
        frame->resize(900, 600);
        WaitUntil([] { return false; }, 150);
        for (XYPlot *plot : {window->PlotF, window->PlotX})
            plot->ReplotNow();
    }
    // One run: pressures and pulsations, N = 1 at 0.1 s.
    void Run(const std::vector<double> &pressure, const std::vector<double> &pulse)
    {
        window->edAVG->setText(QStringLiteral("1"));
        window->Period = 100000;
        window->StartMeasure();
        window->AddData(pressure, 0);
        window->AddData(pulse, 1);
        window->StopMeasure();
    }
    std::shared_ptr<emu::TwoChannelSensor> model;
    RelayedSensor sensor;
    TfmY887 *window = nullptr;
};

// The text with the decimal points of its numbers in the program's separator.
QString Dec(QString text)
{
    return text.replace(QRegularExpression(QStringLiteral("(\\d)\\.(\\d)")),
                        QStringLiteral("\\1") + DecimalSeparator() + QStringLiteral("\\2"));
}

TEST(Y887Window, EachChannelsLimitsStayOnItsOwnPlot)
{
    Y887Rig rig;
    TfmY887 *window = rig.window;
    ASSERT_NE(window, nullptr);
    // Init: both channels with their mode, limits and table; each mode reply re-reads both
    // channels' limits, the shown one last.
    const auto limits = [](int first, int second) {
        const auto sw = [](int n) { return Wire{"SRC_CHANNEL=" + QByteArray::number(n), 0}; };
        return QList<Wire>{sw(first),          {"MIN_VALUE=?", 39}, {"MAX_VALUE=?", 39},
                           sw(second),         {"MIN_VALUE=?", 39}, {"MAX_VALUE=?", 39},
                           {"MIN_FREQ=?", 39}, {"MAX_FREQ=?", 39},  {"FREQ=?", 39}};
    };
    QList<Wire> expected = {{"ADC_REF", 39}, {"ADC_DROP", 39}, {"SRC_CHANNEL=0", 0}, {"MODE=?", 1}};
    expected += limits(1, 0);
    expected += QList<Wire>{
        {"MIN_VALUE=?", 39}, {"MAX_VALUE=?", 39}, {"TABLE=?", 1}, {"SRC_CHANNEL=1", 0}, {"MODE=?", 1}};
    expected += limits(0, 1);
    expected += QList<Wire>{{"MIN_VALUE=?", 39}, {"MAX_VALUE=?", 39}, {"TABLE=?", 1}};
    EXPECT_EQ(ModelPart(rig.sensor.Take()), expected);
    EXPECT_EQ(window->cbChannel->currentText(), QStringLiteral("Пульсации"));
    EXPECT_EQ(rig.model->Channel(), 1);
    EXPECT_FALSE(window->bb1->isVisibleTo(window));
    EXPECT_DOUBLE_EQ(window->PlotF->LeftAxis()->Min(), 700);
    EXPECT_DOUBLE_EQ(window->PlotF->LeftAxis()->Max(), 800);
    EXPECT_DOUBLE_EQ(window->PlotX->LeftAxis()->Min(), -5);
    EXPECT_DOUBLE_EQ(window->PlotX->LeftAxis()->Max(), 5);

    // A channel-1 reply moves only the pulsation plot.
    window->PlotX->LeftAxis()->SetMinMax(-1, 1);
    window->SendCommand(QStringLiteral("MIN_VALUE=?"), 39);
    EXPECT_DOUBLE_EQ(window->PlotX->LeftAxis()->Min(), -5);
    EXPECT_DOUBLE_EQ(window->PlotF->LeftAxis()->Min(), 700);

    // The work's value range is the pressure's, and it is still there at the next start.
    tMySensor work;
    work.Name = "Y887";
    work.Min = 720;
    work.Max = 780;
    work.MinX = 0;
    work.MaxX = 5;
    window->InitExperiment(work);
    EXPECT_DOUBLE_EQ(window->PlotF->LeftAxis()->Min(), 720);
    EXPECT_DOUBLE_EQ(window->PlotX->LeftAxis()->Min(), -5);
    window->StartMeasure();
    EXPECT_DOUBLE_EQ(window->PlotF->LeftAxis()->Max(), 780);
    EXPECT_DOUBLE_EQ(window->PlotX->LeftAxis()->Max(), 5);
    EXPECT_DOUBLE_EQ(window->PlotX->BottomAxis()->Max(), 5);
    window->StopMeasure();
}

TEST(Y887Window, PairsTheChannelsAndExportsWithoutTheDerivedCurve)
{
    Y887Rig rig;
    TfmY887 *window = rig.window;
    ASSERT_NE(window, nullptr);
    window->edAVG->setText(QStringLiteral("2"));
    window->Period = 250000;
    window->StartMeasure();
    window->AddData({750, 752, 754}, 0);
    EXPECT_EQ(window->LineF->Count(), 0);
    window->AddData({0.1, 0.2, -0.3, 0.35, 1}, 1);
    window->AddData({756, 760}, 0);
    window->StopMeasure();
    ASSERT_EQ(window->LineF->Count(), 2);
    window->stbDataDblClick();
    EXPECT_TRUE(window->LineC->Active());
    QStringList lines;
    window->GetDataAsText(lines);
    EXPECT_EQ(lines.join(u'|'),
              Dec(QStringLiteral("t, с\tP, мм рт. ст.\tДавление|0.0\t751\t0.15|0.5\t755\t0.025")));
    EXPECT_EQ(window->StatusText(), Dec(QStringLiteral("P, мм рт. ст. = 755\tДавление = 0.025")));
}

TEST(Y887Window, DerivedCurveUsesEveryWholeBlockOfTwenty)
{
    const struct {
        int points;
        std::vector<int> at; // the pressure points whose times the curve takes
    } cases[] = {{45, {10, 30}}, {40, {10, 30}}, {20, {10}}, {19, {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.points);
        XYLine pressure(nullptr), curve(nullptr);
        for (int i = 0; i < c.points; ++i)
            pressure.AddXY(0.1 * i, i % 2 ? 752 : 748); // mean 750 over a block
        TfmY887::DerivedCurve(pressure, curve);
        ASSERT_EQ(curve.Count(), int(c.at.size()));
        for (size_t k = 0; k < c.at.size(); ++k) {
            EXPECT_DOUBLE_EQ(curve.X(int(k)), pressure.X(c.at[k]));
            EXPECT_DOUBLE_EQ(curve.Y(int(k)), -2); // point 10 (or 30) is 748
        }
    }

    // On the window: switched on it is computed, switched off it keeps its points, and
    // during a run the double click does nothing.
    Y887Rig rig;
    TfmY887 *window = rig.window;
    ASSERT_NE(window, nullptr);
    std::vector<double> pressure(45), pulse(45, 0);
    for (int i = 0; i < 45; ++i)
        pressure[size_t(i)] = i % 2 ? 752 : 748;
    rig.Run(pressure, pulse);
    window->stbDataDblClick();
    EXPECT_TRUE(window->LineC->Active());
    EXPECT_EQ(window->LineC->Count(), 2);
    window->stbDataDblClick();
    EXPECT_FALSE(window->LineC->Active());
    EXPECT_EQ(window->LineC->Count(), 2);
    window->StartMeasure();
    window->stbDataDblClick();
    EXPECT_FALSE(window->LineC->Active());
    window->StopMeasure();
}

TEST(Y887Window, TimeAxisIsSharedByZoomAndUndo)
{
    Y887Rig rig;
    TfmY887 *window = rig.window;
    ASSERT_NE(window, nullptr);
    window->SetXRange(0, 20);
    for (XYPlot *plot : {window->PlotF, window->PlotX}) {
        SCOPED_TRACE(plot->objectName().toStdString());
        XYPlot *other = plot == window->PlotF ? window->PlotX : window->PlotF;
        // What the plot does on a user zoom: tells the window, then changes the axis.
        Q_EMIT plot->ZoomAboutToHappen(plot->BottomAxis());
        plot->BottomAxis()->SetMinMax(4, 8);
        EXPECT_DOUBLE_EQ(other->BottomAxis()->Min(), 4);
        EXPECT_DOUBLE_EQ(other->BottomAxis()->Max(), 8);
        Q_EMIT other->DoubleClicked();
        EXPECT_DOUBLE_EQ(plot->BottomAxis()->Max(), 20);
        EXPECT_DOUBLE_EQ(other->BottomAxis()->Max(), 20);
    }
}

TEST(Y887Window, MarkersAndHorizontalMarkers)
{
    Y887Rig rig;
    TfmY887 *window = rig.window;
    ASSERT_NE(window, nullptr);
    rig.Run({750, 751, 752, 753, 754, 755}, {0.5, 1, 1.5, 2, 2.5, 3});
    window->SetXRange(0, 1);
    window->PlotX->LeftAxis()->SetMinMax(-10, 10);
    rig.Frame();
    auto px = [&](XYPlot *plot, double t) { return int(std::lround(plot->BottomAxis()->ValueToPixel(t))); };
    auto py = [&](double v) { return int(std::lround(window->PlotX->LeftAxis()->ValueToPixel(v))); };

    // Right click at point 1, left click at point 4 (on the other plot).
    window->PlotMouseUp(window->PlotF, Qt::RightButton, px(window->PlotF, 0.1), 10);
    EXPECT_EQ(window->lbData->text(),
              Dec(QStringLiteral("P, мм рт. ст. = 751\r\nДавление = 1\r\nt, с = -0.1")));
    EXPECT_TRUE(window->LineMarkerX->Visible()); // shown at point 0
    window->PlotMouseUp(window->PlotX, Qt::LeftButton, px(window->PlotX, 0.41), 10);
    EXPECT_EQ(window->LineMarkerF->Tag(), 4);
    EXPECT_EQ(window->StaticMarkerX->Tag(), 1);
    EXPECT_EQ(window->lbData->text(),
              Dec(QStringLiteral("P, мм рт. ст. = 754\r\nДавление = 2.5\r\nt, с = 0.4")));
    EXPECT_EQ(window->StatusText(), Dec(QStringLiteral("P, мм рт. ст. = 754\tДавление = 2.5\tt, с = 0.3")));

    // Horizontal markers: only on the pulsation plot.
    window->sbMarker->setChecked(true);
    const QString before = window->lbData->text();
    window->PlotMouseUp(window->PlotF, Qt::LeftButton, 100, 100);
    EXPECT_EQ(window->lbData->text(), before);
    window->PlotMouseUp(window->PlotX, Qt::RightButton, 100, py(3.5));
    window->PlotMouseUp(window->PlotX, Qt::LeftButton, 100, py(5.0));
    const double difference = window->hLineMarkerX->Position() - window->hStaticMarkerX->Position();
    EXPECT_NEAR(window->hStaticMarkerX->Position(), 3.5, 0.1); // a pixel is 20 / (plot height)
    EXPECT_NEAR(difference, 1.5, 0.2);
    EXPECT_EQ(window->lbData->text(),
              QStringLiteral(" dДавление = ") + FormatFloat(window->FormatY, difference, DecimalSeparator()));
    EXPECT_EQ(window->LineMarkerF->Tag(), 4);
}

} // namespace
