/*
 * Computes the two-temperature results. FillTwoTemperatureTable checks the table and detaches its
 * views and handlers, then completeRows walks every record, ordering t1 and t2 and filling in the
 * difference and the change since the previous record. restore puts the cursor, views and handlers
 * back whether or not a step failed. The legend and export helpers format values with the
 * platform's decimal separator.
 */
#include "measure/TwoTemperature.h"

#include "platform/NumberFormat.h"
#include "platform/plot/XYDataSeries.h"
#include "processing/RecordTable.h"

#include <algorithm>
#include <optional>

namespace
{

// An empty cell becomes nullopt, so a missing temperature carries through difference as empty
// instead of being read as 0.
std::optional<double> valueOf(const RecordTable &table, int field)
{
    if (table.IsNull(field))
        return std::nullopt;
    return table.AsFloat(field);
}

void setValue(RecordTable &table, int field, const std::optional<double> &value)
{
    if (value)
        table.SetValue(field, *value);
    else
        table.Clear(field);
}

std::optional<double> difference(const std::optional<double> &a, const std::optional<double> &b)
{
    if (!a || !b)
        return std::nullopt;
    return *a - *b;
}

void completeRows(RecordTable &table)
{
    using namespace TwoTemperatureField;
    std::optional<double> previous1, previous2;
    bool first = true;
    table.First();
    while (!table.Eof()) {
        table.Edit();
        std::optional<double> t1 = valueOf(table, T1), t2 = valueOf(table, T2);
        // Only a record with both temperatures present is ordered: t1 25.0 and t2 20.0 are written
        // back as 20.0 and 25.0, giving a difference of 5.0.
        if (t1 && t2 && *t1 > *t2) {
            std::swap(t1, t2);
            setValue(table, T1, t1);
            setValue(table, T2, t2);
        }
        setValue(table, Difference, difference(t2, t1));
        // previous1 and previous2 hold the previous record's already ordered values, so the rows
        // (20, 25) then (22, 24) give changes of 2 and -1.
        setValue(table, DeltaT1, first ? std::nullopt : difference(t1, previous1));
        setValue(table, DeltaT2, first ? std::nullopt : difference(t2, previous2));
        table.Post();
        previous1 = t1;
        previous2 = t2;
        first = false;
        table.Next();
    }
}

} // namespace

void FillTwoTemperatureTable(RecordTable &table)
{
    if (!table.Active() || table.FieldCount() < TwoTemperatureField::Count)
        return;
    table.DisableControls();
    const RecordTable::Bookmark bookmark = table.GetBookmark();
    RecordTable::Event afterPost = std::move(table.AfterPost);
    RecordTable::Event afterDelete = std::move(table.AfterDelete);
    table.AfterPost = nullptr;
    table.AfterDelete = nullptr;
    auto restore = [&] {
        // A record left in edit by a failing step is cancelled before the cursor goes back, so its
        // partial values are dropped.
        if (table.State() != DataSetState::Browse)
            table.Cancel();
        if (bookmark != 0)
            table.GotoBookmark(bookmark);
        table.EnableControls();
        table.AfterPost = afterPost;
        table.AfterDelete = afterDelete;
        if (table.AfterPost)
            table.AfterPost(table);
    };
    try {
        completeRows(table);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

QString TwoTemperatureLegend(int curve, double t, double distance)
{
    const QChar separator = DecimalSeparator();
    return QStringLiteral("t") + QString::number(curve) + QStringLiteral(",°C=") +
           FormatFloat(QStringLiteral("0.0"), t, separator) + QStringLiteral("  t, с=") +
           FormatFloat(QStringLiteral("0"), distance, separator);
}

QStringList TwoTemperatureExportLines(const XYDataSeries &line0, const XYDataSeries &line1)
{
    const QChar separator = DecimalSeparator();
    QStringList lines{QStringLiteral("t, с\tt1, °C\tt2, °C")};
    // Rows stop at the shorter curve, and the time column is taken from line0 alone: curves of 10
    // and 8 points export the header plus 8 rows.
    const int rows = std::min(line0.Count(), line1.Count());
    for (int i = 0; i < rows; ++i)
        lines.append(FormatFloat(QStringLiteral("0.0"), line0.X(i), separator) + QLatin1Char('\t') +
                     FormatFloat(QStringLiteral("0.0"), line0.Y(i), separator) + QLatin1Char('\t') +
                     FormatFloat(QStringLiteral("0.0"), line1.Y(i), separator));
    return lines;
}
