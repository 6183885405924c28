#pragma once
// The formula evaluator: the value of a formula text over a list of named numbers, the
// one formula language of calculated columns, chart formulas, check values and
// linearization functions. For example Evaluate("(:R1/:R2)*:SOURCE_R", "R1=2;R2=4;SOURCE_R=100;")
// gives 50.
//
// Both calls upper-case the formula's ASCII letters in place (so lower case is accepted
// everywhere) and parse the variable list anew; no state is kept between calls. A text
// ends at its end or its first zero byte. Error codes are in FormulaError.h.
//
// Values that are not finite: inside a formula the functions give what the C library
// gives where the mathematics is undefined (SQRT(-1), ARCSIN(2), EXP(1000) ...), so an
// IF may still discard such a branch; a formula whose own value ends up infinite or not
// a number fails with FormulaError::NotFinite.
#include <cstdint>
#include <string>
#include <string_view>

// The formula's value, or 0.0 when Check would return an error code.
double Evaluate(std::string &formula, std::string_view variables);

// The error code of the formula over the list; 0 when Evaluate gives its value.
std::int32_t Check(std::string &formula, std::string_view variables);
