// The calibration-table protocol against an emulated sensor that keeps tables, over a
// pseudo-terminal and the real serial link: what is sent in which order, what comes back,
// and that every refused or broken write leaves the sensor's table as it was.
#include "core/EmulatedDevice.h"
#include "core/Functions.h"
#include "emulator/CalibrationTableModels.h"
#include "measure/CalibrationTableLink.h"
#include "measure/ReplyDispatcher.h"

#include <gtest/gtest.h>

using emu::CalibrationSensorState;
using emu::CalibrationTableData;
using emu::CalibrationTableSensor;

namespace
{

// The sensor is installed on this port and the link's Connect calls use it too; the two must match
// for a request to reach the sensor.
constexpr int Port = 1;

// The base table the sensor starts with. After each refused write, the tests compare the sensor's
// base table with this to show it was not changed.
CalibrationTableData FivePoints()
{
    return {{{"0.1", "0"}, {"0.5", "12.5"}, {"1.0", "25"}, {"2.0", "50"}, {"3.0", "75"}}, "0", "80"};
}

class CalibrationLinkTest : public ::testing::Test
{
protected:
    // Opens the emulated hub and puts a sensor on Port with FivePoints as the base table and a
    // two-point user table. It then clears the connect log, so Sent() starts each test empty.
    CalibrationLinkTest()
    {
        EXPECT_TRUE(hub.Open());
        CalibrationSensorState state;
        state.base = FivePoints();
        state.user = {{{"1", "1"}, {"2", "4"}}, "0", "10"};
        sensor = std::make_unique<CalibrationTableSensor>(hub.engine(), Port, state);
        hub.engine().ClearConnectLog();
    }

    tCalibrationTableLink Link()
    {
        // A failed Connect and an error reply both become nullopt, so the link sees a refusal and
        // silence the same way. Otherwise the link gets the reply text.
        return tCalibrationTableLink([this](const QString &command, int size) -> std::optional<QString> {
            QString reply;
            if (!hub.device->Connect(Port, command, reply, size) || ReplyDispatcher::IsErrorReply(reply))
                return std::nullopt;
            return reply;
        });
    }

    // Returns the commands in the order the emulated engine logged them; tests compare the whole
    // sequence, not just membership.
    QList<QByteArray> Sent()
    {
        QList<QByteArray> commands;
        for (const emu::ConnectRecord &record : hub.engine().ConnectLog())
            commands.append(record.command);
        return commands;
    }

    EmulatedDevice hub;
    std::unique_ptr<CalibrationTableSensor> sensor;
};

// Converts the emulator's byte pairs to CalibrationPoint texts through Latin-1, so expected tables
// can be built from FivePoints.
QList<CalibrationPoint> PointsOf(const CalibrationTableData &data)
{
    QList<CalibrationPoint> points;
    for (const auto &[adc, value] : data.points)
        points.append({QString::fromLatin1(adc), QString::fromLatin1(value)});
    return points;
}

} // namespace

TEST_F(CalibrationLinkTest, ReadsATableInEitherOrderAndLeavesItOpen)
{
    tCalibrationTableLink link = Link();
    CalibrationTableText table;
    QString error;
    std::vector<std::pair<int, int>> progress;
    // Records every (done, total) report. With five points the last report must be (5, 5).
    ASSERT_TRUE(link.Read('B', tCalibrationTableLink::Order::LengthFirst, table, error,
                          [&](int done, int total) { progress.emplace_back(done, total); }))
        << error.toStdString();
    EXPECT_EQ(table, (CalibrationTableText{PointsOf(FivePoints()), "0", "80"}));
    // In LengthFirst order the range queries come between LENGTH and the points, then one GET per
    // point, numbered from 1.
    EXPECT_EQ(Sent(), (QList<QByteArray>{"OPEN B", "LENGTH", "MIN_VALUE=?", "MAX_VALUE=?", "GET 1", "GET 2",
                                         "GET 3", "GET 4", "GET 5"}));
    EXPECT_EQ(progress.back(), std::make_pair(5, 5));
    // Read does not close the table. It stays open, as 'B', until Close, and OpenTable() then
    // reports 0.
    EXPECT_EQ(sensor->OpenTable(), 'B');
    EXPECT_TRUE(link.Close());
    EXPECT_EQ(sensor->OpenTable(), 0);

    // The conversion's order, and an empty table asks for no point.
    CalibrationSensorState state = sensor->State();
    // Only the user points are cleared, so the range "0".."10" survives and the read must still
    // return it.
    state.user.points.clear();
    sensor->SetState(state);
    hub.engine().ClearConnectLog();
    ASSERT_TRUE(link.Read('U', tCalibrationTableLink::Order::RangeFirst, table, error))
        << error.toStdString();
    EXPECT_EQ(table, (CalibrationTableText{{}, "0", "10"}));
    EXPECT_EQ(Sent(), (QList<QByteArray>{"OPEN U", "MIN_VALUE=?", "MAX_VALUE=?", "LENGTH"}));
}

TEST_F(CalibrationLinkTest, ReadFailuresAreReportedAndLeaveTheResultAlone)
{
    const struct {
        const char *name;
        std::function<void(CalibrationSensorState &)> fault;
    } cases[] = {
        {"a silent LENGTH", [](CalibrationSensorState &s) { s.silentLength = true; }},
        {"a sensor without tables", [](CalibrationSensorState &s) { s.hasTables = false; }},
    };
    for (const auto &c : cases) {
        // Each fault is applied to a copy of the current state. Both flags are reset at the end of
        // the loop, so the next case starts from a working sensor.
        CalibrationSensorState state = sensor->State();
        c.fault(state);
        sensor->SetState(state);
        // The table is filled with content the sensor never sends, so a partial fill by a failed
        // Read would show up.
        CalibrationTableText table{{{"keep", "me"}}, "1", "2"};
        const CalibrationTableText before = table;
        QString error;
        EXPECT_FALSE(Link().Read('B', tCalibrationTableLink::Order::LengthFirst, table, error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_EQ(table, before) << c.name;
        state.silentLength = false;
        state.hasTables = true;
        sensor->SetState(state);
    }
    // A length above 0x7F reads as negative and a point without "," is no point.
    EXPECT_EQ(tCalibrationTableLink::LengthOf(QString(QChar(0x0416))), std::optional<int>(-58)); // byte 0xC6
    EXPECT_EQ(tCalibrationTableLink::LengthOf(QString(QChar(5))), std::optional<int>(5));
    EXPECT_FALSE(tCalibrationTableLink::PointOf(QStringLiteral("1.25 20")));
}

TEST_F(CalibrationLinkTest, WritesTheTableAsTyped)
{
    tCalibrationTableLink link = Link();
    QString error;
    CalibrationTableText read;
    // Read opens the user table, and the Write that follows changes State().user, so the write
    // goes to the table the read left open.
    ASSERT_TRUE(link.Read('U', tCalibrationTableLink::Order::LengthFirst, read, error));
    hub.engine().ClearConnectLog();
    // Texts go unchanged, blanks, exponents and a decimal comma of the range included; only
    // a point's decimal comma goes as ".", the comma separating its two numbers.
    const CalibrationTableText table{{{"0,5", "1,25"}, {" 1.5 ", "3e0"}, {"02", "4.50"}}, " 0", "12,5"};
    // true lets the point list be empty, as the emptied user table below shows; the refused-write
    // test passes false, and there an empty base table is refused.
    ASSERT_TRUE(link.Write(table, true, error)) << error.toStdString();
    // CLEAR comes first, then the range, then one POINT per row in typed order.
    EXPECT_EQ(Sent(), (QList<QByteArray>{"CLEAR", "MIN_VALUE= 0", "MAX_VALUE=12,5", "POINT=0.5,1.25",
                                         "POINT= 1.5 ,3e0", "POINT=02,4.50"}));
    EXPECT_EQ(sensor->State().user,
              (CalibrationTableData{{{"0.5", "1.25"}, {" 1.5 ", "3e0"}, {"02", "4.50"}}, " 0", "12,5"}));
    // An emptied user table is cleared with its range and gets no point.
    hub.engine().ClearConnectLog();
    ASSERT_TRUE(link.Write({{}, "0", "1"}, true, error)) << error.toStdString();
    EXPECT_EQ(Sent(), (QList<QByteArray>{"CLEAR", "MIN_VALUE=0", "MAX_VALUE=1"}));
    EXPECT_TRUE(sensor->State().user.points.isEmpty());
}

TEST_F(CalibrationLinkTest, ARefusedWriteLeavesTheSensorsTableIntact)
{
    // The first three points of FivePoints with range 0..30 form a valid table; with it, only the
    // refused CLEAR makes the write fail.
    const CalibrationTableText good{PointsOf(FivePoints()).mid(0, 3), "0", "30"};
    const struct {
        const char *name;
        CalibrationTableText table;
        bool refuseClear;
        bool sendsNothing;
    } cases[] = {
        {"a range typed wrong", {good.Points, "0", "3O"}, false, true},
        {"a point typed wrong", {{{"0.1", "0"}, {"0.2", "1..5"}}, "0", "30"}, false, true},
        {"an ADC reading twice", {{{"0.1", "0"}, {"0.10", "5"}}, "0", "30"}, false, true},
        {"an empty base table", {{}, "0", "30"}, false, true},
        {"a refused CLEAR", good, true, false},
    };
    // Each case reads the base table, clears the log and then writes, so Sent() holds only what
    // the write itself sent.
    for (const auto &c : cases) {
        CalibrationSensorState state = sensor->State();
        state.refuseClear = c.refuseClear;
        sensor->SetState(state);
        tCalibrationTableLink link = Link();
        CalibrationTableText read;
        QString error;
        ASSERT_TRUE(link.Read('B', tCalibrationTableLink::Order::LengthFirst, read, error));
        hub.engine().ClearConnectLog();
        EXPECT_FALSE(link.Write(c.table, false, error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        // Typing errors are caught on the whole table before anything is sent. A refused CLEAR
        // gets as far as sending.
        EXPECT_EQ(Sent().isEmpty(), c.sendsNothing) << c.name;
        EXPECT_EQ(sensor->State().base, FivePoints()) << c.name;
        // Closing the table lets the next case's Read open it again from a closed state.
        link.Close();
    }

    // An error in the middle of the write is reported; what the sensor then holds is for the
    // caller to mend (the window writes the table it read back).
    CalibrationSensorState state = sensor->State();
    state.refuseClear = false;
    // Makes the write fail at a POINT= command, which the error text below names.
    state.refusePoint = 2;
    sensor->SetState(state);
    tCalibrationTableLink link = Link();
    CalibrationTableText read;
    QString error;
    ASSERT_TRUE(link.Read('B', tCalibrationTableLink::Order::LengthFirst, read, error));
    EXPECT_FALSE(link.Write(good, false, error));
    EXPECT_TRUE(error.contains(QStringLiteral("POINT="))) << error.toStdString();
    // The same link writes the table read earlier without a new Read, and the sensor's base table
    // must come back equal to FivePoints.
    ASSERT_TRUE(link.Write(read, false, error)) << error.toStdString();
    EXPECT_EQ(sensor->State().base, FivePoints());
}
