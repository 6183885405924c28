/*
 * Tests FormatFloat against pattern cases, FloatToStrGeneral's general form, the NAN and INF
 * spellings, and the process-wide decimal separator that DotDecimalSeparator switches to a dot for
 * its scope. Most calls pass the separator, so their results do not depend on the current one.
 */
#include "platform/NumberFormat.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

TEST(NumberFormat, Patterns)
{
    // In a pattern, 0 is a forced digit and # an optional one, and ',' turns on thousands
    // grouping. E+ gives an exponent with its sign and E- one with no plus sign. ';' splits the
    // positive, negative and zero sections, and quoted text is copied as it is. The separator
    // given replaces the pattern's '.' in the output.
    struct Case {
        const char *pattern;
        double value;
        char separator;
        const char *expected;
    } cases[] = {
        {"0.0###", 1.5, '.', "1.5"},
        {"0.0###", 1.23456, '.', "1.2346"},
        {"0.0###", 12, ',', "12,0"},
        {"0.0###", -0.00001, '.', "0.0"}, // shows as zero: no sign
        {"0.000", 3.14159, '.', "3.142"},
        {"0.000", 2.5, ',', "2,500"},
        {"0.000", 0.0005, '.', "0.001"}, // halves go away from zero
        {"0.00", 1.005, '.', "1.01"},    // decided on 15 significant digits
        {"0.00", -1.005, '.', "-1.01"},
        {"###0.##", 0.5, '.', "0.5"},
        {"###0.##", 1234.567, '.', "1234.57"},
        {"###0.##", 10, '.', "10"}, // no point without decimals
        {"0", 2.5, '.', "3"},
        {"0", -2.5, '.', "-3"},
        {"0", 0.4, '.', "0"},
        {"0", 123456789, '.', "123456789"},
        {"0", 9.99, '.', "10"},
        {"00.0", 1.25, '.', "01.3"},
        {"#.##", 0.5, '.', ".5"},
        {"#,##0.00", 1234567.891, '.', "1,234,567.89"},
        {"#,##0.00", 12.3, '.', "12.30"},
        {"#,##0.00", -1234.5, '.', "-1,234.50"},
        {"#,##0", 999.6, '.', "1,000"},
        {"0.00E+00", 12345, '.', "1.23E+04"},
        {"0.00E+00", 0.000123, ',', "1,23E-04"},
        {"0.00E+00", 0, '.', "0.00E+00"},
        {"0.00E+00", 9.999, '.', "1.00E+01"},
        {"0.00E-00", 12345, '.', "1.23E04"},
        {"0.0E+0", -0.05, '.', "-5.0E-2"},
        {"0.0;(0.0);zero", -1.25, '.', "(1.3)"},
        {"0.0;(0.0);zero", 0, '.', "zero"},
        {"0.0;(0.0);zero", 2, '.', "2.0"},
        {"0.0;;zero", -2, '.', "-2.0"}, // empty negative section: the first with a sign
        {"0.0' V'", 1.5, '.', "1.5 V"},
        {"\"x=\"0", 3, '.', "x=3"},
        {"'a;b'0", 3, '.', "a;b3"}, // a quoted ';' separates nothing
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.pattern), c.value, QLatin1Char(c.separator)),
                  QString::fromUtf8(c.expected))
            << c.pattern << " " << c.value;
    }
}

TEST(NumberFormat, GeneralForm)
{
    // Up to 15 significant digits are kept, so 0.1 + 0.2 prints 0.3. An exponent is used from 1E15
    // upward and below 0.0001: 123456789012345 stays plain, while 1e15 gives 1E15 and 0.00001
    // gives 1E-5.
    struct Case {
        double value;
        char separator;
        const char *expected;
    } cases[] = {
        {0, '.', "0"},
        {1.5, '.', "1.5"},
        {1.5, ',', "1,5"},
        {100, '.', "100"},
        {0.1 + 0.2, '.', "0.3"},
        {1.0 / 3, '.', "0.333333333333333"},
        {-2.0 / 3, '.', "-0.666666666666667"},
        {123456789012345.0, '.', "123456789012345"},
        {1e15, '.', "1E15"},
        {1.25e20, ',', "1,25E20"},
        {0.0001, '.', "0.0001"},
        {0.00001, '.', "1E-5"},
        {-2.5e-7, '.', "-2.5E-7"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FloatToStrGeneral(c.value, QLatin1Char(c.separator)), QString::fromUtf8(c.expected))
            << c.value;
    EXPECT_EQ(FormatFloat(QString(), 2.5), QStringLiteral("2.5")); // an empty pattern is the general form
}

TEST(NumberFormat, NotANumberAndInfinity)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Special values ignore the pattern.
    EXPECT_EQ(FormatFloat(QStringLiteral("0.00"), std::nan(""), u'.'), QStringLiteral("NAN"));
    EXPECT_EQ(FormatFloat(QStringLiteral("0.00"), -inf, u'.'), QStringLiteral("-INF"));
    EXPECT_EQ(FloatToStrGeneral(inf), QStringLiteral("INF"));
}

TEST(NumberFormat, CurrentSeparatorScope)
{
    // Changes a process-wide setting, so the end of the test restores the system separator.
    SetDecimalSeparator(u',');
    {
        // Forces a dot for its scope and puts back the comma when it ends.
        DotDecimalSeparator dot;
        EXPECT_EQ(DecimalSeparator(), QChar(u'.'));
    }
    EXPECT_EQ(DecimalSeparator(), QChar(u','));
    SetDecimalSeparator(SystemDecimalSeparator());
}
