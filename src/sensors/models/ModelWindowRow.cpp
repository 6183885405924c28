#include "sensors/models/ModelWindowRow.h"

#include <iterator>

namespace
{

using R = ReadoutForm;
using E = ExportForm;
using namespace ModelFeature;

// The full form continues curves, follows the measurement modes and sends points to the
// table; the hub channel window starts every run afresh and adds no point in modes 4 and 5;
// the humidity window sends points but plots against time only.
constexpr unsigned Full = KeepsCurve | FollowsModes | AutoTransfer | PointButton | StoresOnSync;
constexpr unsigned Hub = FollowsModes | NoCrossModePoints | AutoTransfer | PointButton | StoresOnSync;
constexpr unsigned Humidity = AutoTransfer | PointButton;

// clang-format off
const ModelWindowRow rows[] = {
//   class          value axis        max  export header          readout           export      limits marks  sync   current period  min     max  features
    {"TfmD377",     "t, °C",          100, "t, с\t, °C",           R::Short,         E::Plain,   false, false, false, false,  35000, 35000, 1000000, 0},
    {"TfmD371",     "t, °C",          100, nullptr,                R::FullWithReset, E::Markers, true,  false, true,  false,  35000, 35000, 1000000, Full},
    {"TfmJ547",     "m, г",           200, nullptr,                R::FullWithReset, E::Markers, true,  false, true,  true,   35000, 35000, 1000000, Full},
    {"TfmV547",     "RH, %",          100, nullptr,                R::Full,          E::Plain,   true,  true,  false, false,  0,     0,     0, Humidity},
    {"TfmDatSensor", "Значение",      100, nullptr,                R::FullWithReset, E::Markers, true,  true,  true,  false,  0,     0,     0, Full},
    {"TfmG881",     "Значение",       100, nullptr,                R::FullWithReset, E::Markers, true,  true,  true,  false,  0,     0,     0, Full},
    {"TfmG886",     "Значение",       100, nullptr,                R::FullWithReset, E::Markers, true,  true,  true,  false,  0,     0,     0, Full},
    {"TfmW741",     "Значение",       100, nullptr,                R::FullWithReset, E::Markers, true,  true,  true,  false,  0,     0,     0, Full},
    {"TfmS347",     "V, мл",          100, "t, с\tV, мл",          R::Short,         E::Plain,   false, false, false, false,  35000, 35000, 1000000, 0},
    {"TfmG547",     "n, 1/с",         100, nullptr,                R::Full,          E::Plain,   true,  false, true,  false,  20000, 20000, 1000000, 0},
    {"TfmH888",     "PM",             100, nullptr,                R::FullWithReset, E::Markers, true,  false, true,  false,  0,     0,     0, 0},
    {"TfmDatAMeasureMDI", "a, °",     100, nullptr,                R::Full,          E::Plain,   true,  true,  true,  false,  0,     0,     0, Hub},
    {"TfmS547",     "Х, мм",          10,  "t, с\tX, мм",          R::Short,         E::Plain,   true,  false, true,  false,  100000, 100000, 500000, 0},
};
// clang-format on

} // namespace

const ModelWindowRow *FindModelWindowRow(const QString &className)
{
    for (const ModelWindowRow &row : rows)
        if (className == QLatin1String(row.ClassName))
            return &row;
    return nullptr;
}
