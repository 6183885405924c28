// Evaluating a typical calculated column over 100,000 table rows: for every row the
// variable list the processing window builds (source data, a statistics footer, the
// record's measured columns), then Check and Evaluate of the column's formula, as the
// window does. Prints rows per second.
#include "processing/Sensor.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <string>
#include <vector>

namespace
{

constexpr int kRows = 100000;
const std::string kFormula = "(:_R541_1/:_R541_2)*:Source_R+SQRT(ABS(:_R541_1))";

std::string Number(double value)
{
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::vector<std::string> RowLists()
{
    std::vector<std::string> lists;
    lists.reserve(kRows);
    for (int row = 0; row < kRows; ++row) {
        const double t = row * 0.01;
        lists.push_back(
            "Source_R=100;Source_L=0.25;Stat_Field1_Footer0=3.75;Temp_V0=2.5;_T_R541_1=" + Number(t) +
            ";_R541_1=" + Number(1.0 + 0.001 * row) + ";_R541_2=" + Number(2.0 + 0.0005 * row) + ";");
    }
    return lists;
}

void CheckThenEvaluate(benchmark::State &state)
{
    const std::vector<std::string> lists = RowLists();
    double total = 0.0;
    for (auto _ : state) {
        for (const std::string &list : lists) {
            std::string formula = kFormula;
            if (Check(formula, list) == 0) {
                formula = kFormula;
                total += Evaluate(formula, list);
            }
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["rows_per_second"] =
        benchmark::Counter(double(state.iterations()) * kRows, benchmark::Counter::kIsRate);
}

void EvaluateOnly(benchmark::State &state)
{
    const std::vector<std::string> lists = RowLists();
    double total = 0.0;
    for (auto _ : state) {
        for (const std::string &list : lists) {
            std::string formula = kFormula;
            total += Evaluate(formula, list);
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["rows_per_second"] =
        benchmark::Counter(double(state.iterations()) * kRows, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(CheckThenEvaluate)->Unit(benchmark::kMillisecond);
BENCHMARK(EvaluateOnly)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
