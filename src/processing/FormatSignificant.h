#pragma once
// A number as text with a given count of significant digits, "." as the decimal point
// whatever the system's regional settings: with 3 digits 1.23456 gives "1.23", 0.0012
// gives "0.00120", 12345.678 gives "12300" and 999.9 gives "1000". Numbers below 1e-6 in
// magnitude give "0"; numbers below 0.001 keep their six-decimal text (0.000123 gives
// "0.000123"). The text is cut after the first digit that is not kept and that number is
// rounded by its binary value (1.125 gives "1.12", 12350 gives "12300"). Infinite and
// not-a-number values give the general number form.
#include <QString>

#include <cstdint>

QString FormatSignificant(std::uint8_t digits, double value);
