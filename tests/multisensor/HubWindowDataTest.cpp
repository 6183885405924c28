// What the hub window does with the values of its channels: the percent scale, block
// averaging, the point-by-point modes, the requested point, the readouts and the export.
#include "HubRig.h"

#include "platform/NumberFormat.h"
#include "sensors/common/ModalDialog.h"

#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QToolButton>
#include <cmath>

namespace
{

// Each test gets a fresh three-port hub and its window.
struct HubData : ::testing::Test {
    HubRig rig{3};
    TfmMultiSensor *window = nullptr;
    void SetUp() override
    {
        window = rig.Window();
        ASSERT_NE(window, nullptr);
        // 20000 matches the 0.02 s per sample that the abscissae below are computed with.
        window->Period = 20000;
        // An averaging count of 1 makes each value its own point unless a test sets another count.
        window->edAVG->setText(QStringLiteral("1"));
    }
    // Expectations go through the window's own scale, so they follow each channel's range.
    double P(double value, int channel) const { return window->ValueToPercent(value, channel); }
    // Only sets the check states; the tests call ApplyChannelChecks afterwards for them to take
    // effect.
    void ShowOnly(std::initializer_list<int> channels)
    {
        for (int c = 0; c < window->chList->count(); ++c)
            window->chList->item(c)->setCheckState(
                std::find(channels.begin(), channels.end(), c) != channels.end() ? Qt::Checked
                                                                                 : Qt::Unchecked);
    }
};

// Linear: 50 on 0..200 is 25 %. Logarithmic: 1000 on max 100000 is ln 1000 / ln 100000 * 100 = 60
// %, 1 is 0 %, and 0.5 is below 0 %. No span: (5.000001 - 5) / 1e-6 gives 100 %, which reads back
// as the minimum, 5.
TEST_F(HubData, PercentScaleIsLinearOrLogarithmicAndReadsBack)
{
    const struct {
        const char *model;
        double min, max, value, percent, readBack;
    } cases[] = {
        {"R687", 0, 200, 50, 25, 50},
        {"R687", -20, 110, -20, 0, -20},
        {"G881", 0, 100000, 1000, 60, 1000},
        {"G881", 0, 100000, 100000, 100, 100000},
        // A reading of 0 enters as 1e-6 itself: it plots at the foot of the scale and
        // reads back as 0, not as the 1 lx plotted nearly there.
        {"G881", 0, 100000, 0, 1e-6 * 100 / std::log(100000.0), 0},
        {"G881", 0, 100000, -3, 1e-6 * 100 / std::log(100000.0), 0},
        {"G881", 0, 100000, 1, 0, 1},
        {"G881", 0, 100000, 0.5, std::log(0.5) / std::log(100000.0) * 100, 0.5},
        // No span: the divisor is 1e-6.
        {"R687", 5, 5, 5.000001, 100, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.value));
        // Only channel 0 is rewritten; its Model code decides whether the linear or logarithmic
        // scale applies.
        tMultiSensorInfo &info = window->Channels[0];
        info.Model = QString::fromLatin1(c.model);
        info.Min = c.min;
        info.Max = c.max;
        EXPECT_NEAR(window->ValueToPercent(c.value, 0), c.percent, 1e-6);
        // The tolerance grows with the value read back, to 0.1 at 100000.
        EXPECT_NEAR(window->PercentToValue(c.percent, 0), c.readBack,
                    1e-6 * std::max(1.0, std::abs(c.readBack)));
    }
}

// On the logarithmic scale ln(max) is the divisor, and a maximum of 1 would make it zero; the
// refusal leaves 100000 and shows one message box.
TEST_F(HubData, IlluminanceMaximumAtOrBelowOneIsRefused)
{
    window->CurrentChannel = 1;
    bool handled = false;
    window->OnGetMaxValue(QStringLiteral("MAX_VALUE=?"), QStringLiteral("0.5"), handled);
    EXPECT_TRUE(handled);
    EXPECT_DOUBLE_EQ(window->Channels[1].Max, 100000);
    ASSERT_EQ(rig.sensor.boxes.boxes().size(), 1);
    window->CurrentChannel = 0; // a linear channel takes any maximum
    window->OnGetMaxValue(QStringLiteral("MAX_VALUE=?"), QStringLiteral("0.5"), handled);
    EXPECT_DOUBLE_EQ(window->Channels[0].Max, 0.5);
    // A minimum that is not a number throws rather than being taken.
    EXPECT_THROW(window->OnGetMinValue(QStringLiteral("MIN_VALUE=?"), QStringLiteral("abc"), handled),
                 Exception);
}

TEST_F(HubData, AveragingCountBelowOneIsRefusedAtTheEdit)
{
    int pos = 0;
    QString text = QStringLiteral("0");
    EXPECT_EQ(window->edAVG->validator()->validate(text, pos), QValidator::Invalid);
    text = QStringLiteral("4");
    EXPECT_EQ(window->edAVG->validator()->validate(text, pos), QValidator::Acceptable);
}

// Nine values in blocks of 4: the averages are 2.5 and 6.5, the sampled values are 4 and 8, the
// block centres are at 0.04 and 0.12 s, and the unfinished block holding 9 only updates Last.
TEST_F(HubData, BlocksAveragedOrSampledAtTheirTime)
{
    const struct {
        bool average;
        double y0, y1;
    } cases[] = {{true, 2.5, 6.5}, {false, 4, 8}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.average);
        window->chAVG->setChecked(c.average);
        window->edAVG->setText(QStringLiteral("4"));
        window->StartMeasure();
        window->AddData({1, 2, 3, 4, 5, 6, 7, 8, 9}, 0);
        // A block for a channel the hub lacks is ignored and adds no point.
        window->AddData({1}, 200); // no such channel
        window->StopMeasure();
        const XYLine *line = window->Channels[0].Line;
        ASSERT_EQ(line->Count(), 2);
        EXPECT_NEAR(line->X(0), 0.5 * 4 * 0.02, 1e-12);
        EXPECT_NEAR(line->X(1), 1.5 * 4 * 0.02, 1e-12);
        EXPECT_DOUBLE_EQ(line->Y(0), P(c.y0, 0));
        EXPECT_DOUBLE_EQ(line->Y(1), P(c.y1, 0));
        EXPECT_DOUBLE_EQ(window->Channels[0].Last, 9);
    }
}

// In ByPress mode the request stays open until every channel that has delivered takes a point;
// channel 2 never delivers, so it is not waited for.
TEST_F(HubData, RequestedPointClearsWhenEveryDeliveringChannelHasTakenIt)
{
    // Only channels 0 and 1 deliver; the hub's last channel never sends a block.
    window->cbMode->setCurrentIndex(TfmHubChannels::ByPress);
    window->StartMeasure();
    window->AddData({1}, 0);
    window->AddData({10}, 1);
    window->acPointsSetPointExecute();
    EXPECT_TRUE(window->PointRequested);
    window->AddData({2}, 0); // takes the point at abscissa 1
    window->AddData({3}, 0); // follows the live value
    EXPECT_TRUE(window->PointRequested);
    window->AddData({20}, 1);
    EXPECT_FALSE(window->PointRequested);
    window->AddData({4}, 0);
    window->StopMeasure();
    const XYLine *a = window->Channels[0].Line;
    const XYLine *b = window->Channels[1].Line;
    ASSERT_EQ(a->Count(), 2);
    ASSERT_EQ(b->Count(), 2);
    EXPECT_DOUBLE_EQ(a->X(1), 1);
    EXPECT_DOUBLE_EQ(a->Y(1), P(4, 0));
    EXPECT_DOUBLE_EQ(b->X(1), 1);
    EXPECT_DOUBLE_EQ(b->Y(1), P(20, 1));

    // Dropping removes the last point but never the only one.
    window->acPointsDropPointExecute();
    EXPECT_EQ(a->Count(), 1);
    window->acPointsDropPointExecute();
    EXPECT_EQ(a->Count(), 1); // a single point stays
    EXPECT_DOUBLE_EQ(window->Abscissa, -1);
}

// The entries queue answers to the abscissa prompt: "x" is asked again, then 5 takes the next
// value (2); 7 takes 3, and a new live point at 7 follows up to 4; the empty answer cancels and
// requests no point.
TEST_F(HubData, TypedAbscissaFixesThePointAndStartsANewLiveOne)
{
    window->cbMode->setCurrentIndex(TfmHubChannels::TypedAbscissa);
    window->StartMeasure();
    window->AddData({1}, 0);
    rig.sensor.entries = {QStringLiteral("x"), QStringLiteral("5")};
    window->acPointsSetPointExecute();
    EXPECT_EQ(rig.sensor.asked.size(), 2); // asked again after a text that is no number
    window->AddData({2}, 0);
    rig.sensor.entries = {QStringLiteral("7")};
    window->acPointsSetPointExecute();
    window->AddData({3}, 0);
    window->AddData({4}, 0);
    rig.sensor.entries = {QString()}; // cancel: no point
    window->acPointsSetPointExecute();
    EXPECT_FALSE(window->PointRequested);
    window->StopMeasure();
    const XYLine *line = window->Channels[0].Line;
    ASSERT_EQ(line->Count(), 3);
    EXPECT_DOUBLE_EQ(line->X(0), 5);
    EXPECT_DOUBLE_EQ(line->Y(0), P(2, 0));
    EXPECT_DOUBLE_EQ(line->X(1), 7);
    EXPECT_DOUBLE_EQ(line->Y(1), P(3, 0));
    EXPECT_DOUBLE_EQ(line->X(2), 7);
    EXPECT_DOUBLE_EQ(line->Y(2), P(4, 0));
}

// These hooks stand in for running a modal dialog and return a fixed result.
int cancelDialog(QDialog *)
{
    return QDialog::Rejected;
}
int acceptDialog(QDialog *)
{
    return QDialog::Accepted;
}

// With data present, a mode change asks first; No, or Yes followed by a cancelled abscissa dialog,
// keeps ByTime and both points.
TEST_F(HubData, ModeChangeAsksWithDataAndCancelKeepsTheMode)
{
    window->StartMeasure();
    window->AddData({1, 2}, 0);
    window->StopMeasure();
    // No: the data and the mode stay.
    rig.sensor.boxes.answers() = {QMessageBox::No};
    window->cbMode->setCurrentIndex(TfmHubChannels::ByPress);
    EXPECT_EQ(window->cbMode->currentIndex(), TfmHubChannels::ByTime);
    EXPECT_EQ(window->Line0->Count(), 2);
    // Yes, then Cancel in the abscissa dialog: the mode stays too.
    rig.sensor.boxes.answers() = {QMessageBox::Yes};
    SetModalDialogHook(&cancelDialog);
    window->cbMode->setCurrentIndex(TfmHubChannels::OneOfOther);
    EXPECT_EQ(window->cbMode->currentIndex(), TfmHubChannels::ByTime);
    EXPECT_EQ(window->Line0->Count(), 2);
    // OK: the first shown channel becomes the abscissa, hidden, its entry disabled.
    rig.sensor.boxes.answers() = {QMessageBox::Yes};
    SetModalDialogHook(&acceptDialog);
    // Accepting clears the data, makes Line0 the abscissa line, hides it and resets the bottom
    // axis to -5..5.
    window->cbMode->setCurrentIndex(TfmHubChannels::OneOfOther);
    SetModalDialogHook(nullptr);
    EXPECT_EQ(window->cbMode->currentIndex(), TfmHubChannels::OneOfOther);
    EXPECT_EQ(window->AbscissaLine, window->Line0);
    EXPECT_FALSE(window->Line0->Active());
    EXPECT_FALSE(window->chList->item(0)->flags() & Qt::ItemIsEnabled);
    EXPECT_EQ(window->Line0->Count(), 0);
    EXPECT_DOUBLE_EQ(window->Plot0->BottomAxis()->Min(), -5);
    EXPECT_DOUBLE_EQ(window->Plot0->BottomAxis()->Max(), 5);

    // Until the abscissa channel has a point, the others place none; then they pair with it.
    window->StartMeasure();
    // 500 arrives before the abscissa channel has a point and is dropped; 1000 then pairs with
    // 2.5.
    window->AddData({500}, 1);
    EXPECT_EQ(window->Channels[1].Line->Count(), 0);
    window->AddData({2.5}, 0);
    window->AddData({1000}, 1);
    window->StopMeasure();
    ASSERT_EQ(window->Channels[1].Line->Count(), 1);
    EXPECT_NEAR(window->Channels[1].Line->X(0), 2.5, 1e-9);
    EXPECT_DOUBLE_EQ(window->Channels[1].Line->Y(0), P(1000, 1));
}

TEST_F(HubData, OneShownChannelCannotBeHidden)
{
    // The sole shown channel is disabled so that it cannot be unchecked, and the data table keeps
    // one row.
    ShowOnly({1});
    window->ApplyChannelChecks();
    EXPECT_FALSE(window->chList->item(1)->flags() & Qt::ItemIsEnabled);
    EXPECT_TRUE(window->chList->item(0)->flags() & Qt::ItemIsEnabled);
    EXPECT_EQ(window->vleData->rowCount(), 1);
    EXPECT_EQ(window->vleData->item(0, 0)->text(), QStringLiteral("Освещенность, лк"));
}

// The readouts show once a pass is complete, when channel 0 begins the next one. The export
// abscissae 0.01 and 0.03 are (i + 0.5) * 0.02, and the decimal separator follows the locale.
TEST_F(HubData, ReadoutsOncePerPassAndExportInUnits)
{
    ShowOnly({0, 1});
    window->ApplyChannelChecks();
    window->StartMeasure();
    window->AddData({1.5}, 0);
    window->AddData({1000}, 1);
    EXPECT_FALSE(window->Channels[0].Label->isVisibleTo(window->stbData)); // the pass is not over
    window->AddData({-2.5}, 0);                                            // a new pass begins
    EXPECT_EQ(window->Channels[0].Label->text(),
              QStringLiteral("U, В=-2.5   ").replace(u'.', DecimalSeparator()));
    EXPECT_EQ(window->Channels[1].Label->text(), QStringLiteral("E, лк=1000   "));
    EXPECT_EQ(window->vleData->item(1, 1)->text(), QStringLiteral("1000"));
    window->AddData({0}, 1);
    window->StopMeasure();

    QStringList lines;
    window->GetDataAsText(lines);
    EXPECT_EQ(lines.join(u'|'), QStringLiteral("t, c\tU, В\tE, лк|"
                                               "0.01\t1.5\t1000|"
                                               "0.03\t-2.5\t0")
                                    .replace(u'.', DecimalSeparator()));
}

} // namespace

namespace
{

// Channel 0 spans 0..50, so 80 % reads 40 and 80 % - 20 % reads 30; 24 and 42 are 60 % of the two
// six-axis quantities' spans, shown as one line per quantity.
TEST_F(HubData, MarkerReadoutsInEachChannelsUnits)
{
    window->Channels[0].Min = 0;
    window->Channels[0].Max = 50;
    ShowOnly({0, 3, 4, 5, 6, 7});
    window->ApplyChannelChecks();
    window->sbMarker->setChecked(true);
    window->HorizontalReadout(Qt::LeftButton, 80);
    EXPECT_EQ(window->Channels[0].Label->text(), QStringLiteral("U, В=40   "));
    window->HorizontalReadout(Qt::RightButton, 20);
    // Difference 80 % - 20 % of 0..50; the six-axis group reads one line per group.
    EXPECT_EQ(window->Channels[0].Label->text(), QStringLiteral(" dU, В=30   "));
    EXPECT_EQ(window->lbData->text(), QStringLiteral(" dU, В=30   \n da, м/с^2=24\n dw, рад/с=42"));
    EXPECT_EQ(window->Channels[4].Label->text(), QStringLiteral("ay, м/c^2=24   "));

    window->StartMeasure();
    window->AddData({10, 20, 30}, 0);
    window->StopMeasure();
    // The static marker goes to point 2 and the line marker to point 0, which reads 10.
    window->VerticalReadout(2, false, false);
    window->VerticalReadout(0, true, false);
    EXPECT_EQ(window->Channels[0].Label->text(), QStringLiteral("U, В=10   "));
    EXPECT_EQ(window->LineMarker0->Tag(), 0);
    EXPECT_EQ(window->StaticMarker0->Tag(), 2);
    // The export writes the points between the two markers.
    QStringList lines;
    window->GetDataAsText(lines);
    // The header plus points 0 to 2, the points between the markers.
    EXPECT_EQ(lines.size(), 4);
    // Chosen points instead: in order, a point stored twice once.
    window->ChosenPoints = {2, 0, 2};
    lines.clear();
    window->GetDataAsText(lines);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1].section(u'\t', 1, 1), QStringLiteral("10"));
    EXPECT_EQ(lines[2].section(u'\t', 1, 1), QStringLiteral("30"));
}

} // namespace
