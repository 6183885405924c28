/*
 * Checks the command-line switch lookup and the parameter list against lines set by
 * SetCommandLine. The fixture's TearDown calls ResetCommandLine after each test, so a line set in
 * one test does not carry into the next.
 */
#include "core/AppParams.h"

#include <gtest/gtest.h>

namespace
{
class AppParamsTest : public ::testing::Test
{
protected:
    void TearDown() override { ResetCommandLine(); }
};
} // namespace

// A switch matches in any case, after exactly one '-' or '/', and only when the rest is the whole
// name: "--LOG" and "-LOGX" fail, and "-LOG_MEASURE" does not set LOG.
TEST_F(AppParamsTest, SwitchNeedsOneLeadingDashOrSlashAndTheWholeName)
{
    struct Case {
        QStringList params;
        bool log;
        bool logMeasure;
    } cases[] = {
        {{"-LOG"}, true, false},
        {{"/log"}, true, false},
        {{"-LoG"}, true, false},
        {{"LOG"}, false, false},
        {{"--LOG"}, false, false},
        {{"-LOGX"}, false, false},
        {{"-LOG_MEASURE"}, false, true}, // no "LOG" with it
        {{"x", "/Log_Measure", "-log"}, true, true},
        {{"-"}, false, false},
        {{}, false, false},
    };
    for (const Case &c : cases) {
        SetCommandLine(c.params);
        EXPECT_EQ(FindCmdLineSwitch(QStringLiteral("LOG")), c.log) << c.params.join(' ').toStdString();
        EXPECT_EQ(FindCmdLineSwitch(QStringLiteral("LOG_MEASURE")), c.logMeasure)
            << c.params.join(' ').toStdString();
    }
}

TEST_F(AppParamsTest, ListRunsFromTheLastParameterWithOneLeadCharacterRemoved)
{
    // The list comes back in reversed order with the first character dropped: "-" gives an empty
    // entry and "--d" gives "-d". The same object is returned on each call.
    SetCommandLine({"-a", "/b", "c", "-", "--d"});
    EXPECT_EQ(GetAppParams()->Params(), (QStringList{"-d", "", "c", "b", "a"}));
    EXPECT_EQ(GetAppParams(), GetAppParams());
}

TEST_F(AppParamsTest, RealCommandLineIsThisTestProgramsOwn)
{
    ResetCommandLine();
    // After the reset the real command line is read, and Params holds as many entries as it does.
    const QStringList params = CommandLineParams();
    // The test runner passes no switch of ours.
    EXPECT_FALSE(FindCmdLineSwitch(QStringLiteral("LOG")));
    EXPECT_EQ(GetAppParams()->Params().size(), params.size());
}
