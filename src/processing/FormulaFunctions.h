#pragma once
// The functions of the formula language, in the order in which a name is matched: a name
// is the first function whose name it begins with (so SINH is SIN and LOG10 is LOG).
#include <cstdint>
#include <span>
#include <string_view>

enum class tFunctionArguments {
    One,  // f(x)
    Two,  // f(x, y)
    List, // f(x {, x})
};

struct tFormulaFunction {
    std::string_view name;
    tFunctionArguments arguments;
    // Computes the value; sets `error` (and returns 0.0) where the function defines an error.
    double (*apply)(std::span<const double> args, std::int32_t &error);
};

// The function whose name `run` begins with, or nullptr.
const tFormulaFunction *FindFormulaFunction(std::string_view run);
