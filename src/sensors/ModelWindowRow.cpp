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
