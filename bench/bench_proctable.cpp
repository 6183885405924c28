// One post into a processing table of 100, 1,000 and 10,000 rows, with everything the
// window recalculates after it: the footers, the check-value list, the points of a chart
// given by formulas and, with RecalcTable, every row posted again so that its formula
// column is computed anew (here by a stand-in of the calculated-fields side that evaluates
// the column over the row's entries), once posting every row and once skipping the rows whose
// values and inputs did not change since their last post. Prints the time per post in
// milliseconds. BM_WindowPost does the same through the processing window itself: its
// table's before-post work, its after-post recalculation and its views.
#include "catalogue/MyExperiment.h"
#include "processing/ChartPoints.h"
#include "processing/FormulaRun.h"
#include "processing/ProcessDataSet.h"
#include "processing/ProcessFM.h"
#include "processing/ProcessFooters.h"
#include "processing/RecordTable.h"
#include "processing/RowVariables.h"
#include "processing/TableRecalc.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace
{

const tNameValueList kTable({"FieldCount=4", "Field0_Name=N", "Field0_Type=AutoInc", "Field1_Name=_T_D347",
                             "Field1_Type=Float", "Field1_DisplayFormat=0.00", "Field2_Name=_D347",
                             "Field2_Type=Float", "Field3_Name=:_D347*:Source_K+:_T_D347",
                             "Field3_Type=Float", "Field2_FooterCount=2", "Field2_Footer0_Type=AVG",
                             "Field2_Footer1_Type=ERR_SQR", "Field3_FooterCount=1",
                             "Field3_Footer0_Type=AVG"});

void Post(benchmark::State &state, bool recalcTable)
{
    const int rows = int(state.range(0));
    RecordTable table;
    BuildDataSet(table, kTable);
    ProcessFooters footers;
    footers.Setup(table, kTable);
    for (int r = 0; r < rows; ++r) {
        table.Append();
        table.SetValue(1, r * 0.1);
        table.SetValue(2, 20 + r % 7);
        table.Post();
    }

    const QString source = QStringLiteral("Source_K=1.5;Source_L=0.25;");
    const std::string column = tFormulaRun::Prepare(table.Field(3).Name);
    table.BeforePost = [&](RecordTable &t) {
        tFormulaRun run(source.toStdString());
        run.SetRowEntries(RowEntries(t, t.CurrentRow(), true).toStdString());
        double value = 0;
        if (run.Evaluate(column, value) == 0)
            t.SetValue(3, value);
    };
    TableRecalcSettings settings;
    settings.WorkId = 5;
    settings.RecalcTable = recalcTable;
    settings.Mode = TableMode::Append;
    ChartPointSource chart;
    chart.X = QStringLiteral(":_T_D347");
    chart.Y = QStringLiteral(":_D347*:Source_L");
    settings.Charts = {chart};
    QList<ChartPointCache> caches;
    settings.Caches = &caches;
    RepostCache reposts;
    if (state.range(1) != 0)
        settings.Reposts = &reposts;
    TableRecalcHooks hooks;
    hooks.SourceVariables = [&] { return source; };
    hooks.RowInputs = [&] { return source; };
    hooks.UpdateCheckValues = [](const QString &list) { benchmark::DoNotOptimize(list); };
    hooks.ChartFilled = [](int, const ChartPointList &points) { benchmark::DoNotOptimize(points.X.size()); };
    table.AfterPost = [&](RecordTable &t) { RecalcAfterTableChange(t, footers, settings, hooks); };

    table.Last();
    double value = 0;
    for (auto _ : state) {
        table.Edit();
        table.SetValue(2, value += 1);
        table.Post();
    }
    state.SetLabel(!recalcTable          ? "footers, checks, chart"
                   : state.range(1) != 0 ? "RecalcTable, unchanged rows skipped"
                                         : "RecalcTable, every row");
}

void BM_PostWithRecalcTable(benchmark::State &state)
{
    Post(state, true);
}
void BM_PostWithoutRecalcTable(benchmark::State &state)
{
    Post(state, false);
}

// The re-post walk alone, with a before-post that computes nothing: what the pass costs
// apart from the formula columns themselves.
void BM_RepostAllWalk(benchmark::State &state)
{
    RecordTable table;
    BuildDataSet(table, kTable);
    for (int r = 0; r < state.range(0); ++r) {
        table.Append();
        table.SetValue(1, r * 0.1);
        table.Post();
    }
    table.BeforePost = [](RecordTable &) {};
    for (auto _ : state)
        RepostAll(table);
}

// The window's own post path: a work whose table has a measured pair, a formula column over
// them and a source value, footers and a chart of formulas, RecalcTable on; one row edited
// and posted through the window's table.
void BM_WindowPost(benchmark::State &state)
{
    tMyExperiment work;
    work.ID = 5;
    work.Process =
        tNameValueList({"tsSourceData.TabVisible=true", "tsTable.TabVisible=true", "tsTable.Mode=Append",
                        "tsChart.TabVisible=true", "RecalcTable=true", "ChartCount=1",
                        "Chart0_Points_X=:_T_D347", "Chart0_Points_Y=:_D347*:Source_L"});
    work.Table = kTable;
    for (int f = 0; f < 4; ++f)
        work.Table.Add(QStringLiteral("Field%1_Visible=True").arg(f));
    work.SourceData = tNameValueList({"K=1.5", "L=0.25"});
    TfmProcess window;
    window.Setup(work);
    window.resize(800, 600);
    window.show();
    RecordTable &table = *window.jvmdTable;
    // The rows arrive without the recalculation after each, which the first timed post does.
    const RecordTable::Event afterPost = table.AfterPost;
    table.AfterPost = {};
    table.DisableControls();
    for (int r = 0; r < state.range(0); ++r) {
        table.Append();
        table.SetValue(1, r * 0.1);
        table.SetValue(2, 20 + r % 7);
        table.Post();
    }
    table.EnableControls();
    table.AfterPost = afterPost;
    QCoreApplication::processEvents();
    table.Last();
    double value = 0;
    const auto post = [&] {
        table.Edit();
        table.SetValue(2, value += 1);
        table.Post();
    };
    // The first post after the rows arrived re-posts every row once (the window has not
    // seen them yet); the figure is that of the posts after it.
    post();
    for (auto _ : state)
        post();
    state.SetLabel("TfmProcess, RecalcTable");
}

} // namespace

BENCHMARK(BM_WindowPost)->Arg(100)->Arg(1000)->Arg(10000)->ArgNames({"rows"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepostAllWalk)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostWithRecalcTable)
    ->ArgsProduct({{100, 1000, 10000}, {0, 1}})
    ->ArgNames({"rows", "skip"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostWithoutRecalcTable)
    ->ArgsProduct({{100, 1000, 10000}, {0}})
    ->ArgNames({"rows", "skip"})
    ->Unit(benchmark::kMillisecond);
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
