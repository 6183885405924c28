#pragma once
// The points of a processing chart taken from the table or the statistics table after
// every post and delete: either two fields of the data set (the point binding) or an X and
// a Y formula evaluated on each row, with optional error formulas; sorted by X when the
// chart asks for it, and given in the order the series receives them (the sorted vectors
// from their end, so that the series index of vector entry k is n - 1 - k).
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

class RecordTable;

// The binding of a chart's points to two fields: (X field index + 1) + 256 * (Y field
// index + 1) when both names are fields of the table, else 0 (the names are formulas).
int PointBinding(const RecordTable &table, const QString &pointsX, const QString &pointsY);

// Which charts take their points from the statistics table: the lowest and the second
// byte of ChartRecalc each name one (-1, its default, names none as both bytes are 255).
bool IsStatisticsChart(int chartRecalc, int chart);
// The charts the table fills after a post or delete: every chart that is no statistics
// chart, only chart 0 in works 11 and 12, none in work 9.
QList<int> TableCharts(int chartCount, int chartRecalc, int workId);
// The charts the statistics table fills: in works 11, 12 and 13 the statistics charts from
// the first statistics chart index on; none in other works.
QList<int> StatisticsCharts(int chartCount, int chartRecalc, int startChartIndex, int workId);

struct ChartPointSource {
    int Binding = 0; // above 0: the fields it names; else the formulas
    QString X, Y;    // formulas
    QString XError, YError;
    QString Variables;           // source, statistics footers and intermediate entries
    bool FromStatistics = false; // rows give statistics row entries instead of row entries
    int Sort = 1;                // Chart<i>_Sort
};

struct ChartPointList {
    QList<double> X, Y;                      // in series order
    QMap<int, QPair<double, double>> Errors; // series index -> X and Y error
};

// The chart's points over every row. A row whose X or Y formula does not evaluate, or whose
// bound values are not both set, gives no point; an error formula that does not evaluate
// gives 0. Sorted by X (ascending in the vectors) when Sort is above 0 for the table, not 0
// for the statistics table; equal X keep their row order.
// When `cache` is given, a row whose values and formulas are those of the previous fill,
// and whose formulas find what they found then among the common variables, keeps its
// computed point instead of being evaluated again.
class ChartPointCache;
ChartPointList FillChartPoints(const RecordTable &data, const ChartPointSource &source,
                               ChartPointCache *cache = nullptr);

// The formula results of each row of one chart from its previous fill, by the row's
// bookmark. One per chart; rows no longer present are dropped at each fill.
class ChartPointCache
{
public:
    struct Row {
        QList<QVariant> Values;
        quint64 Revision = 0; // RecordTable::RevisionAt when Values were stored; 0: an edit buffer
        bool Point = false;
        double X = 0, Y = 0, XError = 0, YError = 0;
        quint64 Generation = 0; // the fill that last saw the row
    };
    QString Key; // formulas, what they look up in the variables, display formats of the previous fill
    QHash<quint64, Row> Rows;
    quint64 Generation = 0;
};
