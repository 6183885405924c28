// Fuzz target: a formula and a variable list, separated by the first zero byte of the
// input (without one, the whole input is the formula and the list is empty). Besides the
// sanitizers' checks it holds the entry points to their contract.
#include "processing/FormulaError.h"
#include "processing/Sensor.h"
#include "processing/VariableList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace
{

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::size_t zero = input.find('\0');
    const std::string formula(input.substr(0, zero));
    const std::string_view variables =
        zero == std::string_view::npos ? std::string_view() : input.substr(zero + 1);

    const tVariableList list = ParseVariables(variables);
    Require(!list.empty() && list.back().length == 0 && !list.back().set);
    const std::string_view listText = variables.substr(0, variables.find('\0'));
    Require(list.size() <= 2 + std::size_t(std::count(listText.begin(), listText.end(), ';')));
    for (const tVariable &variable : list)
        Require(variable.length == std::int32_t(variable.name.size()) &&
                (variable.set || variable.value == 0.0));

    std::string forCheck = formula;
    std::string forEvaluate = formula;
    const std::int32_t code = Check(forCheck, variables);
    const double value = Evaluate(forEvaluate, variables);
    Require(forCheck == forEvaluate && forCheck.size() == formula.size());
    Require(std::none_of(forCheck.begin(), forCheck.end(), [](char c) { return c >= 'a' && c <= 'z'; }));
    if (code == FormulaError::None)
        Require(std::isfinite(value));
    else
        Require(value == 0.0);

    // A second run over the upper-cased text gives the same answer.
    std::string again = forEvaluate;
    Require(Check(again, variables) == code);
    return 0;
}
