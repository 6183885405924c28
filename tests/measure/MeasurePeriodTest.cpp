// The sampling period: the window takes a new period only when the sensor acknowledges it,
// and a reply it cannot use is reported in the error form naming handler, command and reply.
#include "MeasureWindowFixture.h"

namespace
{

class MeasurePeriodTest : public MeasureWindowTest
{
};

TEST_F(MeasurePeriodTest, APeriodIsTakenOnlyWhenTheSensorAcknowledgesIt)
{
    struct Case {
        const char *reply;
        int period;
        bool reported;
    };
    // A padded "CONNECT: Ok." and an empty reply are both taken as acknowledgement without a
    // report. A FREQ error or a CONNECT error keeps the old 1000 and reports once.
    const Case cases[] = {
        {"CONNECT: Ok.", 5000, false}, {"  CONNECT: Ok.   ", 5000, false},     {"", 5000, false},
        {"FREQ: Error", 1000, true},   {"CONNECT: Error #5(001)", 1000, true},
    };
    for (const Case &c : cases) {
        RecordedBoxes().clear();
        // Boxes are switched on for each case, so any report lands in RecordedBoxes.
        ReplyDispatcher::ErrorBoxesEnabled = true;
        auto window = MakeWindow("D377");
        window->Period = 1000;
        host.replies = {{"FREQ=5000", c.reply}};
        window->SendCommand("FREQ=5000", 0);
        EXPECT_EQ(window->Period, c.period) << c.reply;
        EXPECT_EQ(RecordedBoxes().size(), c.reported ? 1u : 0u) << c.reply;
    }
}

TEST_F(MeasurePeriodTest, RefusedPeriodIsReportedInTheHandlersErrorForm)
{
    auto window = MakeWindow("D377");
    host.replies = {{"FREQ=5000", "FREQ: Error"}};
    window->SendCommand("FREQ=5000", 0);
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    // The report gives the handler, then the command and the reply in quotes after the arrows " ->
    // " and " <- ", with CRLF between the parts.
    EXPECT_EQ(RecordedBoxes()[0].text,
              "TfmMeasureMDI::OnSetFreq:\r\n -> \"FREQ=5000\"\r\n <- \"FREQ: Error\"");
    EXPECT_EQ(RecordedBoxes()[0].caption, "Ошибка");
}

TEST_F(MeasurePeriodTest, QueryRepliesThatAreNoPeriodKeepTheField)
{
    struct Case {
        const char *command;
        const char *handler;
        // A pointer to member lets one loop check the field each query fills.
        int TfmMeasureMDI::*field;
    };
    const Case cases[] = {
        {"MIN_FREQ=?", "TfmMeasureMDI::OnGetMinFreq", &TfmMeasureMDI::MinPeriod},
        {"MAX_FREQ=?", "TfmMeasureMDI::OnGetMaxFreq", &TfmMeasureMDI::MaxPeriod},
        {"FREQ=?", "TfmMeasureMDI::OnGetFreq", &TfmMeasureMDI::Period},
    };
    for (const Case &c : cases) {
        // A fraction, a negative number, an empty reply and letters are each refused. The field
        // keeps 777, and exactly one report names the handler, command and reply.
        for (const char *reply : {"12.5", "-1", "", "abc"}) {
            RecordedBoxes().clear();
            auto window = MakeWindow("D377");
            (*window).*c.field = 777;
            host.replies = {{c.command, reply}};
            window->SendCommand(c.command, 39);
            EXPECT_EQ((*window).*c.field, 777) << c.command << " " << reply;
            ASSERT_EQ(RecordedBoxes().size(), 1u) << c.command << " " << reply;
            EXPECT_EQ(RecordedBoxes()[0].text,
                      QString("%1:\r\n -> \"%2\"\r\n <- \"%3\"").arg(c.handler, c.command, reply));
        }
        auto window = MakeWindow("D377");
        // A padded whole number is trimmed and accepted.
        host.replies = {{c.command, " 250 "}};
        window->SendCommand(c.command, 39);
        EXPECT_EQ((*window).*c.field, 250) << c.command;
    }
}

TEST_F(MeasurePeriodTest, R047AsksForItsValueLimitsBeforeTakingThePeriod)
{
    auto window = MakeWindow("R047");
    window->ModelCode = "R047";
    int periodWhenAsked = -1;
    // The hook records Period at the moment MAX_VALUE=? goes out.
    host.onCommand = [&](const QString &command) {
        if (command == "MAX_VALUE=?")
            periodWhenAsked = window->Period;
    };
    window->Period = 100;
    window->SendCommand("FREQ=2000", 0);
    // For R047, setting the period is followed by both value-limit queries. Period is still the
    // old 100 while they run and becomes 2000 only afterwards.
    EXPECT_EQ(host.Commands(), QStringList({"FREQ=2000", "MIN_VALUE=?", "MAX_VALUE=?"}));
    EXPECT_EQ(periodWhenAsked, 100);
    EXPECT_EQ(window->Period, 2000);
}

TEST_F(MeasurePeriodTest, WithoutADeviceThePeriodStays)
{
    // With no device, the FREQ command neither changes the period nor reports anything.
    host.hasDevice = false;
    auto window = MakeWindow("D377");
    window->Period = 1000;
    window->SendCommand("FREQ=5000", 0);
    EXPECT_EQ(window->Period, 1000);
    EXPECT_TRUE(RecordedBoxes().empty());
}

} // namespace
