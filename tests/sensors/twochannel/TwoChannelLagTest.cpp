// A live run of a two-channel window whose sensor sends channel 1 several averaging blocks
// late and then catches up: every point still pairs the i-th block of one channel with the
// i-th block of the other, on all three lines.
#include "sensors/RelayedSensor.h"

#include "emulator/sensors/twochannel/TwoChannelModels2.h"
#include "platform/plot/XYPlot.h"
#include "sensors/twochannel/K347FM.h"
#include "sensors/twochannel/V627FM.h"

#include <QLineEdit>

namespace
{

// Runs a live measurement through the emulated hub for each of two sensor codes, with channel 1
// streamed a fixed number of samples late. It stops once enough points exist, then rebuilds every
// expected point as the mean of n consecutive samples the emulator reports having sent on each
// channel. It checks the F, X and F(X) lines and the time axis against those means, and checks
// that pairing dropped nothing.
TEST(TwoChannelLag, EveryPairComesFromTheSameBlocks)
{
    const QByteArray codes[] = {"V667", "K347"};
    const int n = 3;
    // With n = 3 this is 12 samples, so channel 1's first block arrives only after channel 0 has
    // sent four blocks.
    const int lag = 4 * n; // channel 1 starts four blocks late
    // Channel 0's block means keep rising by 0.25 per sample, and channel 1 varies with i % 5, so
    // pairing a block with its neighbour would change the averages the loop below compares.
    const auto value = [](int channel, qint64 i) {
        return channel == 0 ? 100 + 0.25 * double(i) + double(i % 4) : 20 + 0.01 * double(i * (i % 5));
    };
    for (const QByteArray &code : codes) {
        SCOPED_TRACE(code.constData());
        auto v627 = emu::MakeTwoChannelSensor(code);
        auto k347 = emu::MakeK347();
        RelayedSensor sensor(code, nullptr, {}, "EMUHUB", [&](emu::SensorEmulator &engine) {
            engine.SetSensorModel(0, code == "K347" ? k347->Model() : v627->Model());
            engine.SetPortStream(0, emu::LaggingPair(20000, lag, 2, value));
        });
        auto *window = dynamic_cast<TfmTwoChannel *>(sensor.main->FindMeasureWindow(0));
        ASSERT_NE(window, nullptr);
        window->edAVG->setText(QString::number(n));
        sensor.main->Action("acMeasureStart")->trigger();
        // 3 * lag / n = 12 points, three times the lag measured in blocks, so the run lasts well
        // past the point where channel 1 has caught up.
        ASSERT_TRUE(WaitUntil([&] { return window->LineF->Count() >= 3 * lag / n; }, 20000));
        sensor.main->Action("acMeasureStop")->trigger();

        const QList<double> sent0 = sensor.pty.Engine().SentSamples(0, 0);
        const QList<double> sent1 = sensor.pty.Engine().SentSamples(0, 1);
        const int points = window->LineF->Count();
        ASSERT_EQ(window->LineX->Count(), points);
        ASSERT_EQ(window->LineFX->Count(), points);
        // Channel 1 is the late one, so its sent count bounds the indexes k * n + j used below for
        // both channels.
        ASSERT_LE(points * n, sent1.size());
        // Period is scaled by 1e-6 to get t, the step per sample on the time axis; point k starts
        // at block k, so with n = 3 point 2 lies at 6t.
        const double t = window->Period * 1e-6;
        for (int k = 0; k < points; ++k) {
            double f = 0, x = 0;
            for (int j = 0; j < n; ++j) {
                f += sent0[k * n + j];
                x += sent1[k * n + j];
            }
            f /= n;
            x /= n;
            EXPECT_NEAR(window->LineF->Y(k), f, 1e-9) << k;
            EXPECT_NEAR(window->LineX->Y(k), x, 1e-9) << k;
            EXPECT_NEAR(window->LineFX->X(k), x, 1e-9) << k;
            EXPECT_NEAR(window->LineFX->Y(k), f, 1e-9) << k;
            EXPECT_NEAR(window->LineF->X(k), k * n * t, 1e-12) << k;
        }
        EXPECT_EQ(window->Pairing().Dropped(), 0u);
    }
}

} // namespace
