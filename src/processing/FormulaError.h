#pragma once
// Error codes of the formula evaluator. 0 means the formula is valid; the first error
// found stops the evaluation and is the one reported.
#include <cstdint>

namespace FormulaError
{
constexpr std::int32_t None = 0;
constexpr std::int32_t UnclosedBracket = 1;     // "[" without its "]"
constexpr std::int32_t UnclosedParenthesis = 2; // "(" without its ")"
constexpr std::int32_t NoFactor = 3;            // nothing that can start a factor (end of text included)
constexpr std::int32_t ConditionEnded = 4;      // the condition of IF ends after its first operand
constexpr std::int32_t NoComparison = 5;        // no comparison operator in the condition of IF
constexpr std::int32_t CommaExpected = 6;       // "," expected between arguments
constexpr std::int32_t UnknownName = 7;         // unknown constant or function
constexpr std::int32_t CloseExpected = 8;       // ")" expected after a function's arguments
constexpr std::int32_t UnknownVariable = 10;    // no entry of that name with a value
constexpr std::int32_t DivisionByZero = 101;    // "/" by 0; MOD or DIV by a divisor that truncates to 0
constexpr std::int32_t CotangentOfZero = 102;   // CTG(0)
constexpr std::int32_t LogarithmDomain = 103;   // LN, LG, LOG outside their domain; POWER(0, y < 0)
constexpr std::int32_t NotFinite = 104;         // the formula's value is infinite or not a number
constexpr std::int32_t TooDeep = 105;           // brackets, minus signs or calls nested too deeply
} // namespace FormulaError
