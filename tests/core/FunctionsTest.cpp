/*
 * Tests the general helpers: number parsing that accepts either decimal separator, separator
 * fixing, rounding with a 0.49 threshold, tab-field cutting, relative comparison and version
 * lookup in the program's own file. SeparatorScope sets the process-wide decimal separator for one
 * case and restores the old one in its destructor, so each case sees a known separator and later
 * tests see the original. Most tests are tables of cases run in a loop, with the input echoed in
 * each failure message.
 */
#include "core/Functions.h"

#include "core/Exceptions.h"
#include "platform/NumberFormat.h"
#include "platform/ProgramPath.h"

#include <gtest/gtest.h>

namespace
{

// Runs with a chosen current decimal separator and puts the old one back.
class SeparatorScope
{
public:
    explicit SeparatorScope(QChar separator) : m_old(DecimalSeparator()) { SetDecimalSeparator(separator); }
    ~SeparatorScope() { SetDecimalSeparator(m_old); }

private:
    QChar m_old;
};

} // namespace

TEST(Functions, NumbersWithEitherSeparator)
{
    struct Case {
        char separator;
        const char *text;
        bool ok;
        double value;
    } cases[] = {
        {'.', "1,5", true, 1.5},
        {'.', "1.5", true, 1.5},
        {',', "1.5", true, 1.5},
        {',', "1,5", true, 1.5},
        {'.', "  -2.5e3 ", true, -2500},
        {'.', "+.5", true, 0.5},
        {'.', "7.", true, 7},
        {'.', "1E-2", true, 0.01},
        {'.', "1,234.5", false, 0}, // group and decimal separator: two separators after the fix
        {',', "1.234,5", false, 0},
        {'.', "", false, 0},
        {'.', "  ", false, 0},
        {'.', "abc", false, 0},
        {'.', "1e", false, 0},
        {'.', "1 2", false, 0},
        {'.', "0x10", false, 0},
        {'.', "1e999", false, 0},
        {'.', "1e-400", true, 0}, // below the smallest double: 0, not an error
        {'.', "\t1.5", false, 0}, // only blanks may surround the number
        {'.', "1.5\r\n", false, 0},
        {'.', "1.5\xC2\xA0", false, 0}, // no-break space
        {'.', ".", false, 0},
    };
    // Both separators are turned into the current one before parsing. With '.' current, 1,234.5
    // becomes 1.234.5, which has two separators and fails. 1e999 overflows and fails, while 1e-400
    // underflows to 0 and succeeds.
    for (const Case &c : cases) {
        SeparatorScope scope{QLatin1Char(c.separator)};
        // Seeded with -42, so a failed parse that wrote to value would show.
        double value = -42;
        EXPECT_EQ(TryStrToFloatLocal(QString::fromUtf8(c.text), value), c.ok)
            << c.text << " with " << c.separator;
        EXPECT_DOUBLE_EQ(value, c.ok ? c.value : -42) << c.text; // untouched on failure
        // StrToFloatLocal accepts exactly what TryStrToFloatLocal accepts and throws EConvertError
        // otherwise.
        if (c.ok)
            EXPECT_DOUBLE_EQ(StrToFloatLocal(QString::fromUtf8(c.text)), c.value);
        else
            EXPECT_THROW(StrToFloatLocal(QString::fromUtf8(c.text)), EConvertError);
    }
}

TEST(Functions, FixDecimalSeparatorChangesOnlySeparators)
{
    {
        SeparatorScope scope{u'.'};
        EXPECT_EQ(FixDecimalSeparator(QStringLiteral(" -1,5e+3,")), QStringLiteral(" -1.5e+3."));
    }
    {
        SeparatorScope scope{u','};
        EXPECT_EQ(FixDecimalSeparator(QStringLiteral("1.5")), QStringLiteral("1,5"));
    }
    {
        SeparatorScope scope{u'\''};
        // With an apostrophe as the separator, neither '.' nor ',' is a separator, so the text
        // comes back unchanged.
        EXPECT_EQ(FixDecimalSeparator(QStringLiteral("1.5,2")), QStringLiteral("1.5,2"));
    }
    try {
        SeparatorScope scope{u'.'};
        StrToFloatLocal(QStringLiteral("12abc"));
        ADD_FAILURE() << "no error";
    } catch (const EConvertError &e) {
        // The error message quotes the rejected text.
        EXPECT_TRUE(e.message().contains(QStringLiteral("12abc")));
    }
}

TEST(Functions, RoundIntMovesAwayFromZeroFrom049)
{
    struct Case {
        double value;
        int expected;
    } cases[] = {{2.48, 2},  {2.49, 3}, {1.49, 2},   {0.49, 1},    {-0.49, -1}, {-2.5, -3},
                 {3.999, 4}, {0, 0},    {0.4899, 0}, {-0.4899, 0}, {-7, -7},    {2147483646.6, 2147483647}};
    // Rounds away from zero once the fraction reaches 0.49: 2.49 gives 3 but 2.48 gives 2, and
    // -0.49 gives -1. 2147483646.6 rounds to the largest int without overflow.
    for (const Case &c : cases)
        EXPECT_EQ(RoundInt(c.value), c.expected) << c.value;
}

TEST(Functions, ExtractTokenCutsFieldByField)
{
    struct Case {
        const char *text;
        bool remove;
        const char *token, *rest;
    } cases[] = {
        {"", true, "", ""},
        {"\tabc", true, "", "abc"}, // only the delimiter goes
        {"abc", true, "abc", ""},
        {"abc", false, "abc", "abc"},
        {"S11\tName\t1", true, "S11", "Name\t1"},
        {"S11\tName\t1", false, "S11", "S11\tName\t1"},
    };
    for (const Case &c : cases) {
        QString text = QString::fromUtf8(c.text);
        // ExtractToken returns the text before the first delimiter. With remove, the token and
        // that delimiter are cut from the string; otherwise the string stays whole.
        EXPECT_EQ(ExtractToken(text, u'\t', c.remove), QString::fromUtf8(c.token)) << c.text;
        EXPECT_EQ(text, QString::fromUtf8(c.rest)) << c.text;
    }
    QString port = QStringLiteral("Sensor\tAA:BB");
    // Repeated calls walk through the fields. The last field has no delimiter, so it is returned
    // whole and the string is left empty.
    EXPECT_EQ(ExtractToken(port, u'\t', true), QStringLiteral("Sensor"));
    EXPECT_EQ(ExtractToken(port, u'\t', true), QStringLiteral("AA:BB"));
    EXPECT_TRUE(port.isEmpty());
}

TEST(Functions, RelativeComparison)
{
    struct Case {
        double a, b, tolerance;
        bool greater, less;
    } cases[] = {
        {1.0000001, 1, 0.000001, false, false},
        {1, 1.0000001, 0.000001, false, false},
        {1.0000001, 1, 0, true, false},
        {1, 1.0000001, 0, false, true},
        {0, 0, 0, false, false},
        {0, 0, 1, false, false},
        {-0.6, 0.5, 0.000001, false, true},
        {2, 1, 0.4, true, false},
        {2, 1, 0.5, false, false}, // strict: the difference equals the tolerance
    };
    // The comparison is relative. In the last two cases the difference 1 is half of 2, so a
    // tolerance of 0.4 counts it as greater and 0.5 does not. Zero against zero is neither, with
    // any tolerance.
    for (const Case &c : cases) {
        EXPECT_EQ(IsGreater(c.a, c.b, c.tolerance), c.greater) << c.a << " " << c.b << " " << c.tolerance;
        EXPECT_EQ(IsLess(c.a, c.b, c.tolerance), c.less) << c.a << " " << c.b << " " << c.tolerance;
    }
}

TEST(Functions, VersionStringsOfTheProgramsOwnFile)
{
    const QString self = ProgramFileName();
    // The file version must be the VELTRIN_VERSION the build passes in. An unknown key, a file
    // without version data and a missing file all give an empty string.
    EXPECT_EQ(GetVersionInfoString(self, QStringLiteral("FileVersion")), QStringLiteral(VELTRIN_VERSION));
    EXPECT_FALSE(GetVersionInfoString(self, QStringLiteral("FileDescription")).isEmpty());
    EXPECT_TRUE(GetVersionInfoString(self, QStringLiteral("NoSuchKey")).isEmpty());
    EXPECT_TRUE(GetVersionInfoString(QStringLiteral("/bin/sh"), QStringLiteral("FileVersion")).isEmpty());
    EXPECT_TRUE(
        GetVersionInfoString(QStringLiteral("/no/such/file"), QStringLiteral("FileVersion")).isEmpty());
    // IsWine is expected to report false in the test run.
    EXPECT_FALSE(IsWine());
}
