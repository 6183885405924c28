#include "processing/ChartPoints.h"

#include "platform/NumberFormat.h"
#include "processing/FormulaRun.h"
#include "processing/FormulaText.h"
#include "processing/RecordTable.h"
#include "processing/RowVariables.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <optional>

int PointBinding(const RecordTable &table, const QString &pointsX, const QString &pointsY)
{
    const int x = pointsX.isEmpty() ? -1 : table.FieldIndex(pointsX);
    const int y = pointsY.isEmpty() ? -1 : table.FieldIndex(pointsY);
    if (x < 0 || y < 0 || x > 254 || y > 254)
        return 0;
    return (x + 1) + 256 * (y + 1);
}

bool IsStatisticsChart(int chartRecalc, int chart)
{
    return chart == (chartRecalc & 0xFF) || chart == ((chartRecalc >> 8) & 0xFF);
}

QList<int> TableCharts(int chartCount, int chartRecalc, int workId)
{
    QList<int> charts;
    if (workId == 9)
        return charts;
    const int count = workId == 11 || workId == 12 ? std::min(chartCount, 1) : chartCount;
    for (int i = 0; i < count; ++i)
        if (!IsStatisticsChart(chartRecalc, i))
            charts.append(i);
    return charts;
}

QList<int> StatisticsCharts(int chartCount, int chartRecalc, int startChartIndex, int workId)
{
    QList<int> charts;
    if (workId != 11 && workId != 12 && workId != 13)
        return charts;
    for (int i = std::max(0, startChartIndex); i < chartCount; ++i)
        if (IsStatisticsChart(chartRecalc, i))
            charts.append(i);
    return charts;
}

namespace
{

// The names a prepared formula may look up: the run of name characters behind every ":"
// (a formula reads a variable only as ":" and its name).
void AddLookedUpNames(const std::string &prepared, std::vector<std::string> &names)
{
    for (std::size_t at = prepared.find(':'); at != std::string::npos; at = prepared.find(':', at + 1)) {
        std::size_t end = at + 1;
        while (end < prepared.size() &&
               (IsUpperLetter(prepared[end]) || IsDigit(prepared[end]) || prepared[end] == '_'))
            ++end;
        names.emplace_back(prepared, at + 1, end - at - 1);
    }
}

// What each looked-up name finds among the common variables, which come before the row's
// entries: a value (by its bits), an empty entry that hides the row's entries, or nothing,
// so that the row's entries decide. Two lists that agree here give every formula over the
// same row the same result, however they differ in the names the formulas do not read.
QString LookupKey(const std::vector<std::string> &names, const std::string &variables)
{
    const tVariableList list = ParseVariables(variables);
    QString key;
    for (const std::string &name : names) {
        key += QString::fromLatin1(name) + u'=';
        QChar found = u'r';
        for (std::size_t i = 0; i + 1 < list.size(); ++i) { // the last record only ends the list
            const tVariable &variable = list[i];
            if (variable.length == 0) {
                found = u'h';
                break;
            }
            if (variable.set && variable.name == name) {
                quint64 bits = 0;
                std::memcpy(&bits, &variable.value, sizeof bits);
                key += QString::number(bits, 16);
                found = u'v';
                break;
            }
        }
        key += found + u';';
    }
    return key;
}

QString CacheKey(const RecordTable &data, const ChartPointSource &source, const QString &lookups)
{
    QString key = source.X + u'\n' + source.Y + u'\n' + source.XError + u'\n' + source.YError + u'\n' +
                  lookups + u'\n' + QString::number(source.FromStatistics);
    for (int f = 0; f < data.FieldCount(); ++f)
        key += u'\n' + data.Field(f).Name + u'\t' + data.Field(f).DisplayFormat;
    return key;
}

// The stored row's revision, or 0 for the record being edited or inserted, whose values
// are its edit buffer.
quint64 StoredRevision(const RecordTable &data, int row)
{
    const DataSetState state = data.State();
    if (row == data.CurrentRow() && (state == DataSetState::Edit || state == DataSetState::Insert))
        return 0;
    return data.RevisionAt(row);
}

bool SameValues(const RecordTable &data, int row, const QList<QVariant> &values)
{
    if (values.size() != data.FieldCount())
        return false;
    for (int f = 0; f < data.FieldCount(); ++f)
        if (data.ValueAt(row, f) != values[f])
            return false;
    return true;
}

QList<QVariant> RowValues(const RecordTable &data, int row)
{
    QList<QVariant> values;
    values.reserve(data.FieldCount());
    for (int f = 0; f < data.FieldCount(); ++f)
        values.append(data.ValueAt(row, f));
    return values;
}

} // namespace

ChartPointList FillChartPoints(const RecordTable &data, const ChartPointSource &source,
                               ChartPointCache *cache)
{
    QList<double> xs, ys, xErrors, yErrors;
    const int rows = data.ViewRowCount();
    if (source.Binding > 0) {
        const int xf = (source.Binding & 0xFF) - 1;
        const int yf = ((source.Binding >> 8) & 0xFF) - 1;
        if (xf >= 0 && yf >= 0 && xf < data.FieldCount() && yf < data.FieldCount()) {
            for (int r = 0; r < rows; ++r) {
                if (!data.ValueAt(r, xf).isValid() || !data.ValueAt(r, yf).isValid())
                    continue;
                xs.append(data.AsFloatAt(r, xf));
                ys.append(data.AsFloatAt(r, yf));
            }
        }
    } else {
        DotDecimalSeparator dot;
        std::optional<tFormulaRun> run; // made on the first row that needs an evaluation
        const std::string x = tFormulaRun::Prepare(source.X), y = tFormulaRun::Prepare(source.Y);
        const std::string ex = tFormulaRun::Prepare(source.XError), ey = tFormulaRun::Prepare(source.YError);
        const bool errors = !source.XError.isEmpty() || !source.YError.isEmpty();
        bool reuse = false;
        const std::string variables = source.Variables.toStdString();
        if (cache) {
            std::vector<std::string> names;
            for (const std::string *formula : {&x, &y, &ex, &ey})
                AddLookedUpNames(*formula, names);
            const QString key = CacheKey(data, source, LookupKey(names, variables));
            reuse = cache->Key == key;
            if (!reuse) {
                cache->Key = key;
                cache->Rows.clear();
            }
            ++cache->Generation;
        }
        for (int r = 0; r < rows; ++r) {
            ChartPointCache::Row fresh;
            ChartPointCache::Row *cached = nullptr;
            bool known = false;
            if (cache) {
                cached = &cache->Rows[data.BookmarkAt(r)];
                // An unchanged revision is a row whose values are those stored with it.
                const quint64 revision = StoredRevision(data, r);
                known = reuse && cached->Generation != 0 &&
                        ((revision != 0 && revision == cached->Revision) ||
                         SameValues(data, r, cached->Values));
                cached->Generation = cache->Generation;
                if (!known)
                    cached->Values = RowValues(data, r);
                cached->Revision = revision;
            }
            ChartPointCache::Row &row = cached ? *cached : fresh;
            if (!known) {
                if (!run)
                    run.emplace(variables);
                const QString entries =
                    source.FromStatistics ? StatRowEntries(data, r) : RowEntries(data, r, true);
                run->SetRowEntries(entries.toStdString());
                row.Point = run->Evaluate(x, row.X) == 0 && run->Evaluate(y, row.Y) == 0;
                row.XError = row.YError = 0;
                if (row.Point && errors) {
                    run->Evaluate(ex, row.XError);
                    run->Evaluate(ey, row.YError);
                }
            }
            if (!row.Point)
                continue;
            xs.append(row.X);
            ys.append(row.Y);
            if (errors) {
                xErrors.append(row.XError);
                yErrors.append(row.YError);
            }
        }
        if (cache && cache->Rows.size() > rows) // rows deleted since the last fill
            cache->Rows.removeIf([generation = cache->Generation](const auto &it) {
                return it.value().Generation != generation;
            });
    }

    const bool sort = source.FromStatistics ? source.Sort != 0 : source.Sort > 0;
    QList<int> order(xs.size());
    std::iota(order.begin(), order.end(), 0);
    // Rows already in ascending order of X (the usual table) keep their order: nothing to
    // sort. A NaN among them always goes through the sort, as before.
    const bool ascending =
        std::adjacent_find(xs.cbegin(), xs.cend(), [](double a, double b) { return !(a <= b); }) == xs.cend();
    if (sort && !ascending)
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return xs[a] < xs[b]; });

    ChartPointList points;
    const int n = int(order.size());
    for (int k = n - 1; k >= 0; --k) {
        const int at = order[k];
        points.X.append(xs[at]);
        points.Y.append(ys[at]);
        if (at < xErrors.size())
            points.Errors.insert(n - 1 - k, {xErrors[at], yErrors[at]});
    }
    return points;
}
