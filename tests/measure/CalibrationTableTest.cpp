// The program-side calibration: conversion through a sensor's table, the table built from
// the sensor's rows, the checks before a write, the table file, and the jump-adaptive
// blocks of the samples the program converts.
#include "measure/CalibrationTable.h"
#include "core/Exceptions.h"
#include "measure/AdaptiveBlocks.h"
#include "measure/CalibrationPoints.h"

#include <gtest/gtest.h>

namespace
{

tCalibrationTable ThreePoints()
{
    tCalibrationTable table;
    table.Insert(100, 0.0);
    table.Insert(200, 10.0);
    table.Insert(300, 30.0);
    return table;
}

} // namespace

TEST(CalibrationTable, InterpolatesBetweenAndExtrapolatesBeyondThePointsWithinTheRange)
{
    const tCalibrationTable table = ThreePoints();
    const struct {
        double v, y;
    } cases[] = {
        {150, 5.0},    {250, 20.0},     {100, 0.0}, {200, 10.0}, {300, 25.0}, // 30 clamped to the range
        {50, 0.0},                                                            // -5 below the range
        {350, 25.0},                                                          // 40 above it
        {199.5, 9.95}, {120.25, 2.025},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(table.Interpolate(c.v, 0, 25), c.y, 1e-12) << c.v;
    // Without clamping the ends extrapolate along their end segments.
    EXPECT_NEAR(table.Interpolate(50, -100, 100), -5.0, 1e-12);
    EXPECT_NEAR(table.Interpolate(350, -100, 100), 40.0, 1e-12);
    EXPECT_NEAR(table.Interpolate(-50, -100, 100), -15.0, 1e-12);
}

TEST(CalibrationTable, ConvertsOnlyWithTwoPointsAndKeepsTheFirstOfEqualKeys)
{
    tCalibrationTable table;
    EXPECT_FALSE(table.CanConvert());
    EXPECT_TRUE(table.Insert(5, 1.0));
    EXPECT_FALSE(table.CanConvert());
    EXPECT_FALSE(table.Insert(5, 2.0));
    EXPECT_EQ(table.Points().at(5), 1.0);
    table.Insert(7, 3.0);
    EXPECT_TRUE(table.CanConvert());
    EXPECT_NEAR(table.Interpolate(6, 0, 10), 2.0, 1e-12);
}

TEST(CalibrationTable, RowsInVoltsBecomeCountsAndUnreadableRowsAreRefused)
{
    // 1.65 V with a 3.3 V reference and 4096 counts is count 2048.
    tCalibrationTable volts = tCalibrationTable::FromRows({{"1.65", "20"}, {"0,825", "10"}}, 4096 / 3.3);
    EXPECT_EQ(volts.Points(), (std::map<int, double>{{1024, 10.0}, {2048, 20.0}}));
    tCalibrationTable counts = tCalibrationTable::FromRows({{"2048", "20"}, {"2048.2", "30"}}, 1.0);
    EXPECT_EQ(counts.Points(), (std::map<int, double>{{2048, 20.0}}));
    EXPECT_THROW(tCalibrationTable::FromRows({{"1.0", "abc"}}, 1.0), EConvertError);
    EXPECT_THROW(tCalibrationTable::FromRows({{"", "1"}}, 1.0), EConvertError);
}

TEST(CalibrationPoints, AWriteIsCheckedWholeBeforeAnythingIsSent)
{
    const QList<CalibrationPoint> two = {{"1.0", "0"}, {"2.0", "10"}};
    QList<CalibrationPoint> many;
    for (int i = 0; i < 128; ++i)
        many.append({QString::number(i), QString::number(i * 2)});
    const struct {
        const char *name;
        CalibrationTableText table;
        bool allowEmpty;
        bool ok;
    } cases[] = {
        {"a good table", {two, "0", "100"}, false, true},
        {"comma decimals", {{{"1,5", "2,5"}}, "0,5", "1,5"}, false, true},
        {"an empty user table", {{}, "0", "100"}, true, true},
        {"an empty base table", {{}, "0", "100"}, false, false},
        {"a range that is no number", {two, "0", "1OO"}, true, false},
        {"an empty range", {two, "", "100"}, true, false},
        {"the range upside down", {two, "100", "0"}, true, false},
        {"a value that is no number", {{{"1.0", "x"}}, "0", "100"}, true, false},
        {"an empty ADC reading", {{{"", "1"}}, "0", "100"}, true, false},
        {"an ADC reading twice", {{{"1.0", "1"}, {"1,00", "2"}}, "0", "100"}, true, false},
        // A sensor counts its points in one signed byte.
        {"128 points", {many, "0", "300"}, true, false},
        {"127 points", {many.mid(0, 127), "0", "300"}, true, true},
        {"80 points", {many.mid(0, 80), "0", "300"}, true, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CheckTableForWrite(c.table, c.allowEmpty).isEmpty(), c.ok) << c.name;
}

TEST(CalibrationPoints, TheTableFileKeepsPointsAndRangeAndIsRefusedWholeWhenBroken)
{
    const CalibrationTableText table{{{"0.1", "0"}, {"1.234", "2.5"}}, "0", "100"};
    const QString text = CalibrationFileText(table);
    EXPECT_EQ(text, QStringLiteral("0.1=0\r\n1.234=2.5\r\nMin=0\r\nMax=100\r\n"));
    CalibrationTableText read;
    QString error;
    ASSERT_TRUE(ParseCalibrationFile(text, read, error)) << error.toStdString();
    EXPECT_EQ(read, table);
    // An empty range field writes no line for it.
    EXPECT_EQ(CalibrationFileText({table.Points, "0", ""}),
              QStringLiteral("0.1=0\r\n1.234=2.5\r\nMin=0\r\n"));

    QString tooMany;
    for (int i = 0; i < 128; ++i)
        tooMany += QStringLiteral("%1=%2\n").arg(i).arg(i);
    const CalibrationTableText before = read;
    for (const QString &broken : {QStringLiteral("1=2\nthree\n"), QStringLiteral("1=2\n1=3\n"),
                                  QStringLiteral("1=x\n"), QStringLiteral("1=2\nMax=big\n"), tooMany}) {
        EXPECT_FALSE(ParseCalibrationFile(broken, read, error)) << broken.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(read, before);
    }
    // More points than the editor adds one by one are read as they are.
    QString eighty;
    for (int i = 0; i < 80; ++i)
        eighty += QStringLiteral("%1=%2\n").arg(i).arg(i);
    ASSERT_TRUE(ParseCalibrationFile(eighty, read, error)) << error.toStdString();
    EXPECT_EQ(read.Points.size(), 80);
    // Blank lines and lines ending in CR LF are fine.
    ASSERT_TRUE(ParseCalibrationFile(QStringLiteral("\r\n5=6\r\n\r\n"), read, error));
    EXPECT_EQ(read, (CalibrationTableText{{{"5", "6"}}, "", ""}));
}

namespace
{

// Feeds samples one by one as the window does, appending to the line `all`; returns the
// points this call drew.
tAdaptiveBlocks::Points Feed(tAdaptiveBlocks &blocks, const std::vector<double> &samples, double s,
                             tAdaptiveBlocks::Points &all)
{
    const size_t before = all.size();
    for (double y : samples) {
        tAdaptiveBlocks::Points points;
        const std::optional<double> last =
            all.empty() ? std::nullopt : std::optional<double>(all.back().first);
        blocks.Add(y, s, last, points);
        all.insert(all.end(), points.begin(), points.end());
    }
    return tAdaptiveBlocks::Points(all.begin() + qsizetype(before), all.end());
}

std::vector<double> Steady(int n, double value)
{
    return std::vector<double>(size_t(n), value);
}

} // namespace

TEST(AdaptiveBlocks, SteadySignalGivesMeansAndAStepInsideABlockDrawsThatBlockWhole)
{
    tAdaptiveBlocks blocks;
    blocks.Start({1.0, 1, 0.02});
    const double s = 0.001;
    // 20 samples per block at 1 ms.
    tAdaptiveBlocks::Points line;
    tAdaptiveBlocks::Points points = Feed(blocks, Steady(60, 5.0), s, line);
    ASSERT_EQ(points.size(), 3u);
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].first, 0.02 * double(i), 1e-12); // the first at 0
        EXPECT_EQ(points[i].second, 5.0);
    }

    // A step of 2.0 at the 6th sample of the fourth block.
    std::vector<double> step = Steady(5, 5.0);
    const std::vector<double> high = Steady(55, 7.0);
    step.insert(step.end(), high.begin(), high.end());
    tAdaptiveBlocks::Points after = Feed(blocks, step, s, line);
    // That block as its 20 samples, then the two following blocks as means.
    ASSERT_EQ(after.size(), 22u);
    for (int j = 0; j < 20; ++j) {
        EXPECT_NEAR(after[size_t(j)].first, 0.04 + (j + 1) * s, 1e-12);
        EXPECT_EQ(after[size_t(j)].second, j < 5 ? 5.0 : 7.0);
    }
    EXPECT_NEAR(after[20].first, 0.06 + 0.02, 1e-12);
    EXPECT_EQ(after[20].second, 7.0);
}

TEST(AdaptiveBlocks, StepOnABlockBoundaryIsNotSeenAndZeroDeflectionDrawsEverySample)
{
    tAdaptiveBlocks blocks;
    blocks.Start({1.0, 1, 0.02});
    std::vector<double> samples = Steady(20, 5.0);
    const std::vector<double> high = Steady(40, 7.0);
    samples.insert(samples.end(), high.begin(), high.end());
    tAdaptiveBlocks::Points line;
    const tAdaptiveBlocks::Points points = Feed(blocks, samples, 0.001, line);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1].second, 7.0);

    // Deflection 0: every block that holds a sample after the run's first is drawn sample
    // by sample, also on a steady signal.
    blocks.Start({0.0, 1, 0.02});
    line.clear();
    EXPECT_EQ(Feed(blocks, Steady(40, 1.0), 0.001, line).size(), 40u);
}

TEST(AdaptiveBlocks, ABlockClosesWhenItsBufferIsFull)
{
    tAdaptiveBlocks blocks;
    // 10 s blocks at 1 ms would be 10000 samples.
    blocks.Start({1e9, 1, 10.0});
    tAdaptiveBlocks::Points line;
    const tAdaptiveBlocks::Points points = Feed(blocks, Steady(4500, 2.0), 0.001, line);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0].first, 0.0, 1e-9);
    EXPECT_NEAR(points[1].first, 2.0, 1e-9);
    EXPECT_EQ(blocks.BlockCount(), 500);
}
