#pragma once
// Evaluating the same formulas over many rows: the variables common to every row (source,
// footers, intermediate values) are parsed once, each row adds only its own entries, and
// a formula is prepared (converted and upper-cased) once. Each evaluation gives the value
// and the error code in one pass, so a row needs no separate check.
//
// The result is what Check and Evaluate give for the base text followed by the row's text.
#include "processing/VariableList.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class tFormulaRun
{
public:
    explicit tFormulaRun(std::string_view baseVariables = {});

    // The entries of the current row ("NAME=1.5;..."), behind the base ones.
    void SetRowEntries(std::string_view rowEntries);

    // The formula in the evaluator's code page, upper-cased.
    static std::string Prepare(const QString &formula);

    // 0 and the value, or the error code (value 0.0). An empty formula gives an error.
    std::int32_t Evaluate(const std::string &prepared, double &value) const;

private:
    tVariableList m_all;          // the base entries, then the row's with the ending record
    std::size_t m_baseCount = 0;
};
