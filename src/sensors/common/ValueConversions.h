#pragma once
// The conversions of the calibrated windows that plot something other than the sensor's
// value: the syringe volume from the plunger travel, the pressure relative to the first
// value and the electrode potential against the hydrogen scale.
#include <vector>

// Plunger travel v (mm) of a syringe of length `length` (mm) and volume `volume` (ml):
// (v - zero) * volume / length + continuation. A length of 0 or less cannot convert, and
// the values are then left as they are (false).
bool ConvertSyringeVolume(std::vector<double> &values, double zero, double continuation, int length,
                          double volume);

// Every value minus `zero`.
void ShiftValues(std::vector<double> &values, double shift);
