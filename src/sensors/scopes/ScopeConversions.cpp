/*
 * Holds the tables and formulas the oscilloscopes share. Converter codes become volts and back for
 * an input range, zero-position items become zero-line heights, and codes become plot heights with
 * a stretch for the 0.3 V/div item. It also provides screen positions for the range-less
 * oscilloscope, a drop-out filter and the text of the trigger level shown back to the user.
 */
#include "sensors/scopes/ScopeConversions.h"

#include "core/Functions.h"
#include "platform/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr double FullScale = 4095;
constexpr double Midscale = 2048;
// +-1.65 V is 372.3 codes per 0.3 V division; it is stretched to the grid's 409.5.
constexpr double Stretch = 1024.0 / 931.0;
constexpr double Shrink = 931.0 / 1024.0;

// clang-format off
const ScopeGain gains[] = {
//   V/div  range  code raw item
    {"0.3", 1.65,  5,   -1},
    {"0.4", 2,     3,   3},
    {"1",   5,     2,   2},
    {"5",   25,    1,   1},
    {"20",  100,   0,   0},
};
// clang-format on
const double rawRanges[] = {100, 25, 5, 2};

} // namespace

std::span<const ScopeGain> ScopeGains()
{
    return gains;
}

double RawGainRange(int rawItem)
{
    return rawItem >= 0 && rawItem < int(std::size(rawRanges)) ? rawRanges[rawItem] : 0;
}

double CodeToVolts(double range, double code)
{
    // Example with a range of 5: code 0 gives -5 V, code 4095 gives 5 V, and code 2048 gives about
    // 0.0012 V.
    return code * (2 * range) / FullScale - range;
}

int VoltsToCode(double range, double volts)
{
    // Example with a range of 5 and 1 V: 6 × 4095 / 10 = 2457.
    const double code = std::trunc((volts + range) * FullScale / (2 * range));
    return int(std::clamp(code, 0.0, FullScale));
}

int ZeroLineHeight(int zeroItem)
{
    // Integer arithmetic: item 0 gives 4096, item 5 gives 4096 - 2048 = 2048, and item 10 gives 0.
    return 4096 - zeroItem * 40960 / 100;
}

int ZeroItemOfHeight(double height)
{
    // Inverse of ZeroLineHeight with rounding: height 2048 gives 2048 × 0.00244140625 = 5.
    return RoundInt((4096 - height) * 0.00244140625);
}

double CodeToPlotHeight(int gainItem, double zeroHeight, double code)
{
    // Item 0 stretches the offset from mid-scale: code 2979, which is 931 above 2048, is drawn
    // 1024 above the zero line.
    if (gainItem == 0)
        return zeroHeight + (code - Midscale) * Stretch;
    return code + zeroHeight - Midscale;
}

double PlotHeightToVolts(int gainItem, double zeroHeight, double height)
{
    if (gainItem == 0)
        return CodeToVolts(1.65, (height - zeroHeight) * Shrink + Midscale);
    const double code = height - zeroHeight + Midscale;
    if (gainItem < 0 || gainItem >= int(std::size(gains)))
        return code;
    return CodeToVolts(gains[gainItem].range, code);
}

double CodeToScreen(double code, double zeroPosition)
{
    return code / FullScale - 0.5 + zeroPosition;
}

double ScreenToValue(double y, double zeroPosition)
{
    return y - zeroPosition;
}

void FilterDropOuts(std::span<double> s)
{
    // Neighbours are compared as ratios to the sample plus one, so a zero sample causes no
    // division by zero. The previous value may already be replaced. Example: 200, 1, 200 gives
    // ratios of 100, so the 1 becomes 200.
    for (size_t i = 1; i + 1 < s.size(); ++i) {
        if (s[i + 1] / (s[i] + 1) > 50 && s[i - 1] / (s[i] + 1) > 50)
            s[i] = (s[i - 1] + s[i + 1]) * 0.5;
    }
}

QString TriggerLevelText(double volts, const QString &typed, QChar separator)
{
    const qsizetype at = typed.indexOf(separator);
    // Decimals are counted after the separator, or over the whole text when there is none, with at
    // least one. With ',' as separator, "1,25" gives two and "12" also gives two.
    const qsizetype decimals = std::max<qsizetype>(1, typed.size() - (at < 0 ? 0 : at + 1));
    return FormatFloat(QStringLiteral("0.") + QString(decimals, QLatin1Char('0')), volts, separator);
}
