#include "sensors/scopes/ScopeSweep.h"

#include "core/Functions.h"
#include "platform/StringTable.h"

#include <stdexcept>

namespace
{

// In every cell but one, period x samples per division is the time per division; the
// single shot samples faster from "1" on. The exception is "1" with one trace in the single
// shot: 125 samples per division, a sweep of 12.5 ms.
// clang-format off
const SweepRow rows[] = {
//   text    both            both, once      one             one, once
    {"0.1", {10, 10},       {10, 10},       {10, 10},       {10, 10}},
    {"0.2", {10, 20},       {10, 20},       {10, 20},       {10, 20}},
    {"0.5", {10, 50},       {10, 50},       {20, 25},       {10, 50}},
    {"1",   {50, 20},       {10, 100},      {50, 20},       {10, 125}},
    {"2",   {100, 20},      {20, 100},      {100, 20},      {20, 100}},
    {"5",   {200, 25},      {50, 100},      {200, 25},      {50, 100}},
    {"10",  {500, 20},      {100, 100},     {500, 20},      {100, 100}},
    {"20",  {1000, 20},     {200, 100},     {1000, 20},     {200, 100}},
    {"50",  {2000, 25},     {500, 100},     {2000, 25},     {500, 100}},
    {"100", {5000, 20},     {1000, 100},    {5000, 20},     {1000, 100}},
    {"200", {10000, 20},    {2000, 100},    {10000, 20},    {2000, 100}},
    {"500", {20000, 25},    {5000, 100},    {20000, 25},    {5000, 100}},
};
// clang-format on

} // namespace

std::span<const SweepRow> SweepRows()
{
    return rows;
}

SweepChoice ChooseSweep(int item, const QString &text, bool bothTraces, int mode)
{
    if (item >= 0 && item < int(std::size(rows))) {
        const SweepRow &row = rows[item];
        const bool once = mode == SingleShotMode;
        const SweepCell cell = bothTraces ? (once ? row.bothOnce : row.both) : (once ? row.oneOnce : row.one);
        return {cell.period, cell.perDivision};
    }
    double ms = 0;
    if (!TryStrToFloatLocal(text, ms) || ms <= 0)
        throw std::runtime_error(LoadStr(1010).toStdString());
    SweepChoice choice;
    choice.perDivision = int(ms * 1000 / choice.period);
    return choice;
}
