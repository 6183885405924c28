// Formatting to a count of significant digits.
#include "processing/FormatSignificant.h"
#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

struct tFormatCase {
    std::uint8_t digits;
    double value;
    const char *text;
};

TEST(FormatSignificant, Cases)
{
    const tFormatCase cases[] = {
        {3, 0.0000005, "0"},
        {3, -0.0000005, "0"},
        {3, 1.23456, "1.23"},
        {3, -1.23456, "-1.23"},
        {3, 0.0012, "0.00120"},
        {3, 0.001234, "0.00123"},
        {3, -0.001234, "-0.00123"},
        {3, 0.000123, "0.000123"}, // below 0.001 the six-decimal text stays
        {3, 1.5, "1.50"},
        {3, 100, "100"},
        {3, 123.4567, "123"},
        {3, 999.9, "1000"},
        {3, 12345.678, "12300"},
        {3, -12345.678, "-12300"},
        {3, 9999, "10000"},
        {2, 0.0456, "0.046"},
        {3, 1e15, "1E15"},
        {3, 1.2345e308, "1.23E308"},
        // The cut number is rounded by its binary value, ties to even: a cut digit of 5
        // decides by the nearest double of the kept text, not by the decimal digit.
        {3, 1.235, "1.24"},   // 1.2350000000000001
        {3, 0.1235, "0.123"}, // 0.12349999999999999
        {3, 1.125, "1.12"},   // exact: to even
        {3, 10.25, "10.2"},
        {3, 100.5, "100"},
        {3, -100.5, "-100"},
        {3, 12350, "12300"}, // 0.1235 scaled below 1
        {3, 12550, "12600"}, // 0.1255 lies above
        {3, 9.995, "9.99"},
        {3, 0.001235, "0.00123"}, // the sixth decimal is never scanned: the text is kept whole
        {3, std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {3, -std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const tFormatCase &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.digits) << " digits of " << c.value);
        EXPECT_EQ(FormatSignificant(c.digits, c.value), QString::fromLatin1(c.text));
    }
}

// The text has "." whatever the program's separator is, and the separator is left as it was.
TEST(FormatSignificant, KeepsTheProgramsDecimalSeparator)
{
    const QChar before = DecimalSeparator();
    SetDecimalSeparator(QLatin1Char(','));
    EXPECT_EQ(FormatSignificant(3, 1.23456), QStringLiteral("1.23"));
    EXPECT_EQ(FormatSignificant(3, 12345.678), QStringLiteral("12300"));
    EXPECT_EQ(DecimalSeparator(), QLatin1Char(','));
    SetDecimalSeparator(before);
}

} // namespace
