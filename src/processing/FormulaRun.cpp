/*
 * Keeps one variable list of the base entries, parsed once, with the current row's entries
 * appended behind them, and evaluates prepared formula text against it with the recursive-descent
 * parser. SetRowEntries cuts the list back to the base count before it appends, so rows never pile
 * up. Evaluate turns a non-finite result into an error and zeroes the value on any error.
 */
#include "processing/FormulaRun.h"

#include "platform/TextCodec.h"
#include "processing/FormulaError.h"
#include "processing/FormulaParser.h"

#include <cmath>
#include <iterator>

tFormulaRun::tFormulaRun(std::string_view baseVariables) : m_all(ParseVariables(baseVariables))
{
    m_all.pop_back(); // the ending record; the row's list brings its own
    m_baseCount = m_all.size();
    // Even before any row is set the list needs an ending record, and the parsed empty row
    // supplies it.
    SetRowEntries({});
}

void tFormulaRun::SetRowEntries(std::string_view rowEntries)
{
    // Only the row's part is replaced: the base entries are parsed and kept once.
    m_all.resize(m_baseCount);
    tVariableList row = ParseVariables(rowEntries);
    m_all.insert(m_all.end(), std::make_move_iterator(row.begin()), std::make_move_iterator(row.end()));
}

std::string tFormulaRun::Prepare(const QString &formula)
{
    // Converted to the single-byte code page first so that ToUpperAscii can work byte by byte;
    // bytes outside ASCII letters stay as they are.
    std::string text = ToCp1251(formula).toStdString();
    for (char &c : text)
        c = ToUpperAscii(c);
    return text;
}

std::int32_t tFormulaRun::Evaluate(const std::string &prepared, double &value) const
{
    // The cursor stops at the first zero byte, so anything after one in prepared is never read.
    tParseState state{tTextCursor::Over(prepared), &m_all};
    value = ParseSum(state);
    // An overflow such as 1E308*10 gives infinity without any parse error; it becomes an error
    // here instead.
    if (state.error == FormulaError::None && !std::isfinite(value))
        state.error = FormulaError::NotFinite;
    if (state.error != FormulaError::None)
        value = 0.0;
    return state.error;
}
