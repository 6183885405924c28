#include "processing/FormatSignificant.h"

#include "platform/NumberFormat.h"
#include "processing/FormulaText.h"

#include <charconv>
#include <cmath>
#include <string>

// The digits are counted on the number's six-decimal text and the rounding is done on
// that text, digit by digit, so a value rounds the way its shown digits suggest: a cut
// digit of 5 or more rounds away from zero (12350 gives 12400, 0.1235 gives 0.124), and no
// binary neighbour of a decimal value can tip it the other way. All conversions here are
// locale-independent.
namespace
{

std::string FixedText(double value, int decimals)
{
    char buffer[1024];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

double ReadNumber(const std::string &text)
{
    return ConvertDecimal(text.data(), text.size());
}

// The characters of `s` before the 1-based position `cut`, a digit, increased by one unit
// in their last digit when the digit at `cut` is 5 or more (the sign and "." are kept in
// place; a carry out of the first digit adds a leading 1).
std::string RoundBeforeDigit(const std::string &s, std::size_t cut)
{
    std::string kept = s.substr(0, cut - 1);
    if (s[cut - 1] < '5')
        return kept;
    std::size_t i = kept.size();
    for (; i > 0; --i) {
        char &c = kept[i - 1];
        if (c == '.')
            continue;
        if (c < '0' || c > '9')
            break; // the sign
        if (c != '9') {
            ++c;
            return kept;
        }
        c = '0';
    }
    kept.insert(i, 1, '1');
    return kept;
}

// A minus sign in front of nothing but zeros is dropped, and no digits at all is "0".
std::string WithoutNegativeZero(std::string text)
{
    if (text.find_first_of("123456789") != std::string::npos)
        return text;
    if (!text.empty() && text[0] == '-')
        text.erase(0, 1);
    return text.find('0') == std::string::npos ? std::string("0") : text;
}

} // namespace

QString FormatSignificant(std::uint8_t digits, double value)
{
    if (!std::isfinite(value))
        return FloatToStrGeneral(value, QLatin1Char('.'));
    if (std::fabs(value) < 1e-6)
        return QStringLiteral("0");
    const std::string s = FixedText(value, 6);

    // Positions are 1-based. The last character is never scanned.
    const std::size_t k = digits;
    std::size_t found = 0;
    std::size_t cut = 0; // position of the (k+1)-th significant digit
    bool nonZeroSeen = false;
    for (std::size_t i = 1; i < s.size(); ++i) {
        const char c = s[i - 1];
        if (c < '0' || c > '9' || (c == '0' && !nonZeroSeen))
            continue;
        nonZeroSeen = true;
        if (++found == k + 1) {
            cut = i;
            break;
        }
    }
    if (cut == 0) {
        if (found < k)
            return QString::fromStdString(s);
        cut = s.size();
    }

    const std::size_t point = s.find('.') + 1;
    std::string rounded = RoundBeforeDigit(s, cut);
    if (cut > point) {
        // The cut lies in the fraction: the rounded text keeps the decimals before the cut.
        if (rounded.back() == '.')
            rounded.pop_back();
        return QString::fromStdString(WithoutNegativeZero(rounded));
    }
    // The cut lies in the integer part: the digits from the cut on become zeros.
    rounded.append(point - cut, '0');
    return FloatToStrGeneral(ReadNumber(WithoutNegativeZero(rounded)), QLatin1Char('.'));
}
