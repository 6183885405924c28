// The modes of one quantity against another: the abscissa chooser's entries, the curves and
// range labels it sets up, the points the sensor values give in percent of their ranges,
// and the fall-backs to the time mode.
#include "ShellFixture.h"

#include "measure/CalibratedSensorFM.h"
#include "measure/PreProcessSetupFM.h"
#include "measure/PreProcessTplFM.h"
#include "measure/RangeLabel.h"
#include "measure/TTFM.h"
#include "platform/plot/XYPlot.h"
#include "platform/widgets/InputQuery.h"
#include "shell/MainFM.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include <map>

namespace
{

// A sensor window whose current values the test sets, per channel; a channel without a
// value gives none.
class ValueWindow : public TfmCalibratedSensor
{
public:
    std::map<int, double> values;
    bool GetCurrentValue(int channel, double &value) override
    {
        const auto it = values.find(channel);
        if (it == values.end())
            return false;
        value = it->second;
        return true;
    }
};

struct ChooserSeen {
    QStringList items;
    int index = -1;
    bool enabled = true;
};

class YXModesTest : public ::testing::Test
{
protected:
    YXModesTest()
    {
        main = std::make_unique<TfmMain>();
        mode = main->findChild<QComboBox *>(QStringLiteral("cbMode"));
    }
    ~YXModesTest() override { SetInputQueryHook(nullptr); }

    ValueWindow *Open(int tag, const QString &model, const QString &caption, double min, double max)
    {
        auto *window = new ValueWindow;
        window->setWindowTitle(QString::number(tag) + QStringLiteral(" : ") + model);
        window->Tag = tag;
        window->ModelCode = model;
        window->Plot0->LeftAxis()->SetCaption(caption);
        window->Plot0->LeftAxis()->SetMinMax(min, max);
        main->MdiArea()->addSubWindow(window)->show();
        return window;
    }
    static void AddSecondPlot(ValueWindow *window, const QString &caption, double min, double max)
    {
        auto *plot = new XYPlot(window);
        plot->setObjectName(QStringLiteral("Plot1"));
        plot->LeftAxis()->SetCaption(caption);
        plot->LeftAxis()->SetMinMax(min, max);
    }
    // Chooses the mode; the chooser, when it shows, is answered with `entry` (-1 cancels).
    ChooserSeen SetMode(int index, int entry = 0)
    {
        ChooserSeen seen;
        // The answer lives only as long as this call: a mode that shows no chooser leaves
        // no answer behind for the next one.
        QTimer answer;
        answer.setSingleShot(true);
        QObject::connect(&answer, &QTimer::timeout, [&seen, entry] {
            auto *chooser = qobject_cast<TfmPreProcessSetup *>(QApplication::activeModalWidget());
            if (!chooser)
                return;
            for (int i = 0; i < chooser->cbX->count(); ++i)
                seen.items.append(chooser->cbX->itemText(i));
            seen.index = chooser->cbX->currentIndex();
            seen.enabled = chooser->cbX->isEnabled();
            if (entry < 0) {
                chooser->bbCancel->click();
                return;
            }
            chooser->cbX->setCurrentIndex(entry);
            chooser->bbOK->click();
        });
        answer.start(0);
        mode->setCurrentIndex(index);
        main->cbModeChange();
        return seen;
    }
    TfmPreProcessTpl *YX() const { return qobject_cast<TfmPreProcessTpl *>(main->GetPresentationWindow()); }
    static QStringList Points(const XYLine *curve)
    {
        QStringList points;
        for (int i = 0; i < curve->Count(); ++i)
            points.append(QStringLiteral("%1;%2").arg(curve->X(i)).arg(curve->Y(i)));
        return points;
    }

    // A pH meter with its electrode voltage as second plot, a voltage sensor and a
    // thermometer that gives no value yet.
    void OpenThreeWindows()
    {
        meter = Open(0, QStringLiteral("R847"), QStringLiteral("pH"), 0, 14);
        AddSecondPlot(meter, QStringLiteral("E, мВ"), -500, 500);
        voltage = Open(1, QStringLiteral("R647"), QStringLiteral("U, В"), 0, 10);
        thermometer = Open(2, QStringLiteral("D347"), QStringLiteral("t, °C"), 0, 100);
    }

    TestProgramFolder folder{{"UseFTDI=0", "UseCDC=0", "UseHID=0", "UseBLE=0", "Timeout=0"}};
    BoxRecorder boxes;
    std::unique_ptr<TfmMain> main;
    QComboBox *mode = nullptr;
    ValueWindow *meter = nullptr;
    ValueWindow *voltage = nullptr;
    ValueWindow *thermometer = nullptr;
};

} // namespace

TEST_F(YXModesTest, OneWindowIsTheAbscissaAndGivesNoCurve)
{
    Open(3, QStringLiteral("R647"), QStringLiteral("U, В"), -2, 8);
    const ChooserSeen seen = SetMode(MeasureMode::OneOfOther);
    EXPECT_EQ(seen.items, QStringList{QStringLiteral("3 : R647 (U, В)")});
    ASSERT_NE(YX(), nullptr);
    EXPECT_EQ(main->XListIndex(), 3);
    EXPECT_EQ(main->YListIndex(), -100);
    EXPECT_TRUE(YX()->Labels().isEmpty());
    EXPECT_EQ(YX()->Curves().size(), 1);
    EXPECT_EQ(YX()->Plot0->BottomAxis()->Caption(), QStringLiteral("U, В"));
    EXPECT_EQ(YX()->Plot0->BottomAxis()->Min(), -2);
    EXPECT_EQ(YX()->Plot0->BottomAxis()->Max(), 8);
    EXPECT_FALSE(YX()->Line0->PointsVisible());
    EXPECT_EQ(YX()->Tag, -2);
}

TEST_F(YXModesTest, EveryOtherPlotBecomesACurveInPercentOfItsRange)
{
    OpenThreeWindows();
    const ChooserSeen seen = SetMode(MeasureMode::OneOfOther, 0);
    EXPECT_EQ(seen.items,
              (QStringList{"0.0 : R847 (pH)", "0.1 : R847 (E, мВ)", "1 : R647 (U, В)", "2 : D347 (t, °C)"}));
    EXPECT_EQ(seen.index, 0);
    EXPECT_TRUE(seen.enabled);
    TfmPreProcessTpl *yx = YX();
    ASSERT_NE(yx, nullptr);
    EXPECT_EQ(main->XListIndex(), 0);
    EXPECT_EQ(main->YListIndex(), -10);
    EXPECT_TRUE(yx->IsNormalised());

    // The meter's second plot is the first curve: Line0, red, fed from channel 1.
    const QList<XYLine *> curves = yx->Curves();
    ASSERT_EQ(curves.size(), 3);
    const QStringList names{curves[0]->objectName(), curves[1]->objectName(), curves[2]->objectName()};
    EXPECT_EQ(names, (QStringList{"Line0", "Line2", "Line3"}));
    EXPECT_EQ(curves[0]->Tag(), 256);
    EXPECT_EQ(curves[1]->Tag(), 1);
    EXPECT_EQ(curves[2]->Tag(), 2);
    EXPECT_EQ(curves[0]->PenColor(), PlotColors::Red);
    EXPECT_EQ(curves[1]->PenColor(), PlotColors::Blue);
    EXPECT_EQ(curves[2]->PenColor(), PlotColors::Lime);
    ASSERT_EQ(yx->Labels().size(), 3);
    EXPECT_EQ(yx->Labels()[0]->Text(), QStringLiteral("E,\u00A0мВ ( -500 .. 500 )"));
    EXPECT_EQ(yx->Labels()[0]->objectName(), QStringLiteral("JvLabel256"));

    // A block of a window that is not the abscissa adds nothing; the abscissa's block adds
    // one point per curve whose source gives a value.
    meter->values = {{0, 7}, {1, 250}};
    voltage->values = {{0, 2.5}};
    main->FeedPresentation(voltage);
    EXPECT_EQ(yx->Line0->Count(), 0);
    main->FeedPresentation(meter);
    meter->values = {{0, 8}, {1, -500}};
    main->FeedPresentation(meter);
    EXPECT_EQ(Points(curves[0]), (QStringList{"7;75", "8;0"}));
    EXPECT_EQ(Points(curves[1]), (QStringList{"7;25", "8;25"}));
    EXPECT_EQ(curves[2]->Count(), 0);
    EXPECT_DOUBLE_EQ(yx->GetCurveValue(curves[0], 0), 250);

    // The export of the main data table reads the curves back in real units.
    mode->setCurrentIndex(MeasureMode::OneOfOther);
    QStringList merged;
    main->MergeWindowData(merged, {QStringList{"x"}});
    ASSERT_EQ(merged.size(), 1); // the thermometer's empty curve limits the rows
}

TEST_F(YXModesTest, PressModeFollowsTheLastPointUntilItIsStored)
{
    OpenThreeWindows();
    SetMode(MeasureMode::OneOfOtherByPress, 2); // the voltage is the abscissa
    TfmPreProcessTpl *yx = YX();
    ASSERT_NE(yx, nullptr);
    EXPECT_TRUE(yx->Line0->PointsVisible());
    EXPECT_EQ(main->XListIndex(), 1);
    XYLine *ph = yx->Line0;
    ASSERT_EQ(ph->Tag(), 0);

    voltage->values = {{0, 1}};
    meter->values = {{0, 7}, {1, 0}};
    main->FeedPresentation(voltage);
    meter->values = {{0, 14}, {1, 0}};
    voltage->values = {{0, 2}};
    main->FeedPresentation(voltage);
    EXPECT_EQ(Points(ph), QStringList{"2;100"}); // the first point follows the values

    // A press stores a new point without asking anything; the next block moves it.
    int asked = 0;
    SetInputQueryHook([&asked](const QString &, const QString &, QString &) { return ++asked, false; });
    main->acMeasureSavePointExecute();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(Points(ph), (QStringList{"2;100", "2;100"}));
    voltage->values = {{0, 3}};
    main->FeedPresentation(voltage);
    EXPECT_EQ(Points(ph), (QStringList{"2;100", "3;100"}));

    // Dropping takes the last point of the curves but never their only one, and leaves
    // the abscissa of the manual modes alone.
    main->acMeasureDropPointExecute();
    main->acMeasureDropPointExecute();
    EXPECT_EQ(Points(ph), QStringList{"2;100"});
    EXPECT_EQ(main->Abscissa(), 0);
}

TEST_F(YXModesTest, ModesFallBackToTimeWithoutAChoice)
{
    // No measurement window: a warning and mode 0.
    SetMode(MeasureMode::OneOfOther);
    EXPECT_EQ(mode->currentIndex(), MeasureMode::Time);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Недостаточно датчиков для вывода данной зависимости."));
    EXPECT_EQ(YX(), nullptr);

    // A G647 window fixes the abscissa to its plot; a cancelled chooser goes back to mode 0
    // silently and frees the Y-versus-X window.
    Open(0, QStringLiteral("R647"), QStringLiteral("U, В"), 0, 10);
    Open(1, QStringLiteral("G647"), QStringLiteral("x, мм"), 0, 100);
    Open(2, QStringLiteral("R647"), QStringLiteral("U, В"), 0, 10);
    const ChooserSeen seen = SetMode(MeasureMode::OneOfOtherByPress, -1);
    EXPECT_EQ(seen.items.size(), 3);
    EXPECT_EQ(seen.index, 1);
    EXPECT_FALSE(seen.enabled);
    EXPECT_EQ(mode->currentIndex(), MeasureMode::Time);
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(main->GetPresentationWindow(), nullptr);
    EXPECT_EQ(main->XListIndex(), -100);

    // The two-temperature window of a work is no window of these modes: the other modes
    // leave it in place.
    auto *tt = new TfmTT(main.get(), main.get());
    main->SetPresentationWindow(tt);
    SetMode(MeasureMode::ByPress);
    SetMode(MeasureMode::Time);
    EXPECT_EQ(main->GetPresentationWindow(), tt);
}
