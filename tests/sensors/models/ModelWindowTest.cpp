// The decimal-stream model windows driven as the program drives them: made by class name,
// Init through a scripted sensor, a measurement fed with packed-decimal blocks, then the
// series, the readouts, the export and the commands on the wire.
#include "measure/MeasureWindowFixture.h"
#include "platform/plot/XYPlot.h"
#include "sensors/SensorWindowClasses.h"
#include "sensors/common/BlockAverager.h"
#include "sensors/models/D377FM.h"
#include "sensors/models/DatSensorFM.h"

#include "platform/NumberFormat.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>
#include <cmath>
#include <gmock/gmock.h>

namespace
{

// Fixture that scripts the sensor's replies before any window is made, so each Init reads the same
// period, limits, caption and units; the -10 .. 50 range here is what most cases later expect as
// MinY and MaxY.
class ModelWindowTest : public MeasureWindowTest
{
protected:
    ModelWindowTest()
    {
        host.replies = {{"MIN_FREQ=?", "35000"}, {"MAX_FREQ=?", "1000000"}, {"FREQ=?", "35000"},
                        {"MIN_VALUE=?", "-10"},  {"MAX_VALUE=?", "50"},     {"CAPTION=?", "X"},
                        {"UNITS=?", "ед"}};
    }
    // A window as the factory makes it, after Init.
    template <class T = TfmModelWindow>
    std::unique_ptr<T> Make(const QString &className, const QString &model)
    {
        // The model is stored under 2, the same number given below as the Tag and as the title's
        // prefix.
        host.models[2] = model;
        std::unique_ptr<TfmMeasureMDI> made = CreateSensorWindow(className);
        EXPECT_NE(made, nullptr) << className.toStdString();
        // Ownership passes from the factory's pointer to the typed one; a window that is not a T
        // gives a null pointer here.
        std::unique_ptr<T> window(dynamic_cast<T *>(made.release()));
        window->setWindowTitle(QStringLiteral("2 : ") + model);
        window->SetSerial(QStringLiteral("77"));
        window->Tag = 2;
        // Init sends the framework's queries and the period, which the first test compares with
        // host.Commands(); title, serial and Tag are set before it.
        window->Init();
        // Laid out, so that plot pixels map to values.
        window->resize(640, 480);
        window->show();
        // Processing events lets show and resize take effect, so ValueToPixel answers for the
        // laid-out plot.
        QCoreApplication::processEvents();
        return window;
    }
    static std::vector<double> Xs(const TfmModelWindow &w) { return w.Line0->XValues(); }
    static std::vector<double> Ys(const TfmModelWindow &w) { return w.Line0->YValues(); }
};

// Compares two double sequences element by element within 1e-9; a size difference fails at once,
// so an extra or missing point is never hidden by the tolerance.
MATCHER_P(DoublesNear, expected, "")
{
    if (arg.size() != expected.size())
        return false;
    for (size_t i = 0; i < arg.size(); ++i)
        if (std::abs(arg[i] - expected[i]) > 1e-9)
            return false;
    return true;
}

TEST_F(ModelWindowTest, EachClassInitsMeasuresAndReadsOut)
{
    struct Case {
        const char *className, *model;
        QStringList ownCommands; // sent after the framework's queries and period
        double minY, maxY;       // after the sensor's limit replies
    };
    // D377 keeps 0 .. 100 although the replies say -10 .. 50, and it adds MODE=3 after the
    // framework's commands.
    const Case cases[] = {
        {"TfmD377", "D377", {"MODE=3"}, 0, 100}, // the limit replies are not its own
        {"TfmD371", "D371", {}, -10, 50},        {"TfmJ547", "J547", {}, -10, 50},
        {"TfmV547", "V547", {}, -10, 50},        {"TfmDatSensor", "R041", {}, -10, 50},
    };
    // The seven queries in the order of the reply table, then FREQ=35000, the period written back.
    const QStringList framework = {"MIN_FREQ=?",  "MAX_FREQ=?", "FREQ=?",  "MIN_VALUE=?",
                                   "MAX_VALUE=?", "CAPTION=?",  "UNITS=?", "FREQ=35000"};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.className);
        // Cleared per case, so each list holds only the commands of this window's Init.
        host.sent.clear();
        auto window = Make(QString::fromLatin1(c.className), QString::fromLatin1(c.model));
        // Whole-list equality: an extra, missing or reordered command fails.
        EXPECT_EQ(host.Commands(), framework + c.ownCommands);
        EXPECT_EQ(window->MinY, c.minY);
        EXPECT_EQ(window->MaxY, c.maxY);
        // The axis caption joins the CAPTION and UNITS replies as "X, ед".
        EXPECT_EQ(window->Plot0->LeftAxis()->Caption(), "X, ед");

        // Period 35 ms, one sample per point: x = (n + 0.5) * 0.035. Channel 1 is not
        // plotted; a value cut between blocks arrives whole.
        window->edAVG->setText(QStringLiteral("1"));
        // A fixed range makes the pixel computed for the click below predictable.
        window->SetXRange(0, 0.2);
        window->StartMeasure();
        window->ParseData(QByteArray::fromHex("D02B5C3CD19CD0A1"));
        window->ParseData(QByteArray::fromHex("C0"));
        // With 0.035 s per sample and one sample per point, point n sits at (n + 0.5) * 0.035:
        // 0.0175, 0.0525, 0.0875.
        EXPECT_THAT(Xs(*window), DoublesNear(std::vector<double>{0.0175, 0.0525, 0.0875}));
        EXPECT_THAT(Ys(*window), DoublesNear(std::vector<double>{2.5, 3, -1}));
        EXPECT_EQ(window->StatusText(), "X, ед = -1");
        window->StopMeasure();

        // A left click on the second point.
        const int px = int(std::lround(window->Plot0->BottomAxis()->ValueToPixel(0.05)));
        // The click is at 0.05, yet the marker is expected on the second point itself at 0.0525,
        // and the status then shows that point's value.
        window->Plot0MouseUp(Qt::LeftButton, px, 10);
        EXPECT_TRUE(window->LineMarker0->Visible());
        EXPECT_DOUBLE_EQ(window->LineMarker0->Position(), 0.0525);
        EXPECT_EQ(window->StatusText(), "X, ед = 3");
    }
}

// Averaging ten samples per point, with the samples of one point split over two ParseData calls.
TEST_F(ModelWindowTest, AveragingKeepsPartBlocksAcrossStreamBlocks)
{
    auto window = Make("TfmD371", "D371");
    window->edAVG->setText(QStringLiteral("10"));
    window->StartMeasure();
    // 15 samples of 1 then 5 of 3: the points are 1 and 2, at 0.175 s and 0.525 s.
    QByteArray block = "\xD0";
    for (int i = 0; i < 15; ++i)
        block += '\x1C';
    window->ParseData(block);
    EXPECT_EQ(window->Line0->Count(), 1);
    // 15 samples make one full block of 10 and leave 5 counted, so 10 - 5 = 5 samples are still
    // missing.
    EXPECT_EQ(window->AverageCountdown, 5);
    // This block starts with no channel byte, yet its samples complete the pending point of
    // channel 0.
    window->ParseData(QByteArray(5, '\x3C'));
    // The second mean is (5 * 1 + 5 * 3) / 10 = 2, placed at (1 + 0.5) * 10 * 0.035 = 0.525.
    EXPECT_THAT(Xs(*window), DoublesNear(std::vector<double>{0.175, 0.525}));
    EXPECT_THAT(Ys(*window), DoublesNear(std::vector<double>{1, 2}));
}

TEST_F(ModelWindowTest, ExportForms)
{
    auto plain = Make("TfmD377", "D377");
    auto marked = Make("TfmD371", "D371");
    for (TfmModelWindow *w :
         {static_cast<TfmModelWindow *>(plain.get()), static_cast<TfmModelWindow *>(marked.get())}) {
        w->StartMeasure();
        w->ParseData(QByteArray::fromHex("D01C2C3C4C5C"));
        w->StopMeasure();
        w->StaticMarker0->SetVisible(true);
        w->StaticMarker0->SetTag(3);
        w->LineMarker0->SetVisible(true);
        w->LineMarker0->SetTag(1);
    }
    QStringList lines;
    plain->GetDataAsText(lines);
    // A header and all five rows: the markers do not narrow D377's export, and its header has an
    // empty caption before ", °C".
    EXPECT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.first(), QString::fromUtf8("t, с\t, °C"));
    lines.clear();
    marked->GetDataAsText(lines);
    // D371 exports only points 1 through 3, the span between the line marker's tag 1 and the
    // static marker's tag 3, that is, the values 2, 3 and 4.
    EXPECT_EQ(lines, (QStringList{QString::fromUtf8("t, с\tX, ед"),
                                  FormatFloat("0.0###", 0.0525, DecimalSeparator()) + "\t2",
                                  FormatFloat("0.0###", 0.0875, DecimalSeparator()) + "\t3",
                                  FormatFloat("0.0###", 0.1225, DecimalSeparator()) + "\t4"}));
}

TEST_F(ModelWindowTest, ResolutionListSendsOnlyTheUsersChoice)
{
    auto window = Make<TfmD377>("TfmD377", "D377");
    // Index 3 after Init agrees with the MODE=3 that Init sent.
    EXPECT_EQ(window->cbMode->currentIndex(), 3);
    EXPECT_EQ(window->cbMode->itemText(0), "  9 Бит");
    host.sent.clear();
    // setCurrentIndex from code does not emit activated in Qt, so no command goes out.
    window->cbMode->setCurrentIndex(1); // by the program: nothing sent
    EXPECT_TRUE(host.sent.empty());
    window->cbMode->activated(1); // the user picks item 1
    EXPECT_EQ(host.sent, (std::vector<SentCommand>{{"MODE=1", 0}}));
    window->StartMeasure();
    // The list is locked for the length of a measurement and unlocked by StopMeasure.
    EXPECT_FALSE(window->cbMode->isEnabled());
    window->StopMeasure();
    EXPECT_TRUE(window->cbMode->isEnabled());
}

// With the zero button pressed, each plotted y is the first point's value minus the current one.
TEST_F(ModelWindowTest, ZeroButtonPlotsTheFirstValueMinusTheCurrent)
{
    struct Case {
        QString average;
        QByteArray stream;
        std::vector<double> expected;
    };
    // With one sample per point, a value 0.5 below the first plots as +0.5; with two, the means of
    // pairs are compared, giving 0 and then 1.5.
    const Case cases[] = {
        {"1", QByteArray::fromHex("D05C5C4B5C6C"), {0, 0, 0.5, -1}},
        {"2", QByteArray::fromHex("D03C3C2C1C"), {0, 1.5}},
    };
    for (const Case &c : cases) {
        auto window = Make<TfmDatSensor>("TfmDatSensor", "R041");
        EXPECT_FALSE(window->sbZero->isHidden());
        window->sbZero->setChecked(true);
        window->edAVG->setText(c.average);
        window->StartMeasure();
        window->ParseData(c.stream);
        EXPECT_THAT(Ys(*window), DoublesNear(c.expected));
    }
    // Pressed and released before the start: values as received.
    auto window = Make<TfmDatSensor>("TfmDatSensor", "R041");
    window->sbZero->setChecked(true);
    window->sbZero->setChecked(false);
    window->StartMeasure();
    window->ParseData(QByteArray::fromHex("D05C4C"));
    EXPECT_THAT(Ys(*window), DoublesNear(std::vector<double>{5, 4}));
    double value = 7;
    // Channel 0 gives the last received value, 4; channel 1 returns false.
    EXPECT_TRUE(window->GetCurrentValue(0, value));
    EXPECT_EQ(value, 4);
    EXPECT_FALSE(window->GetCurrentValue(1, value));
    // Other models never offer the button.
    auto other = Make<TfmDatSensor>("TfmDatSensor", "G881");
    EXPECT_TRUE(other->sbZero->isHidden());
}

TEST_F(ModelWindowTest, MassWindowOffersItsLastValue)
{
    auto window = Make("TfmJ547", "J547");
    double value = 7;
    // Before any data the call fails and leaves the caller's value as it was.
    EXPECT_FALSE(window->GetCurrentValue(0, value));
    EXPECT_EQ(value, 7); // untouched
    window->StartMeasure();
    window->ParseData(QByteArray::fromHex("D01C2B5C"));
    // Channel 3 still yields the last value, 2.5.
    EXPECT_TRUE(window->GetCurrentValue(3, value));
    EXPECT_EQ(value, 2.5);
    auto temperature = Make("TfmD371", "D371");
    EXPECT_FALSE(temperature->GetCurrentValue(0, value));
    // The factory returns null for a class name it does not know.
    EXPECT_EQ(CreateSensorWindow("TfmS947"), nullptr);
}

TEST_F(ModelWindowTest, FullReadoutReferenceAndItsReset)
{
    auto window = Make("TfmD371", "D371");
    window->SetXRange(0, 0.2);
    window->StartMeasure();
    window->ParseData(QByteArray::fromHex("D01C2C3C4C"));
    // While measuring the full readout ignores clicks.
    window->Plot0MouseUp(Qt::LeftButton, 10, 10);
    EXPECT_FALSE(window->LineMarker0->Visible());
    window->StopMeasure();
    PlotAxis *bottom = window->Plot0->BottomAxis();
    auto pixel = [&](double x) { return int(std::lround(bottom->ValueToPixel(x))); };
    // Left click sets the marker at 0.1225, right click sets the reference at 0.0175; the readout
    // shows 0.1225 - 0.0175 = 0.105, and each move posts exactly one notice.
    window->Plot0MouseUp(Qt::LeftButton, pixel(0.1225), 10);
    window->Plot0MouseUp(Qt::RightButton, pixel(0.0175), 10);
    EXPECT_TRUE(window->StaticMarker0->Visible());
    EXPECT_EQ(window->lbData->text(), " t, с = " + FormatFloat("0.0###", 0.105, DecimalSeparator()));
    EXPECT_EQ(notices.Of(AppMsg::MarkerMoved).size(), 1u);
    EXPECT_EQ(notices.Of(AppMsg::MarkerMoved2).size(), 1u);
    // A right click left of the axis hides the reference again.
    window->Plot0MouseUp(Qt::RightButton, pixel(bottom->Min()) - 5, 10);
    EXPECT_FALSE(window->StaticMarker0->Visible());
    EXPECT_EQ(window->StatusText(), "X, ед = 4");
    // With no reference the difference is measured from 0, so dt is the marker's own 0.1225.
    EXPECT_TRUE(
        window->lbData->text().endsWith("dt, с = " + FormatFloat("0.0###", 0.1225, DecimalSeparator())));
}

// Start(3): {1, 2} is incomplete; adding {3 .. 7} completes (1,2,3) with mean 2 and (4,5,6) with
// mean 5, and leaves 7 with 2 samples missing. Start(1) discards that remainder, and each value is
// then its own mean.
TEST(BlockAveragerTest, MeansOfCompleteBlocksOnly)
{
    BlockAverager averager;
    averager.Start(3);
    EXPECT_EQ(averager.Add({1, 2}), std::vector<double>{});
    EXPECT_EQ(averager.Add({3, 4, 5, 6, 7}), (std::vector<double>{2, 5}));
    EXPECT_EQ(averager.Missing(), 2);
    EXPECT_EQ(averager.Sum(), 7);
    averager.Start(1);
    EXPECT_EQ(averager.Add({1.5, -2}), (std::vector<double>{1.5, -2}));
}

} // namespace
