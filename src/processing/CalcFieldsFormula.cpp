/*
 * Bridges QString formulas and variable lists to the evaluator's standard-string Check and
 * Evaluate, and builds the number and list texts that the variable lists are made of.
 */
#include "processing/CalcFieldsFormula.h"

#include "processing/Sensor.h"

#include <string>

std::optional<double> FormulaValue(const QString &formula, const QString &variables)
{
    const std::string list = variables.toStdString();
    std::string text = formula.toStdString();
    // Evaluate runs only after Check returned 0 for the same text and list.
    if (text.empty() || Check(text, list) != 0)
        return std::nullopt;
    return Evaluate(text, list);
}

QString FullPrecisionText(double value)
{
    return QString::number(value, 'g', 17);
}

QString JoinVariables(const QString &list, const QString &more)
{
    QString joined = list;
    // Example: "a=1" joined with "b=2" becomes "a=1;b=2;".
    if (!joined.isEmpty() && !joined.endsWith(QLatin1Char(';')))
        joined += QLatin1Char(';');
    joined += more;
    if (!joined.isEmpty() && !joined.endsWith(QLatin1Char(';')))
        joined += QLatin1Char(';');
    return joined;
}
