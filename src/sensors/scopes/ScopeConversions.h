#pragma once
// Conversions of the voltage oscilloscopes: 12-bit converter codes (0..4095, 2048 = 0 V)
// and volts in an input range of +-R, the plot heights of the two traces around their zero
// lines, the drop-out filter of a single trace and the trigger level shown back to the user.
#include <QString>
#include <span>

// One sensitivity of the user dialog: its range, the code the sensor takes in "GAIN0=" and
// "GAIN1=", and the item of the raw dialog the sensor's gain code selects (-1 none).
struct ScopeGain {
    const char *text; // volts per division
    double range;     // +-range volts
    int code;
    int rawItem;
};
std::span<const ScopeGain> ScopeGains();
// Ranges of the raw dialog's gain items (the sensor's gain codes 0..3).
double RawGainRange(int rawItem); // 0 for an item outside them

double CodeToVolts(double range, double code);
// Truncated toward zero, then clamped to 0..4095.
int VoltsToCode(double range, double volts);

// Height of a channel's zero line on the 0..4095 plot for a zero-position item (0 = "5"
// divisions up .. 10 = "-5"), and the item a height stands for.
int ZeroLineHeight(int zeroItem);
int ZeroItemOfHeight(double height);

// A code drawn on the plot for a sensitivity item (0 stretches +-1.65 V to the grid), and
// the volts of a plot height (the code itself without a sensitivity item).
double CodeToPlotHeight(int gainItem, double zeroHeight, double code);
double PlotHeightToVolts(int gainItem, double zeroHeight, double height);

// The two-channel oscilloscope without ranges: the code range is one screen height
// (-0.5..0.5) around the zero line, whose position is (5 - item) / 10.
double CodeToScreen(double code, double zeroPosition);
double ScreenToValue(double y, double zeroPosition);

// A lone sample far below both neighbours (a drop-out of the converter) is replaced by
// their mean; first and last stay.
void FilterDropOuts(std::span<double> codes);

// The level the sensor really uses, written with as many decimals as the user typed
// (at least one).
QString TriggerLevelText(double volts, const QString &typed, QChar separator);
