#include "processing/FormatSignificant.h"

#include "platform/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <string>

// The digits are counted on the number's six-decimal text; the text is cut just after the
// first digit that is not kept, and that cut number is rounded to the kept digits by a
// fixed-point conversion of its binary value (so 1.125 gives 1.12 and 12350 gives 12300:
// the nearest double of 0.1235 lies below it). Stored coefficient texts depend on this
// exact rule. All conversions here are locale-independent.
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
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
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
    if (cut > point) {
        // The cut lies in the fraction: the kept characters, read back, with the decimals
        // before the cut.
        return QString::fromStdString(FixedText(ReadNumber(s.substr(0, cut)), int(cut - point - 1)));
    }
    // The cut lies in the integer part: the integer part with the digits after the cut set
    // to zero, scaled below 1 by its length L, rounded to cut - 1 decimals and scaled back.
    // The scaling is done on the decimal text (the exponent), which gives the same numbers
    // as dividing and multiplying by 10^L but cannot overflow for the largest values.
    std::string integer = s.substr(0, cut);
    integer.append(point - 1 - cut, '0');
    const std::string exponent = std::to_string(integer.size());
    const double scaled = ReadNumber(integer + "e-" + exponent);
    return FloatToStrGeneral(ReadNumber(FixedText(scaled, int(cut - 1)) + "e" + exponent), QLatin1Char('.'));
}
