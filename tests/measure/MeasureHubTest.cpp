// A hub of sub-sensors: the window lists the hub's sub-sensors, selects the active one and,
// when the user picks another that the hub confirms, closes itself to be made anew.
#include "MeasureWindowFixture.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace
{

class MeasureHubTest : public MeasureWindowTest
{
protected:
    // The count reply " 3 " is padded, name 0 is padded, name 1 is empty and the active index is
    // 2.
    void ScriptHub()
    {
        host.replies = {{"HARDWARE_SENSORS_COUNT=?", " 3 "},
                        {"HARDWARE_SENSOR=0", " Температура "},
                        {"HARDWARE_SENSOR=1", ""},
                        {"HARDWARE_SENSOR=2", "Давление"},
                        {"ACTIVE_HARDWARE_SENSOR=?", "2"}};
    }
};

TEST_F(MeasureHubTest, InitListsTheSubSensorsFromInsideTheCountsReply)
{
    ScriptHub();
    auto window = MakeWindow("HX12", 4);
    window->Init();
    const QStringList expected = {"HARDWARE_SENSORS_COUNT=?", "HARDWARE_SENSOR=0", "HARDWARE_SENSOR=1",
                                  "HARDWARE_SENSOR=2", "ACTIVE_HARDWARE_SENSOR=?"};
    // The count query comes first, then one name query per index 0..2, then the active query.
    EXPECT_EQ(host.Commands().mid(0, 5), expected);
    // sent[1] is the first name query; it asks for a reply size of 39, like the other queries.
    EXPECT_EQ(host.sent[1].replySize, 39);
    EXPECT_FALSE(window->cbMultiSensor->isHidden());
    ASSERT_EQ(window->cbMultiSensor->count(), 3);
    // Names are trimmed, and an empty name is replaced by its own command text, as item 1 shows.
    EXPECT_EQ(window->cbMultiSensor->itemText(0), "Температура");
    EXPECT_EQ(window->cbMultiSensor->itemText(1), "HARDWARE_SENSOR=1");
    EXPECT_EQ(window->cbMultiSensor->itemText(2), "Давление");
    EXPECT_EQ(window->cbMultiSensor->currentIndex(), 2);
    // Selecting the active item while setting up sent no command.
    EXPECT_FALSE(host.Commands().contains("ACTIVE_HARDWARE_SENSOR=2"));
}

TEST_F(MeasureHubTest, OtherModelsLeaveTheHubRepliesUnhandled)
{
    ScriptHub();
    // A D377 window given the same count reply neither fills the list nor asks for names, so the
    // hub handling depends on the model.
    auto window = MakeWindow("D377");
    window->Init();
    window->SendCommand("HARDWARE_SENSORS_COUNT=?", 39);
    EXPECT_EQ(window->cbMultiSensor->count(), 0);
    EXPECT_FALSE(host.Commands().contains("HARDWARE_SENSOR=0"));
}

TEST_F(MeasureHubTest, ChoosingASubSensorTheHubConfirmsReopensTheWindow)
{
    ScriptHub();
    QMdiArea area;
    // The window is released from its owner because a confirmed choice deletes it, and the MDI
    // area takes it in.
    auto *window = MakeWindow("HX12", 4).release();
    QPointer<QMdiSubWindow> frame = area.addSubWindow(window);
    QPointer<TfmMeasureMDI> alive = window;
    window->Init();
    area.show();

    // Setting the index alone sends nothing; emitting activated stands for the user's pick.
    window->cbMultiSensor->setCurrentIndex(1);
    Q_EMIT window->cbMultiSensor->activated(1);
    // The choice is sent with reply size 0.
    EXPECT_EQ(host.sent.back(), (SentCommand{"ACTIVE_HARDWARE_SENSOR=1", 0}));
    EXPECT_TRUE(window->IsReopenRequested());
    const std::vector<PostedNotice> closed = {{AppMsg::MeasureWindowClosed, 4, 0}};
    EXPECT_EQ(notices.Of(AppMsg::MeasureWindowClosed), closed);
    // Processing the deferred deletes destroys both the window and its MDI frame, which leaves
    // both QPointers null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(frame.isNull());
}

TEST_F(MeasureHubTest, ARefusedOrUnknownChoiceKeepsTheWindow)
{
    ScriptHub();
    auto window = MakeWindow("HX12", 4);
    window->Init();
    // One choice is refused with a CONNECT error reply. Index 7 lies outside the hub's 0..2 and
    // has no scripted reply.
    host.replies["ACTIVE_HARDWARE_SENSOR=1"] = "CONNECT: Error #2(001)";
    window->SendCommand("ACTIVE_HARDWARE_SENSOR=1", 0);
    window->SendCommand("ACTIVE_HARDWARE_SENSOR=7", 0);
    EXPECT_FALSE(window->IsReopenRequested());
    EXPECT_TRUE(notices.Of(AppMsg::MeasureWindowClosed).empty());
}

TEST_F(MeasureHubTest, AnAbsurdSubSensorCountIsNotQueriedInFull)
{
    // The count is far beyond what the list accepts; the window lists at most 256 entries and
    // sends fewer than 300 commands.
    host.replies = {{"HARDWARE_SENSORS_COUNT=?", "2000000000"}};
    auto window = MakeWindow("HX12", 4);
    window->Init();
    EXPECT_LE(window->cbMultiSensor->count(), 256);
    EXPECT_LT(host.sent.size(), 300u);
}

} // namespace
