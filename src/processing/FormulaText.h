#pragma once
// Character-level reading shared by the formula parser and the variable-list parser:
// a cursor over a text that ends at its end or its first zero byte, the character
// classes of the formula language and the reading of decimal numbers. Everything here
// works on bytes and ignores the C locale, so "." is the decimal point whatever the
// system's regional settings say.
#include <cstddef>
#include <string_view>

struct tTextCursor {
    const char *pos = nullptr;
    const char *end = nullptr;

    // The text ends at its first zero byte, as a zero-terminated string would.
    static tTextCursor Over(std::string_view text);

    bool AtEnd() const { return pos >= end; }
    char Peek() const { return pos < end ? *pos : '\0'; }
    char PeekAt(std::size_t offset) const { return offset < std::size_t(end - pos) ? pos[offset] : '\0'; }
    void Advance(std::size_t count = 1) { pos += count; }
};

// Blanks of the formula language: space, tab and line feed (carriage return is none).
inline bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}
inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
inline bool IsUpperLetter(char c)
{
    return c >= 'A' && c <= 'Z';
}
inline bool IsLowerLetter(char c)
{
    return c >= 'a' && c <= 'z';
}
inline char ToUpperAscii(char c)
{
    return IsLowerLetter(c) ? char(c - 'a' + 'A') : c;
}

void SkipBlanks(tTextCursor &cursor);

// Length of the decimal number at the cursor (digits, optional "." and fraction, optional
// exponent "E" or "e" with optional sign and digits); 0 when none starts there. No sign,
// no leading blanks, no hexadecimal or named values.
std::size_t DecimalNumberLength(const tTextCursor &cursor);

// Value of a decimal number of the form above, rounded to nearest; beyond the double
// range it is infinite, below it zero (as the C library's conversion gives).
double ConvertDecimal(const char *text, std::size_t length);

// Reads a number the way the C library's conversion does for a variable list: leading
// white space, an optional sign, then a decimal number. Returns false and leaves the
// cursor where it was when no number is there.
bool ReadSignedNumber(tTextCursor &cursor, double &value);
