#include "processing/FormatSignificant.h"

#include "platform/NumberFormat.h"
#include "processing/FormulaText.h"

#include <charconv>
#include <cmath>
#include <string>

// The digits are counted on the number's six-decimal text and the rounding is done by a
// fixed-point conversion of the cut text, so a value rounds the way its shown digits
// suggest. All conversions here are locale-independent.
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
        // The cut lies in the fraction: round the cut text to the decimals before the cut.
        const double v = ReadNumber(s.substr(0, cut));
        return QString::fromStdString(FixedText(v, int(cut - point - 1)));
    }
    // The cut lies in the integer part: zero the digits from the cut on, scale the
    // integer part below 1, round it to the digits before the cut and scale it back.
    // The scaling goes through decimal exponents so that it is exact and cannot overflow.
    std::string t = s.substr(0, cut);
    t.append(point - 1 - cut, '0');
    const std::string power = std::to_string(t.size());
    const double v = ReadNumber(t + "e-" + power);
    const std::string u = FixedText(v, int(cut - 1));
    return FloatToStrGeneral(ReadNumber(u + "e" + power), QLatin1Char('.'));
}
