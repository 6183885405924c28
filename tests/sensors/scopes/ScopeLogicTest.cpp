// The oscilloscopes' plain logic: the sweep table, converter codes and volts, plot heights,
// zero lines, the drop-out filter, the trigger level shown back, and the set-up commands.
#include "platform/NumberFormat.h"
#include "sensors/scopes/ScopeConversions.h"
#include "sensors/scopes/ScopeSetup.h"
#include "sensors/scopes/ScopeSweep.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace
{

TEST(ScopeSweep, EveryRowAndColumnGivesItsPeriodAndPacket)
{
    // period and packet size for: both/free, both/once, one/free, one/once.
    struct Row {
        const char *text;
        int cells[4][2];
    };
    const Row rows[] = {
        {"0.1", {{10, 101}, {10, 101}, {10, 101}, {10, 101}}},
        {"0.2", {{10, 201}, {10, 201}, {10, 201}, {10, 201}}},
        {"0.5", {{10, 501}, {10, 501}, {20, 251}, {10, 501}}},
        {"1", {{50, 201}, {10, 1001}, {50, 201}, {10, 1251}}},
        {"2", {{100, 201}, {20, 1001}, {100, 201}, {20, 1001}}},
        {"5", {{200, 251}, {50, 1001}, {200, 251}, {50, 1001}}},
        {"10", {{500, 201}, {100, 1001}, {500, 201}, {100, 1001}}},
        {"20", {{1000, 201}, {200, 1001}, {1000, 201}, {200, 1001}}},
        {"50", {{2000, 251}, {500, 1001}, {2000, 251}, {500, 1001}}},
        {"100", {{5000, 201}, {1000, 1001}, {5000, 201}, {1000, 1001}}},
        {"200", {{10000, 201}, {2000, 1001}, {10000, 201}, {2000, 1001}}},
        {"500", {{20000, 251}, {5000, 1001}, {20000, 251}, {5000, 1001}}},
    };
    ASSERT_EQ(SweepRows().size(), std::size(rows));
    for (int item = 0; item < int(std::size(rows)); ++item) {
        EXPECT_STREQ(SweepRows()[size_t(item)].text, rows[item].text);
        for (int column = 0; column < 4; ++column) {
            const bool both = column < 2;
            // Automatic and waiting sweep alike; the single shot is mode 2.
            for (int mode : column % 2 == 0 ? std::vector<int>{0, 1} : std::vector<int>{2}) {
                SCOPED_TRACE(testing::Message()
                             << "item " << item << " column " << column << " mode " << mode);
                const SweepChoice choice = ChooseSweep(item, QString(), both, mode);
                EXPECT_EQ(choice.period, rows[item].cells[column][0]);
                EXPECT_EQ(choice.PacketSize(), rows[item].cells[column][1]);
                // Ten divisions of the sweep, except the 12.5 ms single shot.
                if (!(item == 3 && column == 3)) {
                    EXPECT_EQ(choice.period * choice.perDivision,
                              int(std::lround(std::stod(rows[item].text) * 1000)));
                }
            }
        }
    }
    // No item: 20 us and the text as milliseconds per division.
    EXPECT_EQ(ChooseSweep(-1, "0.5", true, 0).PacketSize(), 251);
    EXPECT_EQ(ChooseSweep(-1, "0.5", true, 0).period, 20);
    EXPECT_THROW(ChooseSweep(-1, "", true, 0), std::runtime_error);
}

TEST(ScopeConversions, CodesAndVoltsInEachRange)
{
    struct Case {
        double range, volts;
        int code;
        double back; // volts of that code
    };
    const Case cases[] = {
        {5, 0.5, 2252, 2252 * 10.0 / 4095 - 5},
        {1.65, 1, 3288, 3288 * 3.3 / 4095 - 1.65},
        {5, 7, 4095, 5},                           // clamped high
        {5, -9, 0, -5},                            // clamped low
        {100, 0, 2047, 2047 * 200.0 / 4095 - 100}, // 2047.5 truncated
        {2, -2, 0, -2},
        {25, 25, 4095, 25},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.range << " " << c.volts);
        EXPECT_EQ(VoltsToCode(c.range, c.volts), c.code);
        EXPECT_DOUBLE_EQ(CodeToVolts(c.range, c.code), c.back);
    }
    // The factors the sensor documents.
    EXPECT_NEAR(CodeToVolts(100, 1) - CodeToVolts(100, 0), 0.04884004884004884, 1e-12);
    EXPECT_NEAR(CodeToVolts(1.65, 1) - CodeToVolts(1.65, 0), 0.0008058608058608059, 1e-12);
    EXPECT_DOUBLE_EQ(VoltsToCode(1.65, 0.5), int((0.5 + 1.65) * 1240.909090909091));
    // The gain table: sensitivity item -> range and the code the sensor takes.
    const double ranges[] = {1.65, 2, 5, 25, 100};
    const int codes[] = {5, 3, 2, 1, 0};
    ASSERT_EQ(ScopeGains().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(ScopeGains()[i].range, ranges[i]);
        EXPECT_EQ(ScopeGains()[i].code, codes[i]);
    }
}

TEST(ScopeConversions, ZeroLinesPlotHeightsAndTheirVolts)
{
    const int heights[] = {4096, 3687, 3277, 2868, 2458, 2048, 1639, 1229, 820, 410, 0};
    for (int item = 0; item <= 10; ++item) {
        EXPECT_EQ(ZeroLineHeight(item), heights[item]) << item;
        EXPECT_EQ(ZeroItemOfHeight(heights[item]), item) << item;
    }
    // 3000 on the 0.3 V/div sensitivity, zero line in the middle, is stretched.
    EXPECT_NEAR(CodeToPlotHeight(0, 2048, 3000), 3095.0977, 1e-4);
    // Any zero line and sensitivity: the height of a code reads back its volts.
    for (int gain = 0; gain < 5; ++gain) {
        for (int zeroItem : {0, 3, 5, 10}) {
            const double z = ZeroLineHeight(zeroItem);
            for (double code : {0.0, 1000.0, 2048.0, 3000.0, 4095.0}) {
                const double range = ScopeGains()[size_t(gain)].range;
                EXPECT_NEAR(PlotHeightToVolts(gain, z, CodeToPlotHeight(gain, z, code)),
                            CodeToVolts(range, code), 1e-9);
            }
        }
    }
    // A level difference does not depend on the zero line: 409.5 codes are 1 V on +-5 V.
    EXPECT_NEAR(PlotHeightToVolts(2, 2048, 2457.5) - PlotHeightToVolts(2, 2048, 2048), 1, 1e-12);
    // Without a sensitivity the code itself.
    EXPECT_EQ(PlotHeightToVolts(-1, 2048, 3000), 3000);
    // The two-channel oscilloscope's screen: the code range is one screen height.
    EXPECT_DOUBLE_EQ(CodeToScreen(2048, -0.5), 2048 / 4095.0 - 1.0);
    EXPECT_DOUBLE_EQ(ScreenToValue(CodeToScreen(2048, -0.5), -0.5), 2048 / 4095.0 - 0.5);
    // The indicator: a mean code of 3000 on +-5 V.
    EXPECT_NEAR(CodeToVolts(5, 3000), 2.326, 1e-3);
}

TEST(ScopeConversions, DropOutsOfASingleTrace)
{
    struct Case {
        std::vector<double> in, out;
    };
    const Case cases[] = {
        {{2000, 10, 2000}, {2000, 2000, 2000}},
        {{10, 2000, 2000, 10}, {10, 2000, 2000, 10}}, // first and last stay
        {{2000, 100, 2000}, {2000, 100, 2000}},       // 2000 / 101 < 50
        {{3000, 0, 0, 3000}, {3000, 0, 0, 3000}},     // one neighbour is low too
        // Each drop-out of a sweep, tested in order.
        {{3000, 20, 1500, 10, 1000}, {3000, 2250, 1500, 1250, 1000}},
        {{4000, 5, 300, 2, 4000}, {4000, 5, 300, 2150, 4000}},
    };
    for (const Case &c : cases) {
        std::vector<double> s = c.in;
        FilterDropOuts(s);
        EXPECT_EQ(s, c.out);
    }
}

TEST(ScopeConversions, TriggerLevelTextKeepsTheTypedDecimals)
{
    SetDecimalSeparator(QLatin1Char('.'));
    EXPECT_EQ(TriggerLevelText(CodeToVolts(5, 4095), "7", '.'), "5.0");
    EXPECT_EQ(TriggerLevelText(CodeToVolts(1.65, 3288), "1", '.'), "1.0");
    EXPECT_EQ(TriggerLevelText(CodeToVolts(5, 2252), "0.5", '.'), "0.5");
    EXPECT_EQ(TriggerLevelText(CodeToVolts(5, 2252), "0.50", '.'), "0.50");
}

QStringList Texts(const ScopeSetupPlan &plan)
{
    QStringList texts;
    for (const ScopeCommand &c : plan.commands) {
        EXPECT_EQ(c.replySize, 0) << c.text.toStdString();
        texts.append(c.text);
    }
    return texts;
}

TEST(ScopeSetup, TwoChannelOscilloscopeCases)
{
    ScopeSettings initial;
    ScopeSetupPlan plan = PlanTwoChannelSetup(initial);
    EXPECT_EQ(Texts(plan),
              QStringList({"CHANNELS=3", "FREQ=10", "PACKET_SIZE=101", "START_CHANNEL=N", "HISTORY_SIZE=0"}));

    ScopeSettings s;
    s.sweep = 3;
    plan = PlanTwoChannelSetup(s);
    EXPECT_EQ(Texts(plan),
              QStringList({"CHANNELS=3", "FREQ=50", "PACKET_SIZE=201", "START_CHANNEL=N", "HISTORY_SIZE=0"}));

    // Channel 2 only, "0.5", waiting, trigger on channel 2 at "3", falling, a level that is
    // no integer: 2048.
    s = {};
    s.channel = {false, true};
    s.sweep = 2;
    s.mode = 1;
    s.startChannel = 1;
    s.startPosition = 3;
    s.direction = 1;
    s.level = "abc";
    plan = PlanTwoChannelSetup(s);
    EXPECT_EQ(Texts(plan), QStringList({"CHANNELS=2", "FREQ=20", "PACKET_SIZE=251", "HISTORY_SIZE=75",
                                        "START_CHANNEL=1", "DIRECTION=D", "START_LEVEL=2048"}));
    EXPECT_EQ(plan.levelText, "2048");
    EXPECT_EQ(plan.historySize * plan.period / 1000.0, 1.5);

    // A level outside the converter's codes is refused as a whole.
    s.level = "5000";
    EXPECT_THROW(PlanTwoChannelSetup(s), std::runtime_error);
    s.level = "-1";
    EXPECT_THROW(PlanTwoChannelSetup(s), std::runtime_error);
}

TEST(ScopeSetup, VoltageOscilloscopeCases)
{
    SetDecimalSeparator(QLatin1Char('.'));
    ScopeSettings s;
    s.sweep = 3;
    ScopeSetupPlan plan = PlanVoltageSetup(s);
    EXPECT_EQ(Texts(plan),
              QStringList({"CHANNELS=3", "FREQ=50", "PACKET_SIZE=201", "CHANNEL0=D", "CHANNEL1=D", "GAIN0=2",
                           "GAIN1=2", "START_CHANNEL=N", "HISTORY_SIZE=0"}));

    s = {};
    s.channel = {true, false};
    s.sweep = 2;
    s.mode = 1;
    s.startPosition = 3;
    s.level = "0.5";
    s.coupling = {1, 0};
    plan = PlanVoltageSetup(s);
    EXPECT_EQ(Texts(plan), QStringList({"CHANNELS=1", "FREQ=20", "PACKET_SIZE=251", "CHANNEL0=A",
                                        "CHANNEL1=D", "GAIN0=2", "GAIN1=2", "HISTORY_SIZE=75",
                                        "START_CHANNEL=0", "DIRECTION=U", "START_LEVEL=2252"}));
    EXPECT_EQ(plan.levelText, "0.5");

    // Sensitivities send their codes.
    const int codes[] = {5, 3, 2, 1, 0};
    for (int item = 0; item < 5; ++item) {
        s.gain = {item, item};
        EXPECT_TRUE(Texts(PlanVoltageSetup(s)).contains("GAIN0=" + QString::number(codes[item])));
    }
    s.gain = {0, 2};
    s.level = "1";
    plan = PlanVoltageSetup(s);
    EXPECT_TRUE(Texts(plan).contains("START_LEVEL=3288"));
    EXPECT_EQ(plan.levelText, "1.0");

    // Refused before the first command: a level that is no number, a trigger channel
    // without a sensitivity. Never "START_LEVEL=" with nothing behind it.
    s.level = "abc";
    EXPECT_THROW(PlanVoltageSetup(s), std::runtime_error);
    s.level = "1";
    s.gain = {-1, 2};
    EXPECT_THROW(PlanVoltageSetup(s), std::runtime_error);
    // The single shot of one channel at "1": 1251 samples of 10 us.
    s = {};
    s.channel = {true, false};
    s.sweep = 3;
    s.mode = 2;
    plan = PlanVoltageSetup(s);
    EXPECT_EQ(plan.packetSize, 1251);
    EXPECT_EQ(plan.period, 10);
}

} // namespace
