// The calibrated windows that convert the sensor's values before plotting: the syringe
// volume of G647, the pressure relative to the first value of Y941 and the electrode
// potential of R243, with their input boxes.
#include "measure/MeasureWindowFixture.h"
#include "platform/plot/XYPlot.h"
#include "platform/widgets/InputQuery.h"
#include "sensors/SensorWindowClasses.h"
#include "sensors/calibrated/Y941FM.h"
#include "sensors/common/ValueConversions.h"
#include "sensors/switches/G647FM.h"
#include "sensors/switches/R243FM.h"

#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

namespace
{

// The cases follow (v - zero) / length * volume + continuation. For example, (8.7 - 3) / 57 * 10 =
// 1, and 5.7 / 57 * 10 + 2.5 = 3.5.
TEST(ValueConversions, SyringeVolumeFromPlungerTravel)
{
    const struct {
        double v, zero, continuation;
        int length;
        double volume, expected;
    } cases[] = {
        {5.7, 0, 0, 57, 10, 1},     // 5.7 mm of a 57 mm, 10 ml syringe
        {5.7, 0, 0, 57, 20, 2},     // twice the volume, twice the reading
        {8.7, 3, 0, 57, 10, 1},     // the first value taken as zero
        {5.7, 0, 2.5, 57, 10, 3.5}, // continuing the last curve
        {-5.7, 0, 0, 57, 10, -1},
    };
    for (const auto &c : cases) {
        std::vector<double> values{c.v};
        EXPECT_TRUE(ConvertSyringeVolume(values, c.zero, c.continuation, c.length, c.volume));
        EXPECT_NEAR(values[0], c.expected, 1e-12) << c.v << " " << c.length;
    }
    // A length of zero or below makes the conversion return false and leaves the value as it was.
    for (int length : {0, -5}) {
        std::vector<double> values{5.7};
        EXPECT_FALSE(ConvertSyringeVolume(values, 0, 0, length, 10)) << length;
        EXPECT_EQ(values[0], 5.7);
    }
}

class ConvertingWindowTest : public MeasureWindowTest
{
protected:
    ConvertingWindowTest()
    {
        // Each prompt is recorded together with the value the box showed, in brackets. Answers are
        // taken from `entries` in order, and an empty list answers as Cancel.
        SetInputQueryHook([this](const QString &, const QString &prompt, QString &value) {
            prompts.append(prompt + QStringLiteral(" [") + value + QLatin1Char(']'));
            if (entries.isEmpty())
                return false;
            value = entries.takeFirst();
            return true;
        });
    }
    // The hook is cleared because the lambda holds `this`, and later tests must not reach a
    // destroyed fixture.
    ~ConvertingWindowTest() override { SetInputQueryHook({}); }

    template <class Window> std::unique_ptr<Window> Make(const char *className, const QString &model)
    {
        host.models[1] = model;
        // The replies are set before Init, which sends these queries. A range of 0 to 57 equals
        // the default 57 mm length, so MaxY starts at the full volume.
        host.replies = {{"MIN_VALUE=?", "0"}, {"MAX_VALUE=?", "57"}};
        std::unique_ptr<TfmMeasureMDI> made = CreateSensorWindow(QString::fromLatin1(className));
        // If the cast fails, `window` is null and the EXPECT_NE reports it, but the next lines
        // still run.
        std::unique_ptr<Window> window(dynamic_cast<Window *>(made.release()));
        EXPECT_NE(window, nullptr);
        window->setWindowTitle(QStringLiteral("1 : ") + model);
        window->Tag = 1;
        window->Init();
        return window;
    }

    // Collects the text of every message box recorded since RecordedBoxes was last cleared.
    std::vector<QString> Warnings() const
    {
        std::vector<QString> texts;
        for (const RecordedBox &b : RecordedBoxes())
            texts.push_back(b.text);
        return texts;
    }

    ScriptedHost host;
    QStringList entries;
    QStringList prompts;
};

TEST_F(ConvertingWindowTest, SyringeRangeFollowsLengthAndVolume)
{
    auto window = Make<TfmG647>("TfmG647", QStringLiteral("G647"));
    EXPECT_DOUBLE_EQ(window->MaxY, 10); // 57 mm of a 57 mm, 10 ml syringe
    host.sent.clear();
    entries = {QStringLiteral("20")};
    window->btnVClick();
    // A new volume sends the range queries again, in the same order as Init. MaxY is 57 / 57 * 20
    // = 20.
    EXPECT_EQ(window->btnV->text(), QStringLiteral("V, мл = 20"));
    EXPECT_EQ(host.sent, (std::vector<SentCommand>{{"MIN_VALUE=?", 39}, {"MAX_VALUE=?", 39}}));
    EXPECT_DOUBLE_EQ(window->MaxY, 20);

    // A length of 0 would divide by nothing: refused and asked again; Cancel keeps 57.
    host.sent.clear();
    RecordedBoxes().clear();
    // "0" is refused with a warning and asked again, then "abc" is refused with a second warning.
    // The empty list then cancels, so 57 stays and nothing is sent.
    entries = {QStringLiteral("0"), QStringLiteral("abc")};
    window->btnLClick();
    EXPECT_EQ(window->SyringeLength, 57);
    EXPECT_EQ(Warnings().size(), 2u);
    EXPECT_TRUE(host.sent.empty());
    entries = {QStringLiteral("114")};
    window->btnLClick();
    EXPECT_EQ(window->btnL->text(), QStringLiteral("L, мм = 114"));
    // MaxY is 57 / 114 * 20 = 10, because the volume entered above is still 20.
    EXPECT_DOUBLE_EQ(window->MaxY, 10);
}

TEST_F(ConvertingWindowTest, SyringeZeroIsTakenOnlyAtTheFirstBatchOfARun)
{
    auto window = Make<TfmG647>("TfmG647", QStringLiteral("G647"));
    window->sbZero->setChecked(true);
    window->StartMeasure();
    // The length button is disabled for the whole run and enabled again after the stop, as the
    // volume button check shows.
    EXPECT_FALSE(window->btnL->isEnabled());
    window->AddData({3.0, 4.0}, 0);
    window->AddData({9.0}, 0);
    // Only the first value of the first batch becomes the offset, so the 9.0 of the second batch
    // leaves it at 3.0.
    EXPECT_DOUBLE_EQ(window->ZeroOffset, 3.0);
    window->StopMeasure();
    EXPECT_TRUE(window->btnV->isEnabled());

    window->sbZero->setChecked(false);
    window->StartMeasure();
    window->AddData({5.0}, 0);
    // With the zero switch off, the offset of a new run is 0.
    EXPECT_DOUBLE_EQ(window->ZeroOffset, 0);
    window->StopMeasure();
}

TEST_F(ConvertingWindowTest, PressureZeroIsTheFirstValueUnlessRawCounts)
{
    auto window = Make<TfmY941>("TfmY941", QStringLiteral("Y941"));
    window->sbZero->setChecked(true);
    window->StartMeasure();
    EXPECT_FALSE(window->sbZero->isEnabled());
    window->AddData({101.3}, 0);
    EXPECT_DOUBLE_EQ(window->ZeroOffset, 101.3);
    window->StopMeasure();
    EXPECT_TRUE(window->sbZero->isEnabled());

    // After the run, with raw converter counts chosen, a new value does not become the zero, so
    // the offset stays 0.
    window->cbInterpol->setCurrentIndex(TfmDatCMeasureMDI::Adc);
    window->AddData({2048}, 0);
    EXPECT_DOUBLE_EQ(window->ZeroOffset, 0);
}

TEST_F(ConvertingWindowTest, ReferencePotentialEntries)
{
    auto window = Make<TfmR243>("TfmR243", QStringLiteral("R243"));
    EXPECT_EQ(window->sbSHE->text(), QStringLiteral("ф, B = 0.210"));
    const struct {
        const char *typed;
        bool accepted;
        double value;
    } cases[] = {
        {"0.5", true, 0.5},   {"-0,5", true, -0.5}, {"0.25", true, 0.25},
        {"0.5001", false, 0}, {"-0.6", false, 0},   {"abc", false, 0},
    };
    for (const auto &c : cases) {
        RecordedBoxes().clear();
        // The potential is reset before each case, so a refused entry, which is asked again and
        // then cancelled by the empty list, must leave 0.21.
        window->ReferencePotential = 0.21;
        entries = {QString::fromLatin1(c.typed)};
        window->sbSHEClick(); // a refused entry is asked again and then cancelled
        EXPECT_EQ(Warnings().empty(), c.accepted) << c.typed;
        EXPECT_DOUBLE_EQ(window->ReferencePotential, c.accepted ? c.value : 0.21) << c.typed;
    }
    entries = {QStringLiteral("0.5001")};
    RecordedBoxes().clear();
    window->sbSHEClick();
    EXPECT_EQ(Warnings(),
              std::vector<QString>{QStringLiteral("Потенциал должен лежать в пределах от -0,5 до 0,5 В.")});
    // An entry typed with a comma is shown back with a point and three decimals.
    entries = {QStringLiteral("0,125")};
    window->sbSHEClick();
    EXPECT_EQ(window->sbSHE->text(), QStringLiteral("ф, B = 0.125"));
}

} // namespace
