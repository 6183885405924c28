// The motion windows driven as the program drives them, over a scripted host: exports with
// the markers hidden, set and with chosen points, marker clicks and their readouts, range
// replies, the filter check box, relative readings, and the bindings to a laboratory work.
#include "measure/MeasureWindowFixture.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"
#include "sensors/SensorWindowClasses.h"
#include "sensors/motion/ChooseCoordsFM.h"
#include "sensors/motion/N347FM.h"
#include "sensors/motion/N348FM.h"
#include "sensors/motion/N383FM.h"
#include "sensors/motion/N387FM.h"
#include "sensors/motion/N483FM.h"
#include "sensors/motion/N747FM.h"
#include "sensors/motion/SetZeroFM.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <cmath>

namespace
{

// Fixture for the motion windows over the base fixture's scripted host. It forces '.' as the
// decimal separator so the expected texts can use it. On teardown it restores the old separator
// and clears the two static hooks, so no later window calls a lambda that captured this test's
// destroyed locals.
class MotionWindowTest : public MeasureWindowTest
{
protected:
    MotionWindowTest() : m_separator(DecimalSeparator()) { SetDecimalSeparator(QLatin1Char('.')); }
    ~MotionWindowTest() override
    {
        SetDecimalSeparator(m_separator);
        TfmN483::SetOffsetPrompt(nullptr);
        TfmMotionWindow::SetChooseCoordsHook(nullptr);
    }

    // Builds a window for model on tag 1. The host answers the listed queries from the replies
    // table, and the window is created by its class name Tfm<model> and cast to T. It is then
    // initialised, given a 0 to 0.1 s time range, and shown at 800 by 500, so its axes have real
    // pixel positions for the clicks.
    template <class T> std::unique_ptr<T> Make(const QString &model)
    {
        // The window's Tag, set below, must match this slot.
        host.models[1] = model;
        // FREQ answers 10000, and the expected exports space their points 0.01 s apart, matching
        // MotionPointTime for that period.
        host.replies = {{"MIN_VALUE=?", "-19.6"},
                        {"MAX_VALUE=?", "19.6"},
                        {"MIN_FREQ=?", "1000"},
                        {"MAX_FREQ=?", "100000"},
                        {"FREQ=?", "10000"},
                        {"ADC_REF", "3.3"},
                        {"ADC_DROP", "4096"},
                        {"RANGE=?", "0"},
                        {"MODE=?", "N"},
                        {"ACC_RANGE=?", "0"},
                        {"GYRO_RANGE=?", "0"},
                        {"ACC_MIN_VALUE=?", "-19.6"},
                        {"ACC_MAX_VALUE=?", "19.6"},
                        {"GYRO_MIN_VALUE=?", "-2.18"},
                        {"GYRO_MAX_VALUE=?", "2.18"},
                        {"CAPTION=?", "A"},
                        {"UNITS=?", "B"}};
        std::unique_ptr<TfmMeasureMDI> made = CreateSensorWindow(QStringLiteral("Tfm") + model);
        // Ownership moves from the created base pointer to the typed one.
        std::unique_ptr<T> window(dynamic_cast<T *>(made.release()));
        EXPECT_NE(window, nullptr) << model.toStdString();
        window->setWindowTitle(QStringLiteral("1 : ") + model);
        window->Tag = 1;
        window->Init();
        // Keeps times up to 0.1 s on the axis, so every time the tests click, at most 0.06 s, lies
        // inside the plot.
        window->SetXRange(0, 0.1);
        window->resize(800, 500);
        window->show();
        return window;
    }

    // One block of every channel, then the stop: channel c gets counts[c] values v(c, n).
    static double Value(int channel, int n)
    {
        // Channel 0 runs 1.5, 1.75, 2, and so on; channel 1 runs 3, 2.75, 2.5, because odd
        // channels fall; channel 2 runs 4.5, 4.75. The first row's magnitude is √(1.5² + 3² +
        // 4.5²) = √31.5 ≈ 5.612, as in the expected exports.
        return (channel + 1) * 1.5 + n * 0.25 * (channel % 2 ? -1 : 1);
    }
    static void Feed(TfmMotionWindow &window, const std::vector<int> &counts)
    {
        window.StartMeasure();
        for (size_t channel = 0; channel < counts.size(); ++channel) {
            std::vector<double> values;
            for (int n = 0; n < counts[channel]; ++n)
                values.push_back(Value(int(channel), n));
            // Each channel's values arrive in a single AddData call. A count shorter than the
            // others leaves that channel's last rows empty.
            window.AddData(values, quint8(channel));
        }
        window.StopMeasure();
    }
    static QString Export(TfmMeasureMDI &window)
    {
        QStringList lines;
        // Lines are joined with '\n' only, so the expected strings carry no trailing newline.
        window.GetDataAsText(lines);
        return lines.join('\n');
    }
    static int PixelOf(const TfmMotionWindow &window, double time)
    {
        // Converts a time to its pixel on the bottom axis, rounded to the nearest whole pixel for
        // the click.
        return int(std::lround(window.Plot0->BottomAxis()->ValueToPixel(time)));
    }

    QChar m_separator;
};

// The markers hidden, set (green at 5, yellow at 2) and the chosen points 5, 2, 5.
struct ExportCase {
    const char *model;
    std::vector<int> counts;
    // The expected exports: every row, the rows between the markers (indexes 2 to 5), and the rows
    // at the chosen points.
    QString all, between, chosen;
};

TEST_F(MotionWindowTest, ExportsOfTheShownLines)
{
    // N347 gets only six az values, so its last row has ax and ay but no az and no magnitude;
    // N383's sixth channel is one value short in the same way. N483 shows channels 3 to 5 only,
    // which is why its columns start at 6, 7.5 and 9, that is (c+1)·1.5 for c = 3, 4 and 5.
    const ExportCase cases[] = {
        {"N347",
         {7, 7, 6},
         "t, с\tax, м/с^2\tay, м/с^2\taz, м/с^2\ta, м/с^2\t\n"
         "0.0\t1.5\t3\t4.5\t5.612\t\n"
         "0.01\t1.75\t2.75\t4.75\t5.761\t\n"
         "0.02\t2\t2.5\t5\t5.937\t\n"
         "0.03\t2.25\t2.25\t5.25\t6.139\t\n"
         "0.04\t2.5\t2\t5.5\t6.364\t\n"
         "0.05\t2.75\t1.75\t5.75\t6.61\t\n"
         "0.06\t3\t1.5\t\t\t",
         "t, с\tax, м/с^2\tay, м/с^2\taz, м/с^2\ta, м/с^2\t\n"
         "0.02\t2\t2.5\t5\t5.937\t\n"
         "0.03\t2.25\t2.25\t5.25\t6.139\t\n"
         "0.04\t2.5\t2\t5.5\t6.364\t\n"
         "0.05\t2.75\t1.75\t5.75\t6.61\t",
         "t, с\tax, м/с^2\tay, м/с^2\taz, м/с^2\ta, м/с^2\t\n"
         "0.02\t2\t2.5\t5\t5.937\t\n"
         "0.05\t2.75\t1.75\t5.75\t6.61\t"},
        {"N348",
         {6, 6, 6},
         "t, с\twx\twy\twz\tw\t\n"
         "0.0\t1.5\t3\t4.5\t5.612\t\n"
         "0.01\t1.75\t2.75\t4.75\t5.761\t\n"
         "0.02\t2\t2.5\t5\t5.937\t\n"
         "0.03\t2.25\t2.25\t5.25\t6.139\t\n"
         "0.04\t2.5\t2\t5.5\t6.364\t\n"
         "0.05\t2.75\t1.75\t5.75\t6.61\t",
         "t, с\twx\twy\twz\tw\t\n"
         "0.02\t2\t2.5\t5\t5.937\t\n"
         "0.03\t2.25\t2.25\t5.25\t6.139\t\n"
         "0.04\t2.5\t2\t5.5\t6.364\t\n"
         "0.05\t2.75\t1.75\t5.75\t6.61\t",
         "t, с\twx\twy\twz\tw\t\n"
         "0.02\t2\t2.5\t5\t5.937\t\n"
         "0.05\t2.75\t1.75\t5.75\t6.61\t"},
        {"N383",
         {6, 6, 6, 6, 6, 5},
         "t, с\tax, м/с^2\tay, м/с^2\taz, м/с^2\twx, рад/с\twy, рад/с\twz, рад/с\t\n"
         "0.0\t1.5\t3\t4.5\t6\t7.5\t9\t\n"
         "0.01\t1.75\t2.75\t4.75\t5.75\t7.75\t8.75\t\n"
         "0.02\t2\t2.5\t5\t5.5\t8\t8.5\t\n"
         "0.03\t2.25\t2.25\t5.25\t5.25\t8.25\t8.25\t\n"
         "0.04\t2.5\t2\t5.5\t5\t8.5\t8\t\n"
         "0.05\t2.75\t1.75\t5.75\t4.75\t8.75\t\t",
         "t, с\tax, м/с^2\tay, м/с^2\taz, м/с^2\twx, рад/с\twy, рад/с\twz, рад/с\t\n"
         "0.02\t2\t2.5\t5\t5.5\t8\t8.5\t\n"
         "0.03\t2.25\t2.25\t5.25\t5.25\t8.25\t8.25\t\n"
         "0.04\t2.5\t2\t5.5\t5\t8.5\t8\t\n"
         "0.05\t2.75\t1.75\t5.75\t4.75\t8.75\t\t",
         "t, с\tax, м/с^2\tay, м/с^2\taz, м/с^2\twx, рад/с\twy, рад/с\twz, рад/с\t\n"
         "0.02\t2\t2.5\t5\t5.5\t8\t8.5\t\n"
         "0.05\t2.75\t1.75\t5.75\t4.75\t8.75\t\t"},
        // Only the angular velocities are shown; the times are the middles of the periods.
        {"N483",
         {6, 6, 6, 6, 6, 6},
         "t, с\twx, рад/c\twy, рад/c\twz, рад/c\t\n"
         "0.005\t6\t7.5\t9\t\n"
         "0.015\t5.75\t7.75\t8.75\t\n"
         "0.025\t5.5\t8\t8.5\t\n"
         "0.035\t5.25\t8.25\t8.25\t\n"
         "0.045\t5\t8.5\t8\t\n"
         "0.055\t4.75\t8.75\t7.75\t",
         "t, с\twx, рад/c\twy, рад/c\twz, рад/c\t\n"
         "0.025\t5.5\t8\t8.5\t\n"
         "0.035\t5.25\t8.25\t8.25\t\n"
         "0.045\t5\t8.5\t8\t\n"
         "0.055\t4.75\t8.75\t7.75\t",
         "t, с\twx, рад/c\twy, рад/c\twz, рад/c\t\n"
         "0.025\t5.5\t8\t8.5\t\n"
         "0.055\t4.75\t8.75\t7.75\t"},
    };
    for (const ExportCase &c : cases) {
        SCOPED_TRACE(c.model);
        auto window = Make<TfmMotionWindow>(QString::fromLatin1(c.model));
        Feed(*window, c.counts);
        EXPECT_EQ(Export(*window), c.all);
        // Green marker at index 5, yellow at index 2, set by clicks.
        const double dt = 0.01, shift = QLatin1String(c.model) == QLatin1String("N483") ? 0.005 : 0;
        window->Plot0MouseUp(Qt::RightButton, PixelOf(*window, 5 * dt + shift), 20);
        window->Plot0MouseUp(Qt::LeftButton, PixelOf(*window, 2 * dt + shift), 20);
        ASSERT_EQ(window->StaticMarker0->Tag(), 5);
        ASSERT_EQ(window->LineMarker0->Tag(), 2);
        // With both markers set, only rows 2 to 5 are exported, whichever marker holds the smaller
        // index.
        EXPECT_EQ(Export(*window), c.between);
        // Chosen points take over from the markers: the duplicate 5 is exported once, and the rows
        // come out in time order.
        window->ChosenPoints = {5, 2, 5};
        EXPECT_EQ(Export(*window), c.chosen);
    }
}

// N387 keeps a row only when all six axes have a value there. The third channel has three values,
// so three rows remain. The hidden ay column is left out, and the angular-velocity headers are the
// legend names.
TEST_F(MotionWindowTest, N387ExportsEveryRowThatAllSixAxesHave)
{
    auto window = Make<TfmN387>("N387");
    Feed(*window, {4, 4, 3, 4, 4, 4});
    window->Lines[1]->SetActive(false); // ay hidden
    EXPECT_EQ(Export(*window), "t, с\tax, м/с^2\taz, м/с^2\ta, м/с^2\tУгл. скорость X\tУгл. скорость Y\tУгл. "
                               "скорость Z\t\n"
                               "0.0\t1.5\t4.5\t5.612\t6\t7.5\t9\t\n"
                               "0.01\t1.75\t4.75\t5.761\t5.75\t7.75\t8.75\t\n"
                               "0.02\t2\t5\t5.937\t5.5\t8\t8.5\t");
    // A click writes the values at the yellow marker into the legends; the label stays hidden.
    window->Plot0MouseUp(Qt::LeftButton, PixelOf(*window, 0.01), 20);
    // For the numbers below: 7.75 is channel 4 at n = 1 (7.5 + 0.25), and 5.761 is the magnitude
    // of row 1.
    EXPECT_TRUE(window->lbData->isHidden());
    EXPECT_EQ(window->Line_1->Caption(), "Угл. скорость Y=7.75");
    EXPECT_EQ(window->Lines[3]->Caption(), "Сумма=5.761");
    window->Plot0MouseUp(Qt::LeftButton, PixelOf(*window, 0.02), 20);
    EXPECT_EQ(window->Line_1->Caption(), "Угл. скорость Y=8");
    // The header still shows the bare names, because the =value part added to the legends is cut
    // off for the export.
    EXPECT_EQ(Export(*window).split('\n').first(),
              "t, с\tax, м/с^2\taz, м/с^2\ta, м/с^2\tУгл. скорость X\tУгл. скорость Y\tУгл. скорость Z\t");
}

TEST_F(MotionWindowTest, MarkerReadoutsOfTheThreeAxisWindow)
{
    auto window = Make<TfmN347>("N347");
    // Before a measurement (and while Line0 has no points) clicks and syncs do nothing.
    window->bb0->show();
    window->Plot0MouseUp(Qt::LeftButton, 100, 20);
    LineMarker other(window->Plot0);
    other.SetPosition(0.02);
    window->SyncLineMarker(&other);
    window->SyncStaticMarker(&other);
    EXPECT_FALSE(window->LineMarker0->Visible());
    EXPECT_FALSE(window->StaticMarker0->Visible());
    EXPECT_TRUE(notices.Of(AppMsg::MarkerMoved).empty());

    Feed(*window, {5, 5, 4});
    // Index 3 at 0.03 s: ax is 1.5 + 0.75 = 2.25, ay is 3 − 0.75 = 2.25, az is 4.5 + 0.75 = 5.25,
    // and the magnitude is 6.139. With no green marker set, dt equals t.
    window->Plot0MouseUp(Qt::LeftButton, PixelOf(*window, 0.03), 20);
    EXPECT_EQ(window->lbData->text(),
              "ax, м/c^2 = 2.25\r\nay, м/c^2 = 2.25\r\naz, м/c^2 = 5.25\r\na, м/c^2 = 6.139\r\n"
              "t, с = 0.03\r\ndt, с = 0.03");
    // The status text holds the same values separated by tabs, without the times.
    EXPECT_EQ(window->StatusText(),
              "ax, м/c^2 = 2.25\tay, м/c^2 = 2.25\taz, м/c^2 = 5.25\ta, м/c^2 = 6.139\t");
    // A right click at 0.01 sets the green reference, so the next readout's dt is 0.04 − 0.01 =
    // 0.03.
    window->Plot0MouseUp(Qt::RightButton, PixelOf(*window, 0.01), 20);
    EXPECT_TRUE(window->StaticMarker0->Visible());
    window->Plot0MouseUp(Qt::LeftButton, PixelOf(*window, 0.04), 20);
    EXPECT_TRUE(window->lbData->text().endsWith("t, с = 0.04\r\ndt, с = 0.03"))
        << window->lbData->text().toStdString();
    // A right click left of the plot area removes the reference: the difference is the time.
    window->Plot0MouseUp(Qt::RightButton, 2, 20);
    EXPECT_FALSE(window->StaticMarker0->Visible());
    EXPECT_TRUE(window->lbData->text().endsWith("t, с = 0.04\r\ndt, с = 0.04"));
    EXPECT_EQ(notices.Of(AppMsg::MarkerMoved).size(), 2u);
    EXPECT_EQ(notices.Of(AppMsg::MarkerMoved2).size(), 2u);

    // Another window's marker: the nearest own point.
    other.SetPosition(0.021);
    window->SyncLineMarker(&other);
    // 0.021 lies nearest to the point at 0.02, which is index 2.
    EXPECT_EQ(window->LineMarker0->Tag(), 2);
    EXPECT_EQ(window->lbData->text(), "a, м/с^2 = 2\r\nt, с = 0.02\r\ndt, с = 0.02");
    window->SyncStaticMarker(&other);
    EXPECT_EQ(window->lbData->text(), " t, с = 0.0");

    // The store button stores each shown line's point and asks for synchronised storing.
    window->Lines[2]->SetActive(false);
    // Three of the four lines are shown, so there are three entries, each at the yellow marker's
    // index 2.
    window->bb0Click();
    EXPECT_EQ(window->ChosenPoints, (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(notices.Of(AppMsg::SyncPointStore).size(), 1u);
}

TEST_F(MotionWindowTest, RelativeReadingsAndTheFilter)
{
    auto window = Make<TfmN347>("N347");
    // Every axis, the magnitude included, reads relative to its first value.
    for (QAction *item : window->RelativeItems)
        item->setChecked(true);
    Feed(*window, {3, 3, 3});
    // Every axis starts at 0, and so does the magnitude, whose reference is then 0.
    for (int line = 0; line < 4; ++line)
        EXPECT_EQ(window->Lines[size_t(line)]->Y(0), 0.0) << line;
    EXPECT_EQ(window->FirstSum, 0.0);
    // Index 2 is two steps of 0.25 from the start: +0.5 on the rising channel 0 and −0.5 on the
    // falling channel 1.
    EXPECT_DOUBLE_EQ(window->Lines[0]->Y(2), 0.5);
    EXPECT_DOUBLE_EQ(window->Lines[1]->Y(2), -0.5);
    // At index 1 each axis has moved by 0.25, so the magnitude of the differences is √(3·0.25²) ≈
    // 0.433.
    EXPECT_DOUBLE_EQ(window->Lines[3]->Y(1), std::sqrt(3 * 0.25 * 0.25));

    // Filtered: a constant input rises from 0 like a step response; clicking the box
    // mid-measurement restarts from zero histories.
    for (QAction *item : window->RelativeItems)
        item->setChecked(false);
    window->chIIR->setChecked(true);
    // A new run with a constant 2.0 on channel 0: from zero histories the first output is b0·2,
    // and by the thirtieth point it has passed 1.
    window->StartMeasure();
    window->AddData(std::vector<double>(30, 2.0), 0);
    EXPECT_NEAR(window->Lines[0]->Y(0), 2.0 * LowPassB[0], 1e-15);
    EXPECT_GT(window->Lines[0]->Y(29), 1.0);
    window->chIIR->click(); // cleared
    window->chIIR->click(); // ticked again
    window->AddData({2.0}, 0);
    // After the two clicks the histories are zero again, so point 30 is back to b0·2.
    EXPECT_NEAR(window->Lines[0]->Y(30), 2.0 * LowPassB[0], 1e-15);
    window->StopMeasure();
}

TEST_F(MotionWindowTest, RangeRepliesSelectOnlyTheirItem)
{
    const struct {
        const char *reply;
        int selected;
    } cases[] = {{"2", 2}, {"3", 3}, {"7", -1}, {"/", -1}, {"CONNECT: Ok.", 1}};
    // Both windows receive the same replies. Each round first sets every list to index 1, so a
    // reply that selects nothing can be told apart from one that leaves the list alone.
    auto n347 = Make<TfmN347>("N347");
    auto n383 = Make<TfmN383>("N383");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reply);
        for (QComboBox *list : {n347->cbRange, n383->cbAccRange, n383->cbGyroRange})
            list->setCurrentIndex(1);
        host.sent.clear();
        bool handled = false;
        n347->OnRange("RANGE=?", c.reply, handled);
        EXPECT_TRUE(handled);
        // A digit inside the list selects that item, 7 and / clear the selection to −1, and a
        // connect message leaves index 1 untouched.
        EXPECT_EQ(n347->cbRange->currentIndex(), c.selected);
        // Every range reply is followed by the five queries for the limits and frequencies, in
        // this order.
        EXPECT_EQ(host.Commands(),
                  (QStringList{"MIN_VALUE=?", "MAX_VALUE=?", "MIN_FREQ=?", "MAX_FREQ=?", "FREQ=?"}));
        host.sent.clear();
        n383->OnGyroRange("GYRO_RANGE=?", c.reply, handled);
        // The angular-velocity list has five items, so 2 and 3 select as they do above, and 7 is
        // out of range here too.
        EXPECT_EQ(n383->cbGyroRange->currentIndex(),
                  QLatin1String(c.reply) == QLatin1String("7") ? -1 : c.selected);
        // A gyro range reply asks only for the gyro limits.
        EXPECT_EQ(host.Commands(), (QStringList{"GYRO_MIN_VALUE=?", "GYRO_MAX_VALUE=?"}));
    }
    // "4" names the last angular-velocity range but no acceleration range.
    bool handled = false;
    n383->OnGyroRange("GYRO_RANGE=?", "4", handled);
    n383->OnAccRange("ACC_RANGE=?", "4", handled);
    EXPECT_EQ(n383->cbGyroRange->currentText(), "±34.8 рад/с");
    EXPECT_EQ(n383->cbAccRange->currentIndex(), -1);
    // Limits: trimmed, either separator; a reply that is no number changes nothing.
    n383->OnGetAccMinValue("ACC_MIN_VALUE=?", " -78.4", handled);
    n383->OnGetAccMaxValue("ACC_MAX_VALUE=?", "78,4", handled);
    // Once parsed, both limits reach the acceleration axis.
    EXPECT_DOUBLE_EQ(n383->AccAxis()->Min(), -78.4);
    EXPECT_DOUBLE_EQ(n383->AccAxis()->Max(), 78.4);
    // A reply that is not a number throws, and the stored maximum keeps 78.4.
    EXPECT_THROW(n383->OnGetAccMaxValue("ACC_MAX_VALUE=?", "abc", handled), std::exception);
    EXPECT_DOUBLE_EQ(n383->AccMax, 78.4);
}

TEST_F(MotionWindowTest, WorkParametersOfTheSixAxisWindows)
{
    // Each row holds a model, the work's parameters, the range commands InitExperiment is expected
    // to send, which of the six lines stay shown, and whether the horizontal-marker button ends up
    // checked.
    const struct {
        const char *model;
        QStringList params;
        QStringList sent; // range commands
        std::vector<bool> shown;
        bool horizontal;
    } cases[] = {
        {"N383", {}, {"ACC_RANGE=0", "GYRO_RANGE=0"}, {true, true, true, true, true, true}, false},
        {"N383",
         {"AccelRange=3", "GyroRange=4", "AccY_Enable=0", "GyroZ_Enable=2", "HorizMarker=1"},
         {"ACC_RANGE=3", "GYRO_RANGE=4"},
         {true, false, true, true, true, false},
         true},
        {"N383", {"AccelRange=9"}, {"GYRO_RANGE=0"}, {true, true, true, true, true, true}, false},
        // N483 reads only the angular-velocity lines.
        {"N483",
         {"AccX_Enable=1", "GyroX_Enable=0"},
         {"ACC_RANGE=0", "GYRO_RANGE=0"},
         {false, false, false, false, true, true},
         false},
        {"N747", {}, {"ACC_RANGE=0", "GYRO_RANGE=0"}, {true, true, true, true, true, true}, false},
    };
    // Ranges come from AccelRange and GyroRange and are 0 when absent. AccelRange=9 is past the
    // four acceleration ranges, so no ACC_RANGE command goes out. In the second row both 0 and 2
    // as an _Enable value hide their line. N483 keeps its acceleration lines hidden even with
    // AccX_Enable=1.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.model + (" " + c.params.join(' ')).toStdString());
        auto window = Make<TfmSixAxisWindow>(QString::fromLatin1(c.model));
        tMySensor work;
        work.Name = QString::fromLatin1(c.model);
        work.Params = tNameValueList(c.params);
        work.Min = -5;
        work.Max = 5;
        // Only the commands sent by InitExperiment are compared.
        host.sent.clear();
        window->InitExperiment(work);
        QStringList ranges;
        // Keeps the commands that set a range and drops the queries, which end in '?'.
        for (const QString &command : host.Commands())
            if (command.contains(QLatin1String("RANGE=")) && !command.endsWith('?'))
                ranges.append(command);
        EXPECT_EQ(ranges, c.sent);
        for (size_t line = 0; line < 6; ++line)
            EXPECT_EQ(window->Lines[line]->Active(), c.shown[line]) << line;
        EXPECT_EQ(window->sbMarker->isChecked(), c.horizontal);
    }
}

TEST_F(MotionWindowTest, GyroscopeLinesFollowTheWork)
{
    const struct {
        QStringList params;
        std::vector<bool> shown;
    } cases[] = {
        {{}, {true, true, true, true}},
        {{"Line3_Active=0"}, {true, true, true, false}},
        {{"Line0_Active=0", "Line1_Active=x", "Line2_Active=5"}, {false, true, true, true}},
    };
    auto window = Make<TfmN348>("N348");
    // N348 has no range list: it is hidden, and no RANGE query was sent during Init.
    EXPECT_TRUE(window->cbRange->isHidden());
    EXPECT_FALSE(host.Commands().contains("RANGE=?"));
    // Each round reuses the same window, yet a line its parameters do not name is shown again, as
    // Line3 is in the last round. A value of 0 hides a line, while x and 5 leave it shown.
    for (const auto &c : cases) {
        tMySensor work;
        work.Params = tNameValueList(c.params);
        window->InitExperiment(work);
        for (size_t line = 0; line < 4; ++line)
            EXPECT_EQ(window->Lines[line]->Active(), c.shown[line])
                << c.params.join(' ').toStdString() << line;
    }
    // A hidden magnitude line still receives its points.
    Feed(*window, {2, 2, 2});
    // Two values per channel give two magnitude points.
    EXPECT_EQ(window->Lines[3]->Count(), 2);
    // A right click with the yellow marker hidden shows it at time 0 as well.
    window->Plot0MouseUp(Qt::RightButton, PixelOf(*window, 0.01), 20);
    EXPECT_TRUE(window->StaticMarker0->Visible());
    EXPECT_TRUE(window->LineMarker0->Visible());
    EXPECT_EQ(window->LineMarker0->Position(), 0.0);
}

TEST_F(MotionWindowTest, HorizontalMarkersReadBothAxes)
{
    auto window = Make<TfmN383>("N383");
    Feed(*window, {3, 3, 3, 3, 3, 3});
    // The left axis spans ±10 and the right ±2, so a point at 5 on the left axis lies at 1 on the
    // right one.
    window->AccAxis()->SetMinMax(-10, 10);
    window->GyroAxis()->SetMinMax(-2, 2);
    window->sbMarker->setChecked(true);
    auto pixelOf = [&](double acc) { return int(std::lround(window->AccAxis()->ValueToPixel(acc))); };
    // With sbMarker checked, the click's vertical pixel places horizontal markers on both axes.
    window->Plot0MouseUp(Qt::LeftButton, 100, pixelOf(5));
    const double acc = window->hLLineMarker0->Position(), gyro = window->hRLineMarker0->Position();
    EXPECT_NEAR(acc, 5, 0.1);
    EXPECT_NEAR(gyro, 1, 0.02);
    // The readout gives both marker values in 0.### format, acceleration first.
    EXPECT_EQ(window->lbData->text(),
              " a, м/с^2 = " + FormatFloat("0.###", acc) + "\r\n w, рад/c = " + FormatFloat("0.###", gyro));
    EXPECT_TRUE(window->hRLineMarker0->Visible());
    // A right click at −5 sets horizontal references, so the next left click at 5 reads
    // differences of about 10 and 2.
    window->Plot0MouseUp(Qt::RightButton, 100, pixelOf(-5));
    const double accRef = window->hLStaticMarker0->Position(), gyroRef = window->hRStaticMarker0->Position();
    window->Plot0MouseUp(Qt::LeftButton, 100, pixelOf(5));
    EXPECT_EQ(window->lbData->text(), " da, м/с^2 = " + FormatFloat("0.###", acc - accRef) +
                                          "\r\n dw, рад/c = " + FormatFloat("0.###", gyro - gyroRef));
    // Horizontal marking leaves the vertical marker hidden.
    EXPECT_FALSE(window->LineMarker0->Visible());
    // The first shown line of each axis stores the amplitude pair of its axis.
    window->Plot0MouseUp(Qt::LeftButton, 100, pixelOf(5));
    window->sbMarker->setChecked(false);
    // Back in vertical marking, 0.01 s is index 1.
    window->Plot0MouseUp(Qt::LeftButton, PixelOf(*window, 0.01), 20);
    EXPECT_EQ(window->LineMarker0->Tag(), 1);
}

TEST_F(MotionWindowTest, TheOffsetShiftsNewPointsAndLeavesTheSeparatorAlone)
{
    auto window = Make<TfmN483>("N483");
    // The prompt runs with ',' as the separator. The answer 12,345 is read as 12.345, the caption
    // shows dT=12.3, and the separator is still ',' afterwards.
    SetDecimalSeparator(QLatin1Char(','));
    QStringList prompts;
    TfmN483::SetOffsetPrompt([&](const QString &caption, const QString &prompt, QString &text) {
        prompts.append(caption + "|" + prompt + "|" + text);
        // The first prompt answers 12,345, and every later prompt answers −5.
        text = prompts.size() == 1 ? QStringLiteral("12,345") : QStringLiteral("-5");
        return true;
    });
    window->sbOffsetClick();
    EXPECT_EQ(window->sbOffset->text(), "dT=12.3");
    EXPECT_DOUBLE_EQ(window->TimeOffset, 12.345);
    EXPECT_EQ(DecimalSeparator(), QLatin1Char(','));
    window->sbOffsetClick();
    // The second prompt proposes 12.3, the caption's rounded text with '.', not the full 12.345.
    EXPECT_EQ(prompts, (QStringList{"Ввод данных|Введите смещение времени, мс:|0",
                                    "Ввод данных|Введите смещение времени, мс:|12.3"}));
    SetDecimalSeparator(QLatin1Char('.'));
    window->StartMeasure();
    // The offset button is disabled during a run and enabled again after the stop.
    EXPECT_FALSE(window->sbOffset->isEnabled());
    // Channel 3 is wx, the first line that N483 shows.
    window->AddData({1, 2, 3}, 3);
    window->StopMeasure();
    EXPECT_TRUE(window->sbOffset->isEnabled());
    // The −5 ms offset cancels the half-period shift: 0 + 0.005 − 0.005 = 0, and 0.02 + 0.005 −
    // 0.005 = 0.02.
    EXPECT_NEAR(window->Lines[3]->X(0), 0.0, 1e-12);
    EXPECT_NEAR(window->Lines[3]->X(2), 0.02, 1e-12);
    EXPECT_EQ(window->StatusText(), "wx, рад/c = 3\t");
}

TEST_F(MotionWindowTest, TheCoordinateChoiceMirrorsAndSetsTheShownLines)
{
    const struct {
        const char *model;
        QStringList items;
    } cases[] = {
        {"N347", {"X - Координата", "Y - Координата", "Z - Координата", "Сумма"}},
        {"N383",
         {"Ускорение X", "Ускорение Y", "Ускорение Z", "Угл. скорость X", "Угл. скорость Y",
          "Угл. скорость Z"}},
        {"N483", {"Угл. скорость X", "Угл. скорость Y", "Угл. скорость Z"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.model);
        auto window = Make<TfmMotionWindow>(QString::fromLatin1(c.model));
        // The dialog lists the last items.size() lines, so first is where they start; N483 lists
        // only its three angular-velocity lines.
        const size_t first = window->Lines.size() - size_t(c.items.size());
        // The second listed line is hidden, so the dialog's ticks can be checked against it.
        window->Lines[first + 1]->SetActive(false);
        for (const bool ok : {false, true}) {
            QStringList items;
            std::vector<bool> ticks;
            TfmMotionWindow::SetChooseCoordsHook([&](QDialog &dialog) {
                auto &choose = static_cast<TfmChooseCoords &>(dialog);
                for (int i = 0; i < choose.List->count(); ++i) {
                    items.append(choose.List->item(i)->text());
                    ticks.push_back(choose.Checked(i));
                    choose.SetChecked(i, i != 0); // untick the first, tick the rest
                }
                ok ? dialog.accept() : dialog.reject();
            });
            window->acChooseCoordsExecute();
            EXPECT_EQ(items, c.items);
            for (size_t k = 0; k < ticks.size(); ++k)
                EXPECT_EQ(ticks[k], k != 1) << k; // mirrors the shown lines
            for (size_t k = 0; k < size_t(c.items.size()); ++k)
                EXPECT_EQ(window->Lines[first + k]->Active(), ok ? k != 0 : k != 1) << ok << " " << k;
            if (ok) { // back to the state the next round expects
                window->Lines[first]->SetActive(true);
                window->Lines[first + 1]->SetActive(false);
            }
        }
    }
}

TEST_F(MotionWindowTest, TheZeroDialogTakesAReadingOverOrDropsAnAxis)
{
    // A dialog without a parent, which starts with four default lines.
    TfmSetZero dialog(nullptr);
    EXPECT_EQ(dialog.Lines(), (QStringList{"NOISE=", "CORRECTOR_20=", "CORRECTOR_50=", "CORRECTOR_100="}));
    dialog.ClearLines();
    dialog.SetValue("ZERO_X", "2048");
    dialog.SetValue("ZERO_Y", "2050");
    dialog.ZERO_X->setText("2100");
    dialog.ZERO_XDblClick(dialog.ZERO_X); // replaces
    dialog.ZERO_Z->setText("1990");
    dialog.ZERO_XDblClick(dialog.ZERO_Z); // adds
    dialog.ZERO_XDblClick(dialog.ZERO_Y); // empty: removes
    dialog.ZERO_XDblClick(&dialog);       // not a box: nothing
    // ZERO_X is replaced in place and ZERO_Z is appended. The ZERO_Y line is removed because its
    // box was empty, which shows that SetValue did not fill that box.
    EXPECT_EQ(dialog.Lines(), (QStringList{"ZERO_X=2100", "ZERO_Z=1990"}));
    dialog.show();
    // Once shown, the calculate button is hidden and the ZERO_X box is read-only.
    EXPECT_TRUE(dialog.sbCalc->isHidden());
    EXPECT_TRUE(dialog.ZERO_X->isReadOnly());
}

TEST_F(MotionWindowTest, AConverterReplyThatIsNoNumberNamesItsHandler)
{
    for (const char *model : {"N347", "N348"}) {
        auto window = Make<TfmThreeAxisWindow>(QString::fromLatin1(model));
        bool handled = false;
        // The reply is trimmed, and a comma is read as the decimal point.
        window->OnGetAdcRef("ADC_REF", " 2,5 ", handled);
        EXPECT_TRUE(handled);
        EXPECT_EQ(window->AdcRef, 2.5);
        try {
            // The message names the class and the handler, then the command sent and the reply
            // received, each on its own line.
            window->OnGetAdcDrop("ADC_DROP", "x1", handled);
            ADD_FAILURE() << "no error";
        } catch (const std::exception &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("Tfm") + model + "::OnGetAdcDrop:\r\n -> \"ADC_DROP\"\r\n <- \"x1\"");
        }
        // The failed reply keeps the 4096 that the host answered for ADC_DROP.
        EXPECT_EQ(window->AdcDrop, 4096);
    }
}

} // namespace
