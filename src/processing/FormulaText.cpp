/*
 * Implements the byte cursor, blank skipping and decimal number reading shared by the formula and
 * variable-list parsers. DecimalNumberLength only measures a number. ConvertDecimal turns the
 * measured bytes into a double with std::from_chars and hands out-of-range text to the C library's
 * conversion in the "C" locale. ReadSignedNumber joins the two after white space and a sign, and
 * moves the caller's cursor only when a number was read.
 */
#include "processing/FormulaText.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

tTextCursor tTextCursor::Over(std::string_view text)
{
    // Both ends are equal, so the cursor is at its end at once and memchr is not called on an
    // empty view.
    if (text.empty())
        return tTextCursor{text.data(), text.data()};
    const void *zero = std::memchr(text.data(), '\0', text.size());
    const char *end = zero ? static_cast<const char *>(zero) : text.data() + text.size();
    return tTextCursor{text.data(), end};
}

void SkipBlanks(tTextCursor &cursor)
{
    while (!cursor.AtEnd() && IsBlank(*cursor.pos))
        cursor.Advance();
}

std::size_t DecimalNumberLength(const tTextCursor &cursor)
{
    std::size_t length = 0;
    std::size_t digits = 0;
    // PeekAt gives '\0' past the end, so each of these loops stops there without a separate bounds
    // check.
    while (IsDigit(cursor.PeekAt(length))) {
        ++length;
        ++digits;
    }
    if (cursor.PeekAt(length) == '.') {
        std::size_t after = length + 1;
        while (IsDigit(cursor.PeekAt(after))) {
            ++after;
            ++digits;
        }
        // A lone "." is no number, but a dot next to a digit on either side counts: for ".5"
        // digits becomes 1 and length 2, for "5." length is 2 as well.
        if (digits > 0)
            length = after;
    }
    if (digits == 0)
        return 0;
    const char e = cursor.PeekAt(length);
    if (e == 'E' || e == 'e') {
        std::size_t after = length + 1;
        if (cursor.PeekAt(after) == '+' || cursor.PeekAt(after) == '-')
            ++after;
        // The exponent is taken only with at least one digit: in "2E+" the length stays 1 and the
        // caller sees the "E" next.
        if (IsDigit(cursor.PeekAt(after))) {
            while (IsDigit(cursor.PeekAt(after)))
                ++after;
            length = after;
        }
    }
    return length;
}

namespace
{

// The C library's conversion in the "C" locale, for the rare numbers outside the double
// range, where it gives infinity or zero as the conversion rules say.
double ConvertOutOfRange(const char *text, std::size_t length)
{
    // Created on first use and then kept for the rest of the run.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const std::string copy(text, length);
    return strtod_l(copy.c_str(), nullptr, cLocale);
}

} // namespace

double ConvertDecimal(const char *text, std::size_t length)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(text, text + length, value, std::chars_format::general);
    // Any text from_chars cannot convert in full, or reports out of range, goes to strtod_l, which
    // gives infinity or zero for such values.
    if (error == std::errc::result_out_of_range || (error == std::errc() && end != text + length))
        return ConvertOutOfRange(text, length);
    return value;
}

bool ReadSignedNumber(tTextCursor &cursor, double &value)
{
    // All reading happens on a copy so that a failed read leaves the caller's cursor untouched.
    tTextCursor probe = cursor;
    // White space as the C library's isspace knows it in the "C" locale.
    while (!probe.AtEnd() &&
           (IsBlank(*probe.pos) || *probe.pos == '\r' || *probe.pos == '\v' || *probe.pos == '\f'))
        probe.Advance();
    bool negative = false;
    if (probe.Peek() == '+' || probe.Peek() == '-') {
        negative = probe.Peek() == '-';
        probe.Advance();
    }
    const std::size_t length = DecimalNumberLength(probe);
    // White space or a sign with no digits after it is no number.
    if (length == 0)
        return false;
    const double magnitude = ConvertDecimal(probe.pos, length);
    // The sign is applied after conversion, so "-0" gives negative zero.
    value = negative ? -magnitude : magnitude;
    probe.Advance(length);
    cursor = probe;
    return true;
}
