// The calibrated-sensor window: block means in the point-entry modes, the program-side
// conversion with its adaptive blocks, the marker readout, the export lines, the start and
// stop of a run and the initialisation by model code.
#include "CalibratedWindowFixture.h"

#include "measure/AutoAddLink.h"
#include "measure/CalibratedSensorFM.h"
#include "measure/PresentationFeeds.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

namespace
{

class CalibratedSensorTest : public MeasureWindowTest
{
protected:
    std::unique_ptr<TfmCalibratedSensor> Make(const QString &model = QStringLiteral("R647"))
    {
        host.models[0] = model;
        auto window = std::make_unique<TfmCalibratedSensor>();
        window->setWindowTitle(QStringLiteral("0 : ") + model);
        window->Tag = 0;
        return window;
    }
    // Samples of channel 0 as one pump block.
    static void Feed(TfmCalibratedSensor &window, const std::vector<double> &values)
    {
        window.AddData(values, 0);
    }
    static std::vector<std::pair<double, double>> PointsOf(const XYLine *line)
    {
        std::vector<std::pair<double, double>> points;
        for (int i = 0; i < line->Count(); ++i)
            points.emplace_back(line->X(i), line->Y(i));
        return points;
    }

    TestModes modes;
};

} // namespace

TEST_F(CalibratedSensorTest, MeansOfTimeModeSitInTheMiddleOfTheirBlocks)
{
    auto window = Make();
    window->edAVG->setText(QStringLiteral("4"));
    window->StartMeasure();
    Feed(*window, {1, 2, 3, 4, 5, 6});
    Feed(*window, {7, 8, 9});
    ASSERT_EQ(window->Line0->Count(), 2);
    EXPECT_NEAR(window->Line0->X(0), 0.04, 1e-12);
    EXPECT_EQ(window->Line0->Y(0), 2.5);
    EXPECT_NEAR(window->Line0->X(1), 0.12, 1e-12);
    EXPECT_EQ(window->Line0->Y(1), 6.5);
    EXPECT_EQ(window->LineMarker0->Tag(), 1);
    EXPECT_TRUE(window->StatusText().endsWith(QStringLiteral(" = 6,5")) ||
                window->StatusText().endsWith(QStringLiteral(" = 6.5")))
        << window->StatusText().toStdString();
    Feed(*window, {1000});
    window->AddData({1, 1, 1, 1}, 1); // other channels are no part of the line
    EXPECT_EQ(window->Line0->Count(), 2);
}

TEST_F(CalibratedSensorTest, PointEntryModesTakeStoredPointsAtTheMainWindowsAbscissa)
{
    auto window = Make();
    window->edAVG->setText(QStringLiteral("1"));

    // Modes 1 and 2: the last point follows the live value until the user stores one.
    for (int mode : {MeasureMode::ByPress, MeasureMode::VariableStep}) {
        modes.mode = mode;
        window->StartMeasure();
        modes.abscissa = 1;
        Feed(*window, {10, 11, 12});
        EXPECT_EQ(PointsOf(window->Line0), (std::vector<std::pair<double, double>>{{1, 12}})) << mode;
        modes.pending = true;
        modes.abscissa = 2;
        Feed(*window, {13});
        EXPECT_EQ(PointsOf(window->Line0), (std::vector<std::pair<double, double>>{{1, 12}, {2, 13}}))
            << mode;
        Feed(*window, {14});
        // 13 was stored at 2; 14 then replaces it as the live preview of the next point.
        EXPECT_EQ(PointsOf(window->Line0), (std::vector<std::pair<double, double>>{{1, 12}, {2, 14}}))
            << mode;
        window->StopMeasure();
    }

    // Mode 3: only stored points.
    modes.mode = MeasureMode::TypedAbscissa;
    window->StartMeasure();
    Feed(*window, {1, 2});
    EXPECT_EQ(window->Line0->Count(), 0);
    modes.pending = true;
    modes.abscissa = 7.5;
    Feed(*window, {3, 4});
    EXPECT_EQ(PointsOf(window->Line0), (std::vector<std::pair<double, double>>{{7.5, 3}}));
}

TEST_F(CalibratedSensorTest, ProgramSideModeConvertsRawSamplesInAdaptiveBlocks)
{
    auto window = Make();
    window->CalibrationTable.Insert(100, 0.0);
    window->CalibrationTable.Insert(200, 10.0);
    window->CalibrationTable.Insert(300, 30.0);
    window->TableMin = 0;
    window->TableMax = 25;
    EXPECT_EQ(window->Interpolate(150), 5.0);
    EXPECT_EQ(window->Interpolate(50), 0.0);
    EXPECT_EQ(window->Interpolate(350), 25.0);

    window->cbInterpol->setCurrentIndex(TfmDatCMeasureMDI::AdcCalibrated);
    window->Period = 1000;
    window->StartMeasure();
    // 20 samples per block of 0.02 s, the first mean at 0; raw 150 is 5.0, raw 170 is 7.0.
    Feed(*window, std::vector<double>(40, 150));
    ASSERT_EQ(window->Line0->Count(), 2);
    EXPECT_NEAR(window->Line0->X(1), 0.02, 1e-12);
    std::vector<double> step(5, 150);
    step.resize(20, 170);
    Feed(*window, step);
    EXPECT_EQ(window->Line0->Count(), 22);
    EXPECT_EQ(window->Line0->Y(21), 7.0);

    // A table that cannot convert shows the raw value instead of an invented one.
    window->CalibrationTable.Clear();
    window->CalibrationTable.Insert(100, 0.0);
    EXPECT_EQ(window->Interpolate(123), 123.0);
}

TEST_F(CalibratedSensorTest, StartAndStopLockAndFreeTheWindow)
{
    auto window = Make();
    window->Line0->AddXY(1, 1);
    window->StartMeasure();
    EXPECT_EQ(window->Line0->Count(), 0);
    EXPECT_TRUE(window->bb0->isHidden());
    EXPECT_FALSE(window->cbInterpol->isEnabled());
    EXPECT_FALSE(window->acCalibrateTable->isEnabled());
    EXPECT_FALSE(window->sbAutoMinMax->isEnabled());
    window->StopMeasure();
    EXPECT_FALSE(window->bb0->isHidden());
    EXPECT_TRUE(window->cbInterpol->isEnabled());
    EXPECT_TRUE(window->acCalibrateTable->isEnabled());

    // Continuing the curve keeps the line and shows the page of its last point.
    window->SetXRange(0, 20);
    window->Line0->AddXY(47, 1);
    modes.continueCurve = true;
    window->StartMeasure();
    EXPECT_EQ(window->Line0->Count(), 1);
    EXPECT_EQ(window->Plot0->BottomAxis()->Min(), 40);
    EXPECT_EQ(window->Plot0->BottomAxis()->Max(), 60);
}

TEST_F(CalibratedSensorTest, InitCaptionsTheValueAxisByModelWhenTheSensorNamesNothing)
{
    const struct {
        const char *model;
        const char *caption, *units;
        const char *axis;
    } cases[] = {
        {"D847", "", "", "t, °C"}, {"V849", "", "", "B, мТл"}, {"Y967", "", "", "Qv, см^3/с"},
        {"Z123", "", "", ""},      {"R647", "", "мВ", ", мВ"}, // the sensor's units stand
    };
    for (const auto &c : cases) {
        host.replies = {{"CAPTION=?", c.caption}, {"UNITS=?", c.units}, {"ADC_REF", "3.3"},
                        {"ADC_DROP", "4096"},     {"TABLE=?", "B"},     {"MIN_VALUE=?", "0"},
                        {"MAX_VALUE=?", "10"}};
        auto window = Make(QString::fromLatin1(c.model));
        window->Init();
        EXPECT_EQ(window->Plot0->LeftAxis()->Caption(), QString::fromUtf8(c.axis)) << c.model;
    }
}

TEST_F(CalibratedSensorTest, S847StartsOnFiveSecondsUnlessItsSwitchIsGiven)
{
    host.replies = {{"ADC_REF", "3.3"}, {"ADC_DROP", "4096"}, {"MIN_VALUE=?", "0"}, {"MAX_VALUE=?", "10"}};
    auto window = Make(QStringLiteral("S847"));
    window->Init();
    EXPECT_EQ(window->Plot0->BottomAxis()->Max(), 5);
    SetCommandLine({QStringLiteral("/s847")});
    auto other = Make(QStringLiteral("S847"));
    other->Init();
    EXPECT_EQ(other->Plot0->BottomAxis()->Max(), 20);
    for (const char *model : {"R047", "J347", "R647"}) {
        auto marked = Make(QString::fromLatin1(model));
        marked->Init();
        EXPECT_EQ(marked->sbMarker->isHidden(), std::string(model) == "R647") << model;
    }
}

TEST_F(CalibratedSensorTest, ClicksPlaceMarkersOnTheNearestPointAndReadThemOut)
{
    auto window = Make();
    window->resize(900, 420);
    window->show();
    window->StopMeasure(); // idle: bb0 shown
    for (int i = 0; i <= 12; ++i)
        window->Line0->AddXY(i, i * 10);
    window->Plot0->ReplotNow();
    PlotAxis *bottom = window->Plot0->BottomAxis();
    PlotAxis *left = window->Plot0->LeftAxis();
    bottom->SetMinMax(0, 20);
    left->SetMinMax(0, 200);
    window->Plot0->ReplotNow();
    auto px = [&](double x) { return int(std::lround(bottom->ValueToPixel(x))); };
    const int py = int(left->ValueToPixel(50));

    // Nearest by x: 1.4 marks the point at 1.
    window->Plot0MouseUp(Qt::LeftButton, px(1.4), py);
    EXPECT_TRUE(window->LineMarker0->Visible());
    EXPECT_EQ(window->LineMarker0->Tag(), 1);
    window->Plot0MouseUp(Qt::LeftButton, px(10), py);
    window->Plot0MouseUp(Qt::RightButton, px(4), py);
    EXPECT_EQ(window->StaticMarker0->Tag(), 4);
    EXPECT_TRUE(window->lbData->text().contains(QStringLiteral("= 6")))
        << window->lbData->text().toStdString();

    // A right click on the vertical axis drops the reference: the difference is x itself.
    window->Plot0MouseUp(Qt::RightButton, px(0) - 20, py);
    EXPECT_FALSE(window->StaticMarker0->Visible());
    EXPECT_EQ(window->lbData->text(),
              QStringLiteral("a, ° = 100\r\nt, c = 10.0\r\ndt, c = 10.0").replace('.', DecimalSeparator()));

    // The export runs from the reference (now none: the first point) to the line marker.
    QStringList lines;
    window->GetDataAsText(lines);
    EXPECT_EQ(lines.size(), 12);
    EXPECT_EQ(lines.first(), QStringLiteral("t, c\ta, °"));

    window->Plot0->ReplotNow();
    QImage shot = window->grab().toImage();
    shot.save(QStringLiteral("calibrated-sensor.png"));
    EXPECT_FALSE(shot.isNull());

    // Nothing happens while measuring (bb0 hidden), nor on an empty line.
    window->StartMeasure();
    window->Plot0MouseUp(Qt::LeftButton, px(3), py);
    EXPECT_FALSE(window->LineMarker0->Visible());
    window->StopMeasure();
    window->Plot0MouseUp(Qt::LeftButton, px(3), py);
    EXPECT_FALSE(window->LineMarker0->Visible());
    lines.clear();
    window->GetDataAsText(lines);
    EXPECT_EQ(lines, QStringList{QStringLiteral("t, c\ta, °")});
}

TEST_F(CalibratedSensorTest, HorizontalMarkersReadValueDifferences)
{
    auto window = Make();
    window->resize(640, 400);
    window->show();
    window->StopMeasure();
    window->sbMarker->setChecked(true);
    window->Plot0->LeftAxis()->SetMinMax(0, 100);
    window->Plot0->ReplotNow();
    PlotAxis *left = window->Plot0->LeftAxis();
    window->Plot0MouseUp(Qt::RightButton, 100, int(left->ValueToPixel(20)));
    window->Plot0MouseUp(Qt::LeftButton, 100, int(left->ValueToPixel(70)));
    EXPECT_TRUE(window->hLineMarker0->Visible());
    EXPECT_TRUE(window->hStaticMarker0->Visible());
    const double d = window->hLineMarker0->Position() - window->hStaticMarker0->Position();
    EXPECT_NEAR(d, 50, 1.0);
    EXPECT_TRUE(window->lbData->text().startsWith(QStringLiteral(" da, ° = ")));
}

namespace
{

// Stand-ins of the presentation windows that the calibrated windows feed.
class FieldMap : public QWidget, public tFieldMapFeed
{
public:
    void SetB(double induction) override { inductions.push_back(induction); }
    void SetR(double) override {}
    std::vector<double> inductions;
};

class TwoTemperatures : public QWidget, public tTwoTemperatureFeed
{
public:
    TwoTemperatures()
    {
        plot = new XYPlot(this);
        lines[0] = new XYLine(plot);
        lines[1] = new XYLine(plot);
    }
    XYLine *TemperatureLine(int which) override { return lines[which]; }
    void TemperaturePointAdded(XYLine *line) override { added.push_back(line->Count()); }
    XYPlot *plot;
    XYLine *lines[2];
    std::vector<int> added;
};

} // namespace

TEST_F(CalibratedSensorTest, MeansFeedThePresentationWindowsAndTheProcessingTable)
{
    auto window = Make(QStringLiteral("D347"));
    window->edAVG->setText(QStringLiteral("2"));
    {
        FieldMap fieldMap;
        modes.presentation = &fieldMap;
        window->StartMeasure();
        Feed(*window, {1, 3, 5, 7});
        EXPECT_EQ(fieldMap.inductions, (std::vector<double>{2, 6}));
        modes.presentation = nullptr;
    }

    // The D347 window of list index 0 fills the first line of the two-temperature window,
    // and while that window is open its table button stays hidden.
    TwoTemperatures temperatures;
    modes.presentation = &temperatures;
    Feed(*window, {9, 11});
    EXPECT_EQ(temperatures.lines[0]->Count(), 3);
    EXPECT_EQ(temperatures.lines[1]->Count(), 0);
    EXPECT_EQ(temperatures.added, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(temperatures.lines[0]->Y(2), 10);
    window->StopMeasure();
    EXPECT_TRUE(window->bb0->isHidden());

    // Automatic transfer: every new point is sent once, also several of one block, and a
    // block without a new point sends nothing again.
    modes.presentation = nullptr;
    SetAutoAddQuery([] { return true; });
    auto noQuery = qScopeGuard([] { SetAutoAddQuery({}); });
    window->StartMeasure();
    window->StopMeasure();
    EXPECT_FALSE(window->bb0->isHidden());
    window->ChosenPoints.clear();
    Feed(*window, {1, 1, 2, 2});
    Feed(*window, {3});
    EXPECT_EQ(window->ChosenPoints, (std::vector<int>{0, 1}));
    Feed(*window, {3});
    EXPECT_EQ(window->ChosenPoints, (std::vector<int>{0, 1, 2}));
}

TEST_F(CalibratedSensorTest, TableAndModeRepliesSetTheToolBarAndTheCombo)
{
    const struct {
        const char *reply;
        QChar letter;
        bool user, base;
    } tables[] = {
        {"U", 'U', true, false},
        {"B", 'B', false, true},
        {"XY", '?', false,
         false}, // neither a letter nor the no-tables error: the command's seventh character
    };
    for (const auto &t : tables) {
        host.replies = {{"TABLE=?", t.reply}};
        auto window = Make();
        window->acTableBase->setChecked(false);
        window->SendCommand(QStringLiteral("TABLE=?"), 1);
        EXPECT_EQ(window->TableLetter, t.letter) << t.reply;
        EXPECT_EQ(window->acTableUser->isChecked(), t.user) << t.reply;
        EXPECT_EQ(window->acTableBase->isChecked(), t.base) << t.reply;
    }

    // "A" to "MODE=?" selects the raw mode without sending a mode command; every mode
    // reply is followed by the seven queries of caption, units, range and period.
    host.replies = {{"MODE=?", "A"}};
    auto window = Make();
    host.sent.clear();
    window->SendCommand(QStringLiteral("MODE=?"), 1);
    EXPECT_EQ(window->cbInterpol->currentIndex(), TfmDatCMeasureMDI::Adc);
    EXPECT_EQ(host.Commands(), (QStringList{"MODE=?", "CAPTION=?", "UNITS=?", "MIN_VALUE=?", "MAX_VALUE=?",
                                            "MIN_FREQ=?", "MAX_FREQ=?", "FREQ=?"}));
    // An unreadable reference voltage is shown with the command and reply, and kept.
    host.replies = {{"ADC_REF", "3,3"}, {"ADC_DROP", "many"}};
    RecordedBoxes().clear();
    window->SendCommand(QStringLiteral("ADC_REF"), 39);
    window->SendCommand(QStringLiteral("ADC_DROP"), 39);
    EXPECT_EQ(window->AdcRef, 3.3);
    EXPECT_EQ(window->AdcDrop, 4096.0);
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_EQ(RecordedBoxes()[0].text,
              QStringLiteral("TfmDatCMeasureMDI::OnGetAdcDrop:\r\n -> \"ADC_DROP\"\r\n <- \"many\""));

    host.sent.clear();
    window->cbInterpol->setCurrentIndex(TfmDatCMeasureMDI::Linear);
    window->cbInterpolChange();
    EXPECT_EQ(host.Commands().first(), QStringLiteral("MODE=L"));
    EXPECT_EQ(host.Commands().size(), 8);
}

TEST_F(CalibratedSensorTest, MarkersOfOtherWindowsAndTheFitButtonFollowThePoints)
{
    auto window = Make();
    auto other = Make();
    for (int i = 0; i <= 10; ++i) {
        window->Line0->AddXY(i * 0.5, i);
        other->Line0->AddXY(i, i);
    }
    other->LineMarker0->SetPosition(2.6);
    window->SyncLineMarker(other->LineMarker0);
    EXPECT_EQ(window->LineMarker0->Tag(), 5); // x = 2.5 is nearest
    EXPECT_EQ(window->LineMarker0->Position(), 2.5);
    other->StaticMarker0->SetPosition(1.1);
    window->SyncStaticMarker(other->StaticMarker0);
    EXPECT_EQ(window->StaticMarker0->Tag(), 2);
    EXPECT_TRUE(window->StaticMarker0->Visible());
    EXPECT_EQ(window->lbData->text(), QStringLiteral(" t, c = 1.5").replace('.', DecimalSeparator()));
    window->SyncLineMarker(nullptr); // nothing to follow

    window->sbAutoMinMaxClick();
    EXPECT_EQ(window->Plot0->BottomAxis()->Max(), 5);
    EXPECT_EQ(window->Plot0->LeftAxis()->Max(), 10);
    window->Plot0DblClick(); // back to the ranges before the fit
    EXPECT_EQ(window->Plot0->BottomAxis()->Max(), 20);
    EXPECT_EQ(window->Plot0->LeftAxis()->Max(), 3600);
}
