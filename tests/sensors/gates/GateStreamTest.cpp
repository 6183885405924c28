// The gate stream grammar and the step series on byte strings, without a window.
#include "sensors/gates/GateStream.h"
#include "platform/plot/XYDataSeries.h"
#include "sensors/gates/CountDistribution.h"
#include "sensors/gates/StepSeries.h"

#include <gtest/gtest.h>

namespace
{

using Form = GateStream::Form;
using Samples = std::vector<double>;

// Builds a new stream for each call, so no state carries over from one case to the next.
GateStream::Output parse(Form form, bool cooperative, int period, const QByteArray &bytes)
{
    GateStream::Output out;
    GateStream(form, cooperative, period).Parse(bytes, out);
    return out;
}

} // namespace

TEST(GateStream, SampleBytesByFormModeAndPeriod)
{
    struct Case {
        const char *name;
        Form form;
        bool cooperative;
        int period;
        QByteArray bytes;
        std::array<Samples, 4> expected;
    };
    // In "pair 0/1" input 0 reads bit 4 and input 1 reads bit 5: 0x2C and 0x1C give 0, 1 and 1, 0.
    // At 100 and 200 us one byte yields three samples, at 500 us one.
    const Case cases[] = {
        // Bit 7 picks inputs 2 and 3: 0x9C is input 2 high, input 3 low.
        {"pair 2/3", Form::FourInputs, false, 500, QByteArray("\x9C", 1), {Samples{}, {}, {1}, {0}}},
        {"pair 0/1",
         Form::FourInputs,
         false,
         500,
         QByteArray("\x2C\x1C", 2),
         {Samples{0, 1}, {1, 0}, {}, {}}},
        // Bit 6 does not pick a pair on this sensor.
        {"bit 6 ignored", Form::FourInputs, false, 500, QByteArray("\x7C", 1), {Samples{1}, {1}, {}, {}}},
        {"cooperative", Form::FourInputs, true, 500, QByteArray("\x9C\x2C", 2), {Samples{1, 0}, {}, {}, {}}},
        {"three at 100 us",
         Form::OneInput,
         false,
         100,
         QByteArray("\x5C", 1),
         {Samples{1, 0, 1}, {}, {}, {}}},
        {"three at 200 us",
         Form::OneInput,
         false,
         200,
         QByteArray("\x3C", 1),
         {Samples{0, 1, 1}, {}, {}, {}}},
        {"one at 500 us", Form::OneInput, false, 500, QByteArray("\x5C", 1), {Samples{1}, {}, {}, {}}},
        // Nothing after 0xF7 is read; filler is skipped.
        {"end mid-block",
         Form::OneInput,
         false,
         1000,
         QByteArray("\x1C\xF4\x0C\xF7\x1C\x1C", 6),
         {Samples{1, 0}, {}, {}, {}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const GateStream::Output out = parse(c.form, c.cooperative, c.period, c.bytes);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(out.channels[std::size_t(i)], c.expected[std::size_t(i)]) << "input " << i;
        // Well-formed streams log nothing and report no unplugged sensor.
        EXPECT_TRUE(out.logLines.isEmpty());
        EXPECT_EQ(out.unplugged, 0);
    }
}

TEST(GateStream, UnknownBytesAreLoggedAndUnpluggedIsCounted)
{
    // 0x01 and 0xAB are unknown and are logged in hex; 0xF6 is counted as unplugged, and parsing
    // goes on past all three.
    const GateStream::Output out = parse(Form::FourInputs, false, 500, QByteArray("\x01\x1C\xF6\xAB\x1C", 5));
    EXPECT_EQ(out.logLines, (QStringList{"Binary parser error: Unknown data symbol (0x01).",
                                         "Binary parser error: Unknown data symbol (0xAB)."}));
    EXPECT_EQ(out.unplugged, 1);
    // Both 0x1C bytes still reach input 0, so a bad byte drops only itself.
    EXPECT_EQ(out.channels[0], (Samples{1, 1}));
}

TEST(StepSeries, CornersOfTheStepCurve)
{
    struct Case {
        const char *name;
        StepSeries::Start start;
        Samples samples;
        // Expected corners of the step curve; runs of equal samples shrink to their end points,
        // and a change adds two points at the same x.
        Samples x, y; // at T = 0.5 ms
    };
    // 0.5 ms, the period of the 500 us cases.
    const double t = 0.0005;
    const Case cases[] = {
        {"four inputs",
         StepSeries::Start::FirstTwoAtZeroAndT,
         {0, 0, 0, 1, 1},
         {0, 2 * t, 2 * t, 4 * t},
         {0, 0, 1, 1}},
        // The first two samples stand at 0 and T whatever their values.
        {"four inputs, change at once", StepSeries::Start::FirstTwoAtZeroAndT, {1, 0}, {0, t}, {1, 0}},
        {"one input, first doubled", StepSeries::Start::FirstDoubledAtZero, {1}, {0, 0}, {1, 1}},
        {"one input, equal second", StepSeries::Start::FirstDoubledAtZero, {1, 1}, {0, t}, {1, 1}},
        {"one input, pulse",
         StepSeries::Start::FirstDoubledAtZero,
         {0, 1, 1, 0},
         {0, 0, 0, 2 * t, 2 * t, 3 * t},
         {0, 0, 1, 1, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StepSeries series(c.start);
        for (double v : c.samples)
            series.Add(v, t);
        // Asserted rather than expected, so the loop below never indexes past the expected
        // vectors.
        ASSERT_EQ(series.Count(), int(c.x.size()));
        for (int i = 0; i < series.Count(); ++i) {
            EXPECT_NEAR(series.X(i), c.x[std::size_t(i)], 1e-12) << i;
            EXPECT_EQ(series.Y(i), c.y[std::size_t(i)]) << i;
        }
    }
}

TEST(StepSeries, ChangesAreToldAndTheLineFollowsBlockByBlock)
{
    StepSeries series(StepSeries::Start::FirstDoubledAtZero);
    XYDataSeries line(nullptr);
    std::vector<StepSeries::Change> changes;
    // The empty block checks that SyncTo copes with nothing new.
    const Samples blocks[] = {{0, 0}, {0}, {1, 1, 0}, {}, {0, 0, 1}};
    for (const Samples &block : blocks) {
        for (double v : block)
            changes.push_back(series.Add(v, 1));
        // SyncTo brings the line up to date after each block, and the x values must then match
        // point for point.
        series.SyncTo(line);
        ASSERT_EQ(line.Count(), series.Count());
        for (int i = 0; i < series.Count(); ++i)
            ASSERT_EQ(line.X(i), series.X(i)) << i;
    }
    using C = StepSeries::Change;
    // The samples are 0 0 0 1 1 0 0 0 1: a rise at the fourth, a fall at the sixth and a rise at
    // the ninth.
    EXPECT_EQ(changes, (std::vector<C>{C::None, C::None, C::None, C::Rise, C::None, C::Fall, C::None, C::None,
                                       C::Rise}));
    EXPECT_EQ(line.YValues(), (Samples{0, 0, 1, 1, 0, 0, 1, 1}));
    // A line cleared behind the series' back gets every point again.
    line.Clear();
    series.SyncTo(line);
    EXPECT_EQ(line.Count(), series.Count());
}

TEST(CountDistribution, TableOfCountsSharesAndMean)
{
    const CountDistribution d =
        CountDistribution::FromLines({"Номер\tОтсчетов", "1\t3", "2\t5", "3\t3", "4\t3"});
    // Each row is a count, how many lines have it and their share: 3 three times of four (75 %), 5
    // once (25 %).
    EXPECT_EQ(d.rows, (std::vector<CountDistribution::Row>{{3, 3, 75.0}, {5, 1, 25.0}}));
    EXPECT_DOUBLE_EQ(d.mean, 3.5);
    // A count that is no integer, or a line without one, counts as -1.
    const CountDistribution bad = CountDistribution::FromLines({"h", "1\tx", "2", "3\t2"});
    // "1\tx" and "2" both count as -1, so -1 occurs twice of three (66.7 %) and 2 once.
    EXPECT_EQ(bad.rows, (std::vector<CountDistribution::Row>{{-1, 2, 200.0 / 3}, {2, 1, 100.0 / 3}}));
    // With only a heading line there are no rows.
    EXPECT_TRUE(CountDistribution::FromLines({"h"}).rows.empty());
}
