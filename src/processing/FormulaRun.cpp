#include "processing/FormulaRun.h"

#include "platform/TextCodec.h"
#include "processing/FormulaError.h"
#include "processing/FormulaParser.h"

#include <cmath>

tFormulaRun::tFormulaRun(std::string_view baseVariables) : m_base(ParseVariables(baseVariables))
{
    m_base.pop_back(); // the ending record; the row's list brings its own
    SetRowEntries({});
}

void tFormulaRun::SetRowEntries(std::string_view rowEntries)
{
    const tVariableList row = ParseVariables(rowEntries);
    m_all.clear();
    m_all.reserve(m_base.size() + row.size());
    m_all.insert(m_all.end(), m_base.begin(), m_base.end());
    m_all.insert(m_all.end(), row.begin(), row.end());
}

std::string tFormulaRun::Prepare(const QString &formula)
{
    std::string text = ToCp1251(formula).toStdString();
    for (char &c : text)
        c = ToUpperAscii(c);
    return text;
}

std::int32_t tFormulaRun::Evaluate(const std::string &prepared, double &value) const
{
    tParseState state{tTextCursor::Over(prepared), &m_all};
    value = ParseSum(state);
    if (state.error == FormulaError::None && !std::isfinite(value))
        state.error = FormulaError::NotFinite;
    if (state.error != FormulaError::None)
        value = 0.0;
    return state.error;
}
