#pragma once
// The one way the processing code asks the formula evaluator for a value: a formula text
// over a variable list text, nothing when the formula does not check for that list.
#include <QString>

#include <optional>

std::optional<double> FormulaValue(const QString &formula, const QString &variables);

// A number as a variable list entry takes it: "." as the decimal point and 17 significant
// digits, so a value read back is the value written (1e-05 stays 1e-05, never "0.0000").
QString FullPrecisionText(double value);

// Joins list pieces, each a run of "name=value;" entries, ending the result with ";"
// unless it is empty or ends so already: an empty entry would hide every later one.
QString JoinVariables(const QString &list, const QString &more);
