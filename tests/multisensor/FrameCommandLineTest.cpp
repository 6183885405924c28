/*
 * SplitFrameCommandLine cuts a "length,command" line at its first comma only, so "0,A,B" keeps
 * "A,B" as the command; a length that is missing (no comma, as in "ZERO") or does not parse ("x")
 * gives the default passed in, while "-1" is read as -1.
 */
#include "multisensor/FrameCommandLine.h"

#include <gtest/gtest.h>

TEST(FrameCommandLine, SplitsLengthAndCommand)
{
    const struct {
        const char *Line;
        int Default;
        int Length;
        const char *Command;
    } cases[] = {
        {"1,VOLTAGE=?", -1, 1, "VOLTAGE=?"},
        {"0,VOLTAGE=D", -100, 0, "VOLTAGE=D"},
        {"39,MIN_VALUE=?", -100, 39, "MIN_VALUE=?"},
        {"-1,TUNING", -100, -1, "TUNING"},
        {"x,RANGE=1", -100, -100, "RANGE=1"},
        {"x,RANGE=1", -1, -1, "RANGE=1"},
        {"ZERO", -100, -100, "ZERO"},
        {"0,A,B", -100, 0, "A,B"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Line);
        const FrameCommandLine split = SplitFrameCommandLine(QString::fromLatin1(c.Line), c.Default);
        EXPECT_EQ(split.ReplyLength, c.Length);
        EXPECT_EQ(split.Command, QLatin1String(c.Command));
    }
}
