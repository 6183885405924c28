/*
 * Rescales values in place into syringe volumes, or shifts them.
 */
#include "sensors/common/ValueConversions.h"

bool ConvertSyringeVolume(std::vector<double> &values, double zero, double continuation, int length,
                          double volume)
{
    if (length <= 0)
        return false;
    for (double &v : values)
        v = (v - zero) * volume / length + continuation;
    return true;
}

void ShiftValues(std::vector<double> &values, double shift)
{
    for (double &v : values)
        v -= shift;
}
