// Check frames: the colours of an answer against the expected value, the lock after a
// right answer, and the linearization choice read from the template.
#include "processing/CheckFrames.h"
#include "processing/CheckFramesLinearization.h"

#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

namespace
{

// The table accepts a difference of 0.0004 from the expected value and rejects 0.0011 and 0.002.
// Comma and point both work as the decimal separator, on either side.
TEST(CheckFrames, AnswerColours)
{
    // check is the expected value and value is the typed answer. An empty answer gives Yellow. An
    // empty expected value gives Silver whatever the answer is. A text that is no number, on
    // either side, gives Red.
    struct {
        QString check, value;
        tCheckColour colour;
    } cases[] = {
        {"2.5", "2,5", tCheckColour::Lime},  {"2.5", "2.5004", tCheckColour::Lime},
        {"2.5", "2.502", tCheckColour::Red}, {"2.5", "2.49", tCheckColour::Red},
        {"2.5", "2.5011", tCheckColour::Red}, {"2,5", "2.5", tCheckColour::Lime},
        {"2.5", "abc", tCheckColour::Red},   {"x", "2.5", tCheckColour::Red},
        {"2.5", "", tCheckColour::Yellow},   {"", "2.5", tCheckColour::Silver},
        {"", "", tCheckColour::Silver},      {"-1e-3", "-0.0012", tCheckColour::Lime},
    };
    // Each case builds a fresh frame, so calls counts only that case's notifications.
    // OnRightAnswer must fire exactly once for a Lime verdict and never otherwise.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.check.toStdString() + " / " + c.value.toStdString());
        tProcessCheck frame;
        int calls = 0;
        frame.OnRightAnswer = [&] { ++calls; };
        frame.SetCheckText(c.check);
        frame.SetValueText(c.value);
        EXPECT_EQ(frame.Colour(), c.colour);
        EXPECT_EQ(calls, c.colour == tCheckColour::Lime ? 1 : 0);
    }
    EXPECT_EQ(CheckColourValue(tCheckColour::Lime), QColor(0x00FF00));
}

// The answer is typed before the expected value exists: the frame stays Silver and is judged only
// once SetCheckText arrives.
TEST(CheckFrames, ExpectedValueArrivesAfterTheAnswer)
{
    tProcessCheck frame;
    int calls = 0;
    frame.OnRightAnswer = [&] { ++calls; };
    frame.SetValueText("7");
    EXPECT_EQ(frame.Colour(), tCheckColour::Silver);
    frame.SetCheckText("6");
    EXPECT_EQ(frame.Colour(), tCheckColour::Red);
    // 7.0002 lies within the tolerance of 7, so the frame turns Lime, disables itself and notifies
    // once.
    frame.SetCheckText("7.0002");
    EXPECT_EQ(frame.Colour(), tCheckColour::Lime);
    EXPECT_FALSE(frame.Enabled());
    EXPECT_EQ(calls, 1);

    // Locked: neither typing nor a new expected value changes the verdict.
    frame.SetValueText("9");
    // After the lock, the new expected value still reaches the hint text, but the verdict and the
    // answer text stay as they were.
    frame.SetCheckText("100");
    EXPECT_EQ(frame.ValueText(), "7");
    EXPECT_EQ(frame.Colour(), tCheckColour::Lime);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(frame.HintText(), " Y = 100");
}

// Text that is no number gives a precision of 0.001. A comma is read as the separator, so 0,1
// becomes 0.1, and then 1.05 counts as right for 1.
TEST(CheckFrames, PrecisionFromTemplate)
{
    tProcessCheck frame;
    frame.SetPrecisionText("abc");
    EXPECT_EQ(frame.Precision, 0.001);
    frame.SetPrecisionText("0,1");
    EXPECT_EQ(frame.Precision, 0.1);
    frame.SetCheckText("1");
    frame.SetValueText("1.05");
    EXPECT_TRUE(frame.IsRight());
    // Reading 0,1 must not change the program's decimal separator.
    EXPECT_EQ(DecimalSeparator(), SystemDecimalSeparator());
}

TEST(CheckFrames, LinearizationChoice)
{
    // The lowercase key for entry 1 is still found, so keys are matched without regard to case.
    // The line Other=1 lies outside the prefix and is ignored.
    const QStringList lines = {"_Linearization0_Count=2",          "_Linearization0_0_Function=:X*2",
                               "_Linearization0_0_Caption=Double", "_linearization0_1_function=LN(:X)",
                               "_Linearization0_1_Caption=Log",    "Other=1"};
    struct {
        const char *what;
        QString def; // "" for no _Def line
        int index;
        QString function;
    } cases[] = {
        {"no _Def selects nothing", "", -1, ""},
        {"_Def 1", "1", 1, "LN(:X)"},
        {"_Def beyond the entries", "5", -1, ""},
        {"_Def no number", "one", -1, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList withDef = lines;
        if (!c.def.isEmpty())
            withDef.append("_Linearization0_Def=" + c.def);
        tLinearizationChoice choice;
        choice.LoadFunctions(withDef, "_Linearization0");
        // The captions come from the entries whatever _Def says. Only the selected index and its
        // function depend on it.
        EXPECT_EQ(choice.Captions(), QStringList({"Double", "Log"}));
        EXPECT_EQ(choice.ItemIndex(), c.index);
        EXPECT_EQ(choice.GetFunction(), c.function);
    }

    tLinearizationChoice choice;
    // Count=2 with only the caption of entry 1 gives an empty first caption. Selecting an entry
    // that has no function line yields an empty function.
    choice.LoadFunctions({"_L_Count=2", "_L_1_Caption=Only caption"}, "_L");
    EXPECT_EQ(choice.Captions(), QStringList({"", "Only caption"}));
    choice.SetItemIndex(1);
    EXPECT_EQ(choice.GetFunction(), "");
    // Loading an empty list clears the captions and resets the selection to -1.
    choice.LoadFunctions({}, "_L");
    EXPECT_TRUE(choice.Captions().isEmpty());
    EXPECT_EQ(choice.ItemIndex(), -1);
}

} // namespace
