// Start-up of a measurement window: the queries it sends, the period it sends after them,
// and the hub sub-sensor queries.
#include "MeasureWindowFixture.h"

#include <QComboBox>

namespace
{

// Init sends these seven queries in this order, each with a reply size of 39.
const QStringList kQueries = {"MIN_FREQ=?",  "MAX_FREQ=?", "FREQ=?", "MIN_VALUE=?",
                              "MAX_VALUE=?", "CAPTION=?",  "UNITS=?"};

class MeasureInitTest : public MeasureWindowTest
{
};

TEST_F(MeasureInitTest, QueriesTheSensorThenSendsThePeriod)
{
    // MIN_VALUE and MAX_VALUE get no scripted reply. The padded MAX_FREQ and CAPTION replies are
    // trimmed before use.
    host.replies = {{"MIN_FREQ=?", "20000"},
                    {"MAX_FREQ=?", " 1000000 "},
                    {"FREQ=?", "250"},
                    {"CAPTION=?", " Температура "},
                    {"UNITS=?", "°C"}};
    auto window = MakeWindow("D377", 3);
    window->Init();

    std::vector<SentCommand> expected;
    for (const QString &query : kQueries)
        expected.push_back({query, 39});
    // After the queries, the period read from FREQ=? is sent back as FREQ=250 with reply size 0.
    expected.push_back({"FREQ=250", 0});
    EXPECT_EQ(host.sent, expected);
    EXPECT_EQ(window->ModelCode, "D377");
    EXPECT_EQ(window->MinPeriod, 20000);
    EXPECT_EQ(window->MaxPeriod, 1000000);
    EXPECT_EQ(window->Period, 250);
    EXPECT_EQ(window->ValueCaption, "Температура");
    EXPECT_EQ(window->Units, "°C");
    // A plain sensor with no column choice and no hub keeps both choosers hidden.
    EXPECT_TRUE(window->cbChoose->isHidden());
    EXPECT_TRUE(window->cbMultiSensor->isHidden());
}

TEST_F(MeasureInitTest, GateSensorsGetTheirPeriodFromTheMainWindow)
{
    // The gate models send no FREQ command of their own. Instead they post SetDeviceFrequency
    // carrying the window's Tag 2 and the queried period 500.
    for (const QString model : {"G347", "G341", "G348"}) {
        host.sent.clear();
        notices.notices.clear();
        host.replies = {{"FREQ=?", "500"}};
        auto window = MakeWindow(model, 2);
        window->Init();
        EXPECT_EQ(host.Commands(), kQueries) << model.toStdString();
        const std::vector<PostedNotice> expected = {{AppMsg::SetDeviceFrequency, 2, 500}};
        EXPECT_EQ(notices.Of(AppMsg::SetDeviceFrequency), expected) << model.toStdString();
        EXPECT_EQ(window->Period, 500);
    }
}

TEST_F(MeasureInitTest, WithoutHostNothingIsSentAndDefaultsStay)
{
    // With no host set, Init sends nothing, the defaults 100, 100 and 100000 stay, and no error
    // box is recorded.
    MeasureHost::Set(nullptr);
    TfmMeasureMDI window;
    window.Init();
    EXPECT_EQ(window.Period, 100);
    EXPECT_EQ(window.MinPeriod, 100);
    EXPECT_EQ(window.MaxPeriod, 100000);
    EXPECT_TRUE(RecordedBoxes().empty());
}

} // namespace
