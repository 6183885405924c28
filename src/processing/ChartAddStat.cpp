#include "processing/ChartAddStat.h"

#include "platform/NumberFormat.h"
#include "processing/CalcFieldsFormula.h"
#include "processing/CalcFieldsVariables.h"
#include "processing/RecordTable.h"

#include <QVariant>

bool AddChartToStatistics(RecordTable &stat, int chart, const QList<tChartCoefficient> &coefficients,
                          const QString &variables)
{
    if (coefficients.isEmpty() || !stat.Active())
        return false;
    const DotDecimalSeparator dot;
    QList<QList<tChartCoefficient>> charts(chart + 1);
    charts[chart] = coefficients;
    const QString list = JoinVariables(variables, GetChartVariables(charts));

    stat.CheckBrowseMode();
    // The new row is no scroll the statistics handlers should react to.
    const RecordTable::Event beforeScroll = stat.BeforeScroll;
    stat.BeforeScroll = nullptr;
    bool appended = false;
    try {
        appended = stat.Append();
    } catch (...) {
        stat.BeforeScroll = beforeScroll;
        throw;
    }
    stat.BeforeScroll = beforeScroll;
    if (!appended)
        return false;
    // A value the field cannot take ends the filling; the row keeps what was set so far.
    try {
        for (int f = 0; f < stat.FieldCount(); ++f) {
            if (stat.Field(f).Calculated)
                continue;
            if (const std::optional<double> value = FormulaValue(stat.Field(f).Name, list))
                stat.SetValue(f, *value);
        }
    } catch (...) {
        stat.Post();
        throw;
    }
    stat.Post();
    return true;
}
