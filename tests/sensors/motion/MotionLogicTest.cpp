// The plain pieces of the motion windows: the low-pass filter against a reference made
// with SciPy (tests/sensors/make_lowpass_reference.py), point times, relative readings,
// the magnitude, range replies, export rows and the time-offset prompt.
#include "sensors/motion/LowPassFilter.h"
#include "sensors/motion/MotionExport.h"
#include "sensors/motion/MotionSamples.h"
#include "sensors/motion/MotionTables.h"
#include "sensors/motion/TimeOffset.h"

#include <QFile>
#include <QMap>
#include <QStringList>
#include <cmath>
#include <complex>
#include <gtest/gtest.h>

namespace
{

// Reads the SciPy reference as lines of space-separated fields. The first field names a row, and
// the remaining fields are parsed as doubles and appended under that name, so a repeated name
// extends the same vector. Lines with fewer than two fields are skipped. A file that cannot be
// opened yields an empty map, which then fails the size asserts.
QMap<QString, std::vector<double>> Reference()
{
    QMap<QString, std::vector<double>> rows;
    QFile file(QStringLiteral(VELTRIN_TEST_DATA_DIR "/data/lowpass_reference.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // SkipEmptyParts lets runs of spaces act as a single separator.
        const QStringList fields = QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() < 2)
            continue;
        std::vector<double> &values = rows[fields[0]];
        for (qsizetype i = 1; i < fields.size(); ++i)
            values.push_back(fields[i].toDouble());
    }
    return rows;
}

// Frequency response of the stored filter, with f as a fraction of the Nyquist frequency.
// Coefficient k is weighted by e^(−iπfk), built up step by step in power, and the result is the
// weighted sum of the b coefficients over that of the a coefficients. At f = 0 every weight is 1,
// so the result is the ratio of the coefficient sums.
std::complex<double> Response(double normalisedFrequency)
{
    const std::complex<double> z = std::polar(1.0, -M_PI * normalisedFrequency);
    std::complex<double> b = 0, a = 0, power = 1;
    for (int k = 0; k < 6; ++k) {
        b += LowPassB[k] * power;
        a += LowPassA[k] * power;
        power *= z;
    }
    return b / a;
}

TEST(LowPassFilter, ImpulseAndStepResponsesMatchTheReference)
{
    const auto reference = Reference();
    ASSERT_EQ(reference.value("impulse").size(), 200u);
    ASSERT_EQ(reference.value("step").size(), 200u);
    for (const char *name : {"impulse", "step"}) {
        SCOPED_TRACE(name);
        // A fresh state per signal, so the step response does not start from the impulse's
        // histories.
        tIirState state;
        const std::vector<double> &expected = reference.value(name);
        for (size_t n = 0; n < expected.size(); ++n) {
            // The step input is 1 at every sample, and the impulse is 1 only at n = 0. Each of the
            // 200 outputs must lie within 1e-12 of the reference, and ASSERT_NEAR stops at the
            // first miss, reporting n.
            const double x = std::string(name) == "step" || n == 0 ? 1.0 : 0.0;
            ASSERT_NEAR(FilterSample(x, state), expected[n], 1e-12) << n;
        }
    }
}

TEST(LowPassFilter, IsTheButterworthDesignItClaims)
{
    const auto reference = Reference();
    // The stored coefficients are butter(5, Wn) for the Wn that 0.1096 rounds.
    ASSERT_EQ(reference.value("stored_wn").size(), 1u);
    EXPECT_NEAR(reference.value("stored_wn")[0], 0.1096, 0.00005);
    const std::vector<double> b = reference.value("butter_b"), a = reference.value("butter_a");
    ASSERT_EQ(b.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        // Each coefficient is compared relative to its own size, to within 0.1 percent of the
        // SciPy value.
        EXPECT_NEAR(LowPassB[k], b[size_t(k)], 1e-3 * std::abs(b[size_t(k)])) << k;
        EXPECT_NEAR(LowPassA[k], a[size_t(k)], 1e-3 * std::abs(a[size_t(k)])) << k;
    }
    // Unit gain at zero frequency.
    EXPECT_NEAR(std::abs(Response(0)), 1.0, 1e-9);
    // At 0.1096 of Nyquist the gain is −3 dB within 0.02 dB, the corner of a Butterworth design.
    // It must also equal the reference's gain_corner_db to within 1e-9.
    EXPECT_NEAR(20 * std::log10(std::abs(Response(0.1096))), -3.0, 0.02);
    EXPECT_NEAR(20 * std::log10(std::abs(Response(0.1096))), reference.value("gain_corner_db")[0], 1e-9);
    // At half the Nyquist frequency the magnitude is below 0.01, which is under −40 dB.
    EXPECT_LT(std::abs(Response(0.5)), 0.01);
}

TEST(LowPassFilter, ClearedHistoriesRiseFromZeroAndSettleAtAConstantInput)
{
    tIirState state;
    for (int n = 0; n < 50; ++n)
        FilterSample(7.0, state);
    // Clear must drop the histories left by the fifty 7.0 inputs. With zero histories the first
    // output is just b0·x, here 3·LowPassB[0].
    state.Clear();
    EXPECT_NEAR(FilterSample(3.0, state), 3.0 * LowPassB[0], 1e-15);
    double y = 0;
    for (int n = 0; n < 400; ++n)
        y = FilterSample(3.0, state);
    // After 400 more samples of 3.0 the output settles at 3 within 1e-9, which is the unit DC gain
    // seen in the time domain.
    EXPECT_NEAR(y, 3.0, 1e-9);
}

TEST(MotionSamples, PointTimes)
{
    const struct {
        int n, period;
        double offset, plain, shifted;
    } cases[] = {
        {0, 10000, 0, 0.0, 0.005}, {1, 10000, 0, 0.01, 0.015},    {2, 10000, -5, 0.02, 0.02},
        {0, 10000, -5, 0.0, 0.0},  {3, 2000, 2.5, 0.006, 0.0095}, {10, 1000, 1000, 0.01, 1.0105},
    };
    for (const auto &c : cases) {
        // The period is in microseconds: n = 1 at 10000 gives 0.01 s, and n = 3 at 2000 gives
        // 0.006 s.
        EXPECT_NEAR(MotionPointTime(c.n, c.period), c.plain, 1e-15) << c.n;
        // The shifted time adds half a period plus the offset in milliseconds. For example,
        // 3·0.002 + 0.001 + 0.0025 = 0.0095, and with an offset of −5, 0.02 + 0.005 − 0.005 =
        // 0.02.
        EXPECT_NEAR(OffsetPointTime(c.n, c.period, c.offset), c.shifted, 1e-12) << c.n << " " << c.offset;
    }
}

TEST(MotionSamples, RelativeReadingsStartAtTheFirstValue)
{
    tAxisReading reading;
    // A true second argument marks the first sample: 5.5 becomes the reference and reads 0. The
    // next value, 7.0, then reads 1.5 while relative readings are on.
    EXPECT_EQ(reading.Take(5.5, true, true, false), 0.0);
    EXPECT_EQ(reading.Take(7.0, false, true, false), 1.5);
    EXPECT_EQ(reading.Take(7.0, false, false, false), 7.0); // switched off: absolute again
    // Turning relative readings off does not clear the stored reference.
    EXPECT_EQ(reading.Reference, 5.5);
    // Filtered relative readings: the filter sees the difference.
    tAxisReading filtered;
    EXPECT_EQ(filtered.Take(2.0, true, true, true), 0.0);
    // The filter receives the differences 0 and then 1, so from zero histories the second output
    // is b0·1.
    EXPECT_NEAR(filtered.Take(3.0, false, true, true), LowPassB[0], 1e-15);
}

TEST(MotionSamples, TheMagnitudeWaitsForTheSlowestAxis)
{
    const std::vector<double> x = {3, 1, 2}, y = {4, 2}, z = {0, 2, 9, 9};
    // Only indexes that every axis has are used, and the shortest axis is y with 2 values. Index 0
    // gives √(9+16+0) = 5 and index 1 gives √(1+4+4) = 3. Starting at 1 keeps only the second,
    // while starting at 2 or passing an empty axis gives nothing.
    EXPECT_EQ(NewMagnitudes(x, y, z, 0), (std::vector<double>{5, 3}));
    EXPECT_EQ(NewMagnitudes(x, y, z, 1), (std::vector<double>{3}));
    EXPECT_TRUE(NewMagnitudes(x, y, z, 2).empty());
    EXPECT_TRUE(NewMagnitudes(x, {}, z, 0).empty());
}

TEST(MotionTables, RangeRepliesNameAnItemOrNone)
{
    const struct {
        const char *reply;
        int items;
        int index;
    } cases[] = {{"0", 4, 0},
                 {"2", 4, 2},
                 {"3", 4, 3},
                 {"4", 4, -1},
                 {"4", 5, 4},
                 {"5", 5, -1},
                 {"/", 4, -1},
                 {"A", 4, -1},
                 {"", 4, -1},
                 {"12", 4, -1},
                 {"CONNECT: Ok.", 4, -1}};
    // A reply names an item only when it is a single digit below the item count. So 4 is out of
    // range for four items but is the last of five. Two digits, letters, '/', an empty reply and a
    // connect message all give −1.
    for (const auto &c : cases)
        EXPECT_EQ(RangeReplyIndex(QString::fromLatin1(c.reply), c.items), c.index) << c.reply;
    // The four acceleration ranges and the five angular-velocity ranges, as they appear in the
    // range lists.
    EXPECT_EQ(RangeItemTexts(AccRangeItems), (QStringList{"±19.6 м/с^2 (2g)", "±39.2 м/с^2 (4g)",
                                                          "±78.4 м/с^2 (8g)", "±156.8 м/с^2 (16g)"}));
    EXPECT_EQ(RangeItemTexts(GyroRangeItems),
              (QStringList{"±2.18 рад/с", "±4.36 рад/с", "±8.72 рад/с", "±17.4 рад/с", "±34.8 рад/с"}));
}

TEST(MotionExport, RowsBetweenTheMarkersOrAtTheChosenPoints)
{
    // The arguments are the row count, then two marker flags, each followed by its index. With no
    // marker every row is taken. With both markers, the rows run from the smaller index to the
    // larger, here 3 to 8. With one marker, they run from it to the end.
    EXPECT_EQ(MarkerExportIndexes(5, false, 0, false, 0), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(MarkerExportIndexes(10, true, 8, true, 3), (std::vector<int>{3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(MarkerExportIndexes(10, true, 7, false, 0), (std::vector<int>{7, 8, 9}));
    // An index past the last row is clipped to it, so 2 to 12 over four rows gives 2 and 3.
    EXPECT_EQ(MarkerExportIndexes(4, true, 2, true, 12), (std::vector<int>{2, 3})); // never past the line
    EXPECT_TRUE(MarkerExportIndexes(0, false, 0, false, 0).empty());
    std::vector<int> chosen = {5, 2, 5, 40};
    // The chosen list is sorted in place, as the next check shows. The duplicate 5 is taken once,
    // and 40, past the ten rows, is dropped.
    EXPECT_EQ(ChosenExportIndexes(chosen, 10), (std::vector<int>{2, 5}));
    EXPECT_EQ(chosen, (std::vector<int>{2, 5, 5, 40}));
    // A cell formats the value at the given column with the given separator. It is empty when the
    // row has no such column.
    EXPECT_EQ(ExportCell({1.5, 2.25}, 1, QStringLiteral("0.###"), QLatin1Char(',')), QStringLiteral("2,25"));
    EXPECT_EQ(ExportCell({1.5}, 1, QStringLiteral("0.###"), QLatin1Char('.')), QString());
    // Legend names drop the =value part, but a text that begins with '=' is kept whole.
    EXPECT_EQ(LegendName(QStringLiteral("Угл. скорость X=1.5")), QStringLiteral("Угл. скорость X"));
    EXPECT_EQ(LegendName(QStringLiteral("Сумма")), QStringLiteral("Сумма"));
    EXPECT_EQ(LegendName(QStringLiteral("=2")), QStringLiteral("=2"));
}

TEST(TimeOffset, PromptAcceptsOnlyOffsetsWithinASecond)
{
    const struct {
        QStringList answers; // entered texts in turn; "" past the end cancels
        QString proposed;
        std::optional<double> offset;
        QStringList warnings;
    } cases[] = {
        {{"12.345"}, "0", 12.345, {}},
        {{"1000"}, "0", 1000.0, {}},
        {{"-1000"}, "0", -1000.0, {}},
        {{"2,5"}, "0", 2.5, {}},
        {{"1000.5", "abc", "-3"}, "0", -3.0, {"range", "number"}},
        {{"abc"}, "0", std::nullopt, {"number"}},
        {{}, "12.3", std::nullopt, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answers.join(' ').toStdString());
        qsizetype asked = 0;
        QStringList proposals, warnings;
        // Records each text shown and answers from the list in turn. Once the answers run out it
        // returns false, which counts as a cancel.
        auto ask = [&](QString &text) {
            proposals.append(text);
            if (asked >= c.answers.size())
                return false;
            text = c.answers[asked++];
            return true;
        };
        // Maps the two known warning texts to short tags, so the expected lists stay readable.
        auto warn = [&](const QString &message) {
            warnings.append(message.startsWith(QStringLiteral("Смещение времени должно")) ? "range"
                            : message == QStringLiteral("Введите вещественное число.")    ? "number"
                                                                                          : message);
        };
        // In the mixed case, 1000.5 is out of range, abc is not a number, and −3 is then accepted.
        // The comma in 2,5 is read as a decimal point, and ±1000 itself is allowed.
        EXPECT_EQ(AskTimeOffset(c.proposed, ask, warn), c.offset);
        EXPECT_EQ(warnings, c.warnings);
        // The first prompt always shows the proposed text, even when the answer is an immediate
        // cancel.
        ASSERT_FALSE(proposals.isEmpty());
        EXPECT_EQ(proposals.first(), c.proposed);
        for (qsizetype i = 1; i < proposals.size(); ++i)
            EXPECT_EQ(proposals[i], c.answers[i - 1]); // asked again with the entered text
    }
    // Captions show one decimal after a dT= prefix: 12.345 gives 12.3, and −5 gives −5.0.
    EXPECT_EQ(TimeOffsetCaption(12.345), QStringLiteral("dT=12.3"));
    EXPECT_EQ(TimeOffsetCaption(-5), QStringLiteral("dT=-5.0"));
    EXPECT_EQ(TimeOffsetCaption(0), QStringLiteral("dT=0.0"));
}

} // namespace
