// The window's reply tables: each command reaches the operation the base registered for
// it (a subclass's override included), an error of a handler is reported and ends only
// that dispatch, and controls changed by the program send nothing.
#include "MeasureWindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>

namespace
{

class MeasureRepliesTest : public MeasureWindowTest
{
};

// Records which operation received a reply, and takes it.
class RecordingWindow : public TfmMeasureMDI
{
public:
// Each override records its own name and marks the reply handled. Reaching it proves that the
// base's tables dispatch through the virtual call.
#define RECORD(name)                                                                                         \
    void name(const QString &, const QString &, bool &handled) override                                      \
    {                                                                                                        \
        calls.append(#name);                                                                                 \
        handled = true;                                                                                      \
    }
    RECORD(OnGetParam)
    RECORD(OnGetHardwareSensorsCount)
    RECORD(OnGetHardwareSensor)
    RECORD(OnGetActiveHardwareSensor)
    RECORD(OnSetActiveHardwareSensor)
    RECORD(OnGetParamCount)
    RECORD(OnGetParamName)
    RECORD(OnGetMinValue)
    RECORD(OnGetMaxValue)
    RECORD(OnGetMinFreq)
    RECORD(OnGetMaxFreq)
    RECORD(OnGetFreq)
    RECORD(OnSetFreq)
    RECORD(OnGetCaption)
    RECORD(OnGetUnits)
#undef RECORD
    QStringList calls;
};

TEST_F(MeasureRepliesTest, EveryRegisteredCommandReachesItsOperation)
{
    struct Case {
        const char *command;
        const char *handler;
    };
    // "FREQ=500" and "FREQ 500" both reach OnSetFreq through the "FREQ" prefix entry. "FREQ=?"
    // reaches only OnGetFreq, so the exact entry is used and the prefix entry does not also fire.
    const Case cases[] = {
        {"MIN_VALUE=?", "OnGetMinValue"},
        {"MAX_VALUE=?", "OnGetMaxValue"},
        {"MIN_FREQ=?", "OnGetMinFreq"},
        {"MAX_FREQ=?", "OnGetMaxFreq"},
        {"FREQ=?", "OnGetFreq"},
        {"FREQ=500", "OnSetFreq"},
        {"FREQ 500", "OnSetFreq"},
        {"PARAM_COUNT", "OnGetParamCount"},
        {"PARAM=3", "OnGetParamName"},
        {"CAPTION=?", "OnGetCaption"},
        {"UNITS=?", "OnGetUnits"},
        {"HARDWARE_SENSORS_COUNT=?", "OnGetHardwareSensorsCount"},
        {"HARDWARE_SENSOR=2", "OnGetHardwareSensor"},
        {"ACTIVE_HARDWARE_SENSOR=?", "OnGetActiveHardwareSensor"},
        {"ACTIVE_HARDWARE_SENSOR=1", "OnSetActiveHardwareSensor"},
    };
    RecordingWindow window;
    for (const Case &c : cases) {
        window.calls.clear();
        window.OnReply(c.command, "1", true);
        EXPECT_EQ(window.calls, QStringList{c.handler}) << c.command;
    }
    // These 24 parameter queries all share OnGetParam.
    const char *params[] = {"NOISE=?",        "MATERIAL=?",      "CORRECTOR_10=?", "CORRECTOR_20=?",
                            "CORRECTOR_50=?", "CORRECTOR_100=?", "CALIBR=?",       "CORRECTOR_1=?",
                            "CORRECTOR_2=?",  "CORRECTOR_5=?",   "ID=?",           "GAIN_ST1=?",
                            "GAIN_ST2=?",     "OUT_OFFSET=?",    "FILTER=?",       "PRECISION=?",
                            "SECTORS=?",      "MAXIMUM=?",       "ZERO=?",         "SLOPE=?",
                            "SRC_ID=?",       "SRC_CH=?",        "RECV_PACKETS=?", "LOST_PACKETS=?"};
    for (const char *command : params) {
        window.calls.clear();
        window.OnReply(command, "1", true);
        EXPECT_EQ(window.calls, QStringList{"OnGetParam"}) << command;
    }
    // Each command is registered once, so no reply is dispatched twice.
    EXPECT_EQ(window.ExactReplies.Count("MIN_VALUE=?"), 1);
    EXPECT_EQ(window.PrefixReplies.Count("FREQ"), 1);
    // Nothing is registered for other commands: their replies are dropped.
    window.calls.clear();
    window.OnReply("LIMIT=?", "1", true);
    window.OnReply("TABLE=?", "U", true);
    EXPECT_TRUE(window.calls.isEmpty());
}

TEST_F(MeasureRepliesTest, AHandlersErrorIsShownAndTheSenderGoesOn)
{
    auto window = MakeWindow("D377");
    // The unusable MIN_FREQ reply gives one error box. The next command is still handled, and
    // MaxPeriod becomes 5000.
    host.replies = {{"MIN_FREQ=?", "x"}, {"MAX_FREQ=?", "5000"}};
    window->SendCommand("MIN_FREQ=?", 39);
    window->SendCommand("MAX_FREQ=?", 39);
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_EQ(RecordedBoxes()[0].caption, "Ошибка");
    EXPECT_EQ(window->MaxPeriod, 5000);
}

TEST_F(MeasureRepliesTest, ErrorRepliesShowTheBoxUntilTheUserSaysOk)
{
    auto window = MakeWindow("D377");
    host.replies = {{"FREQ=?", "CONNECT: Error #3(002)"}, {"CAPTION=?", "CONNECT: Error #3(002)"}};
    // A CONNECT error reply to CAPTION=? shows no box.
    window->SendCommand("CAPTION=?", 39); // never shown for this command
    EXPECT_TRUE(RecordedBoxes().empty());
    // The box offers Ok and Cancel. After the user answers Ok, the second identical error is not
    // shown again, so only one box is recorded. Period keeps its default of 100.
    BoxAnswer() = QMessageBox::Ok;
    window->SendCommand("FREQ=?", 39);
    window->SendCommand("FREQ=?", 39);
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_EQ(RecordedBoxes()[0].text, "Ошибка: \r\n ->FREQ=?\r\n <-CONNECT: Error #3(002)");
    EXPECT_EQ(RecordedBoxes()[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(window->Period, 100);
}

TEST_F(MeasureRepliesTest, ProgrammaticChangesOfControlsSendNothing)
{
    auto window = MakeWindow("HX12", 5);
    // Items and states set by code must send no command and post no notice.
    window->cbMultiSensor->show();
    window->cbMultiSensor->addItems({"a", "b"});
    window->cbMultiSensor->setCurrentIndex(1);
    window->cbChoose->addItems({"a", "b"});
    window->cbChoose->setCurrentIndex(1);
    window->chMode->setChecked(false);
    EXPECT_TRUE(host.sent.empty());
    EXPECT_TRUE(notices.Of(AppMsg::DistinctColumnChoosers).empty());
    EXPECT_TRUE(notices.Of(AppMsg::CopyPointMode).empty());

    // The user's choices do.
    Q_EMIT window->cbChoose->activated(0);
    window->chMode->click();
    Q_EMIT window->cbMultiSensor->activated(1);
    EXPECT_EQ(notices.Of(AppMsg::DistinctColumnChoosers),
              (std::vector<PostedNotice>{{AppMsg::DistinctColumnChoosers, 5, 0}}));
    EXPECT_EQ(notices.Of(AppMsg::CopyPointMode), (std::vector<PostedNotice>{{AppMsg::CopyPointMode, 5, 1}}));
    EXPECT_EQ(host.sent, (std::vector<SentCommand>{{"ACTIVE_HARDWARE_SENSOR=1", 0}}));
}

TEST_F(MeasureRepliesTest, FormDefaults)
{
    TfmMeasureMDI window;
    EXPECT_EQ(window.Period, 100);
    EXPECT_EQ(window.MinPeriod, 100);
    EXPECT_EQ(window.MaxPeriod, 100000);
    EXPECT_EQ(window.MinX, 0);
    EXPECT_EQ(window.MaxX, 20);
    EXPECT_EQ(window.FormatX, "0.0###");
    EXPECT_EQ(window.FormatY, "0.###");
    EXPECT_EQ(window.ReadyState, 1);
    EXPECT_TRUE(window.NotifyOnClose);
    EXPECT_TRUE(window.chMode->isChecked());
    EXPECT_EQ(window.chMode->text(), "По точкам");
    EXPECT_EQ(window.acToolsFreq->shortcut(), QKeySequence("Alt+F"));
    EXPECT_EQ(window.acToolsTable->shortcut(), QKeySequence("Alt+T"));
    EXPECT_EQ(window.acToolsExport->shortcut(), QKeySequence("Alt+E"));
    EXPECT_EQ(window.acChangeXLimits->shortcut(), QKeySequence("Alt+X"));
    EXPECT_EQ(window.acCorrector->shortcut(), QKeySequence("Ctrl+Alt+Y"));
    EXPECT_EQ(window.acParams->shortcut(), QKeySequence("Ctrl+Alt+P"));
    EXPECT_EQ(window.acSetNumber->shortcut(), QKeySequence("Ctrl+Alt+N"));
    // IsReady holds only for a positive ReadyState: -1 and 0 are not ready, while 1 and 2 are.
    for (int ready : {-1, 0, 1, 2}) {
        window.ReadyState = ready;
        EXPECT_EQ(window.IsReady(), ready > 0);
    }
}

} // namespace
