#pragma once
// Recursive-descent parser of the formula language that computes while it parses.
// Every level skips blanks before it looks at a character; the first error sets
// state.error and every level then returns 0.0 at once.
//   sum       := product { ("+" | "-") product }
//   product   := factor { ("*" | "/") factor }
//   factor    := "(" sum ")" | "[" sum "]" | "-" factor | number | ":" NAME | NAME [ "(" arguments ")" ]
//   condition := sum op sum [ op sum ]      (a chain only after "<" or "<=")
// The text must be upper case already.
#include "processing/FormulaText.h"
#include "processing/VariableList.h"

#include <cstdint>

struct tParseState {
    tTextCursor cursor;
    const tVariableList *variables = nullptr;
    std::int32_t error = 0;
    int depth = 0; // factors being parsed inside one another
};

// Deeper nesting than this is refused with FormulaError::TooDeep rather than allowed to
// exhaust the stack.
constexpr int kMaxFormulaNesting = 256;

double ParseSum(tParseState &state);
double ParseProduct(tParseState &state);
double ParseFactor(tParseState &state);
bool ParseCondition(tParseState &state);
double ParseFunction(tParseState &state); // at the first letter of a constant or function name
double ParseVariable(tParseState &state); // just behind the ":"
