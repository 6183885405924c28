/*
 * Holds the fixed table of per-class settings for the model windows and looks up a row by class
 * name. The lookup is a linear scan that compares each row's Latin-1 class name with the given
 * string. Rows are handed out by pointer into a static array, so a returned pointer stays valid
 * for the whole program.
 */
#include "sensors/ModelWindowRow.h"

#include <iterator>

namespace
{

using R = ReadoutForm;
using E = ExportForm;

// clang-format off
const ModelWindowRow rows[] = {
//   class          value axis        max  export header          readout           export      limits marks  sync   current period  min     max
    {"TfmD377",     "t, °C",          100, "t, с\t, °C",           R::Short,         E::Plain,   false, false, false, false,  35000, 35000, 1000000},
    {"TfmD371",     "t, °C",          100, nullptr,                R::FullWithReset, E::Markers, true,  false, true,  false,  35000, 35000, 1000000},
    {"TfmJ547",     "m, г",           200, nullptr,                R::FullWithReset, E::Markers, true,  false, true,  true,   35000, 35000, 1000000},
    {"TfmV547",     "RH, %",          100, nullptr,                R::Full,          E::Plain,   true,  true,  false, false,  0,     0,     0},
    {"TfmDatSensor", "Значение",      100, nullptr,                R::FullWithReset, E::Markers, true,  true,  true,  false,  0,     0,     0},
    {"TfmG881",     "Значение",       100, nullptr,                R::FullWithReset, E::Markers, true,  true,  true,  false,  0,     0,     0},
    {"TfmG886",     "Значение",       100, nullptr,                R::FullWithReset, E::Markers, true,  true,  true,  false,  0,     0,     0},
    {"TfmW741",     "Значение",       100, nullptr,                R::FullWithReset, E::Markers, true,  true,  true,  false,  0,     0,     0},
    {"TfmS347",     "V, мл",          100, "t, с\tV, мл",          R::Short,         E::Plain,   false, false, false, false,  35000, 35000, 1000000},
    {"TfmG547",     "n, 1/с",         100, nullptr,                R::Full,          E::Plain,   true,  false, true,  false,  20000, 20000, 1000000},
    {"TfmH888",     "PM",             100, nullptr,                R::FullWithReset, E::Markers, true,  false, true,  false,  0,     0,     0},
    {"TfmDatAMeasureMDI", "a, °",     100, nullptr,                R::Full,          E::Plain,   true,  true,  true,  false,  0,     0,     0},
    {"TfmS547",     "Х, мм",          10,  "t, с\tX, мм",          R::Short,         E::Plain,   true,  false, true,  false,  100000, 100000, 500000},
};
// clang-format on

} // namespace

// Returns the first row whose name matches exactly. The names in the table are distinct, so the
// first match is the only one. The comparison is case-sensitive. A caller that dereferences the
// result without a check, as TfmS347's constructor does, depends on its class having a row here.
const ModelWindowRow *FindModelWindowRow(const QString &className)
{
    for (const ModelWindowRow &row : rows)
        if (className == QLatin1String(row.ClassName))
            return &row;
    // Any name without a row in the table ends here.
    return nullptr;
}
