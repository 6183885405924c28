/*
 * Evaluate and Check share one helper that parses the variable list, upper-cases the formula and
 * parses a single sum through ParseSum. Parse errors come from the parse state, and a finite-value
 * check is added afterwards. Evaluate keeps only the value and Check keeps only the code.
 */
#include "processing/Sensor.h"

#include "processing/FormulaError.h"
#include "processing/FormulaParser.h"
#include "processing/VariableList.h"

#include <cmath>

namespace
{

void UpperCaseText(std::string &formula)
{
    for (char &c : formula) {
        // Letters after a zero byte are left as they are.
        if (c == '\0')
            break;
        c = ToUpperAscii(c);
    }
}

// One sum from the formula's start; whatever follows a complete expression is ignored.
double EvaluateFormula(std::string &formula, std::string_view variables, std::int32_t &error)
{
    const tVariableList list = ParseVariables(variables);
    UpperCaseText(formula);
    tParseState state{tTextCursor::Over(formula), &list};
    const double value = ParseSum(state);
    error = state.error;
    if (error == FormulaError::None && !std::isfinite(value))
        error = FormulaError::NotFinite;
    return error == FormulaError::None ? value : 0.0;
}

} // namespace

double Evaluate(std::string &formula, std::string_view variables)
{
    std::int32_t error = 0;
    return EvaluateFormula(formula, variables, error);
}

std::int32_t Check(std::string &formula, std::string_view variables)
{
    std::int32_t error = 0;
    EvaluateFormula(formula, variables, error);
    return error;
}
