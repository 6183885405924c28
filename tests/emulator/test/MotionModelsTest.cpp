// The emulated motion sensors: the answers that depend on what the sensor was set to, and
// streams whose values go to channels in a given order (the signal channel, a lagging axis).
#include "emulator/sensors/motion/MotionModels.h"
#include "emulator/SampleStream.h"

#include <gtest/gtest.h>

namespace
{

using emu::MotionSensor;

QByteArray Text(const QByteArray &text)
{
    return emu::SensorEmulator::ConnectAnswer(text, 39);
}

QByteArray One(const QByteArray &text)
{
    return emu::SensorEmulator::ConnectAnswer(text, 1);
}

TEST(MotionModels, AnswersFollowTheRangesAndModesInForce)
{
    // Commands in turn to one sensor of the model, with the answer area expected (null:
    // not the motion sensor's, the emulator's usual answers apply).
    const struct {
        const char *model;
        std::vector<std::pair<QByteArray, QByteArray>> steps;
    } cases[] = {
        {"N347",
         {{"RANGE=?", One("0")},
          {"MAX_VALUE=?", Text("19.6")},
          {"RANGE=2", ""},
          {"RANGE=?", One("2")},
          {"MIN_VALUE=?", Text("-78.4")},
          {"RANGE=9", ""},
          {"RANGE=?", One("2")},
          {"MODE=A", ""},
          {"MODE=?", One("A")},
          {"MAX_VALUE=?", Text("4096")},
          {"ADC_REF", Text("3.3")},
          {"ZERO_Y=?", Text("2050")},
          {"ZERO_Y=2000", ""},
          {"ZERO_Y=?", Text("2000")},
          {"CURRENT_Z=?", Text("2260")},
          {"GYRO_NOISE=?", QByteArray()},
          {"ACC_RANGE=?", QByteArray()},
          {"FREQ=?", QByteArray()}}},
        {"N389", {{"GYRO_THRESHOLD=?", Text("15")}, {"GYRO_NOISE=?", Text("3")}}},
        {"N348", {{"RANGE=?", QByteArray()}, {"MAX_VALUE=?", Text("34.9")}, {"MODE=?", One("N")}}},
        {"N483",
         {{"ACC_RANGE=?", One("0")},
          {"GYRO_RANGE=4", ""},
          {"GYRO_RANGE=?", One("4")},
          {"GYRO_MIN_VALUE=?", Text("-34.8")},
          {"ACC_RANGE=3", ""},
          {"ACC_MAX_VALUE=?", Text("156.8")},
          {"GYRO_RANGE=5", ""},
          {"GYRO_MAX_VALUE=?", Text("34.8")},
          {"RANGE=?", QByteArray()},
          {"ADC_REF", QByteArray()}}},
    };
    for (const auto &c : cases) {
        MotionSensor sensor(c.model);
        for (const auto &[command, expected] : c.steps) {
            const std::optional<QByteArray> answer = sensor.Answer(command);
            EXPECT_EQ(answer.has_value(), !expected.isNull()) << c.model << " " << command.toStdString();
            if (answer && !expected.isNull()) {
                EXPECT_EQ(*answer, expected) << c.model << " " << command.toStdString();
            }
        }
    }
}

TEST(MotionModels, ValuesGoToTheirChannelsInTheGivenOrder)
{
    emu::PortStream stream = emu::PortStream::Table({1, 2, 3, 4, 5}, 0, 1000);
    stream.channelOrder = {0, 1, 15, 0, 2};
    emu::SampleSource source(stream);
    source.AdvanceTo(5000);
    const QByteArray bytes = source.Take(1000);
    EXPECT_EQ(bytes.toHex(), QByteArray("d01cd12cdf3cd04cd25c"));
    EXPECT_EQ(source.Sent(0), (QList<double>{1, 4}));
    EXPECT_EQ(source.Sent(15), (QList<double>{3}));
    EXPECT_EQ(source.Sent(2), (QList<double>{5}));
}

} // namespace
