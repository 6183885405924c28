// The processing window's data-set events and the recalculation after every post and
// delete, wired to the table logic.
#include "processing/ProcessFM.h"

#include "processing/CalcFields.h"
#include "processing/CalcFieldsNeighbours.h"
#include "processing/CalcFieldsSettings.h"
#include "processing/CalcFieldsVariables.h"
#include "processing/CheckValues.h"
#include "processing/DataGrid.h"
#include "processing/LinearizationFM.h"
#include "processing/ProcessChartPage.h"
#include "processing/ProcessCheckPanel.h"
#include "processing/ProcessTableActions.h"
#include "processing/RecordTable.h"
#include "processing/StatRecalc.h"
#include "processing/TableRecalc.h"
#include "processing/ValueListEditor.h"

#include <QTabWidget>

namespace
{

// Flattens the per-field footer lists into one list of (field, footer index, value, format, kind):
// field 0 with two footers and field 1 with one give (0,0), (0,1) and (1,0).
QList<tFooterValue> footerValues(const ProcessFooters &footers)
{
    QList<tFooterValue> values;
    for (int f = 0; f < footers.FieldCount(); ++f) {
        const QList<ProcessFooter> &list = footers.Footers(f);
        for (int j = 0; j < list.size(); ++j)
            values.append({f, j, list[j].Value, list[j].DisplayFormat, list[j].Kind});
    }
    return values;
}

} // namespace

QString TfmProcess::SourceVariables() const
{
    return GetSourceVariables(vleSource->Rows(), m_settings.SourcePage);
}

QString TfmProcess::TempVariables() const
{
    return GetTempVariables(vleTemp->Rows(), m_work.ID);
}

QString TfmProcess::StatFooterVariables() const
{
    return GetStatFooterVariables(footerValues(m_statFooters));
}

QString TfmProcess::TableFooterVariables() const
{
    return GetTableFooterVariables(footerValues(m_tableFooters));
}

void TfmProcess::attachTableEvents()
{
    RecordTable &table = *jvmdTable;
    // The hooks are built anew at each post, so they use the check panel and the linearization
    // dialogs as they are at that moment.
    const auto calcHooks = [this] { return calcFieldsHooks(); };
    attachRecordEvents(table);
    table.BeforePost = [this, calcHooks](RecordTable &t) {
        // A presentation window that completes the table computes its columns itself.
        if (Completer())
            return;
        // CalcFields gets the template's FieldCount, or 0 when the template has none.
        const int fieldCount = m_work.Table.IntValue(QStringLiteral("FieldCount"), 0);
        CalcFields(t, SourceVariables() + StatFooterVariables() + TempVariables(), calcHooks(), fieldCount);
    };
    // Post and delete share one handler, so removing a record recalculates footers and charts the
    // same way as storing one.
    table.AfterPost = table.AfterDelete = [this](RecordTable &t) { jvmdTableAfterPostDelete(t); };
    table.AfterScroll = [this](RecordTable &) { jvdsTableDataSetScrolled(); };
}

void TfmProcess::attachRecordEvents(RecordTable &table)
{
    const auto storeNeighbours = [this](RecordTable &t, bool editing) {
        // Neighbour values are written back into the intermediate list only while its page is
        // hidden, where the list is only their store; a shown list is left as the user has it.
        QList<tNamedValue> rows = vleTemp->Rows();
        StoreNeighbourValues(t, editing, m_settings.TempPage, rows);
        if (!m_settings.TempPage)
            vleTemp->SetRows(rows);
    };
    table.BeforeInsert = [this, storeNeighbours](RecordTable &t) {
        // For works 8 and 13 the intermediate list is emptied before each insert, even when the
        // insert is then refused.
        if (m_work.ID == 8 || m_work.ID == 13)
            vleTemp->SetRows({});
        // A refused insert returns false before any neighbour values are stored.
        if (!TableAcceptsInsert(t, m_settings.Mode))
            return false;
        storeNeighbours(t, false);
        return true;
    };
    table.AfterInsert = [](RecordTable &t) { ApplyDefaultExpressions(t); };
    table.BeforeEdit = [storeNeighbours](RecordTable &t) { storeNeighbours(t, true); };
}

tCalcFieldsHooks TfmProcess::calcFieldsHooks() const
{
    tCalcFieldsHooks hooks;
    hooks.WaitsForCheck = [this](int field) { return pnCheck->ColumnWaits(field); };
    hooks.LinearizationFormula = [this](const QString &name) {
        const TfmLinearization *dialog = Linearization(name);
        // A missing linearization dialog gives an empty formula.
        return dialog ? dialog->GetFunction() : QString();
    };
    return hooks;
}

QString TfmProcess::ChartVariables() const
{
    QList<QList<tChartCoefficient>> charts;
    // One coefficient list per chart page, in page order.
    for (const ProcessChartPage *page : m_chartPages)
        charts.append(page->Coefficients());
    return GetChartVariables(charts);
}

void TfmProcess::jvdsTableDataSetScrolled()
{
    // Check values are refreshed only while the panel is shown and the table has a current row.
    if (!pnCheck->Shown() || !jvmdTable->Active() || jvmdTable->CurrentRow() < 0)
        return;
    tRecordListOptions everything;
    pnCheck->UpdateCheckValues(SourceVariables() + StatFooterVariables() + TempVariables() +
                               ChartVariables() + GetRecordVariables(*jvmdTable, everything) +
                               TableFooterVariables());
}

TableRecalcHooks TfmProcess::recalcHooks(bool fromTable)
{
    TableRecalcHooks hooks;
    hooks.SourceVariables = [this] { return SourceVariables(); };
    hooks.StatFooterVariables = [this] { return StatFooterVariables(); };
    hooks.TempVariables = [this] { return TempVariables(); };
    hooks.TableFooterVariables = [this] { return TableFooterVariables(); };
    hooks.SetTempValue = [this](const QString &name, const QString &value) {
        vleTemp->SetValue(name, value);
    };
    // UpdateCheckValues stays unset while the check panel is hidden.
    if (pnCheck->Shown())
        hooks.UpdateCheckValues = [this](const QString &variables) { pnCheck->UpdateCheckValues(variables); };
    hooks.ChartFilled = [this, fromTable](int chart, const ChartPointList &points) {
        // value() gives null for a chart index past the pages, so such a fill is ignored;
        // fromTable tells the page whether the points came from the table or from the statistics.
        if (ProcessChartPage *page = m_chartPages.value(chart))
            page->SetPoints(points, fromTable);
    };
    return hooks;
}

RepostInputs TfmProcess::tableRepostInputs() const
{
    // The before-post work of jvmdTable (CalcFields over the window's lists, the gates of the
    // check frames, the chosen linearizations; nothing while a presentation window completes
    // the table) reads these besides the record itself. The record's values are read as
    // texts of their display formats.
    const RecordTable &table = *jvmdTable;
    QString common = SourceVariables() + StatFooterVariables();
    if (m_settings.TempPage)
        common += TempVariables(); // else each edit replaces them by the neighbour values
    // The marker makes the inputs differ when a completer takes over the computation.
    common += Completer() ? QStringLiteral("\ncompleted\n") : QStringLiteral("\n");
    const int fieldCount =
        std::min(m_work.Table.IntValue(QStringLiteral("FieldCount"), 0), table.FieldCount());
    const tCalcFieldsHooks hooks = calcFieldsHooks();
    QString formulas;
    for (int f = 0; f < table.FieldCount(); ++f) {
        const FieldDef &def = table.Field(f);
        common += def.DisplayFormat + QLatin1Char('\t');
        if (f >= fieldCount)
            continue;
        // A formula column adds its name to the formula text, and 'w' or '-' depending on whether
        // it waits for a check: a waiting field "A:B" gives "A:B\n" and "w". A linearization
        // column adds its chosen formula to both strings.
        if (def.Name.contains(QLatin1Char(':'))) {
            formulas += def.Name + QLatin1Char('\n');
            common += hooks.WaitsForCheck(f) ? QLatin1Char('w') : QLatin1Char('-');
        } else if (def.Name.startsWith(QStringLiteral("_Linearization"), Qt::CaseInsensitive)) {
            const QString chosen = hooks.LinearizationFormula(def.Name);
            formulas += chosen + QLatin1Char('\n');
            common += chosen + QLatin1Char('\n');
        }
    }
    RepostInputs inputs(common);
    if (!m_settings.TempPage) {
        // The neighbour flags are set only while the intermediate page is hidden, as only then do
        // edits bring in neighbour values. They mark formulas that mention _PREV, _FIRST or _LAST
        // in any letter case.
        inputs.Previous = formulas.contains(QStringLiteral("_PREV"), Qt::CaseInsensitive);
        inputs.First = formulas.contains(QStringLiteral("_FIRST"), Qt::CaseInsensitive);
        inputs.Last = formulas.contains(QStringLiteral("_LAST"), Qt::CaseInsensitive);
    }
    return inputs;
}

void TfmProcess::jvmdTableAfterPostDelete(RecordTable &table)
{
    TableRecalcSettings settings;
    settings.WorkId = m_work.ID;
    settings.RecalcTable = m_work.Process.IsTrue(QStringLiteral("RecalcTable"));
    settings.Mode = m_settings.Mode;
    settings.ChartRecalc = m_settings.ChartRecalc;
    settings.Charts = m_settings.Charts;
    settings.Caches = &m_tableCaches;
    TableRecalcHooks hooks = recalcHooks(true);
    // Reposts and the row inputs are given only for jvmdTable, and only for it are the table
    // footers then shown in its grid.
    if (&table == jvmdTable) {
        settings.Reposts = &m_tableReposts;
        hooks.RowInputs = [this] { return tableRepostInputs(); };
    }
    RecalcAfterTableChange(table, m_tableFooters, settings, hooks);
    if (&table == jvmdTable)
        showFooters(dbgeTable, m_tableFooters);
    UpdateActions();
}

void TfmProcess::jvmdStatAfterPostDelete(RecordTable &stat)
{
    // Statistics recalculation needs the open table and does nothing otherwise.
    if (!jvmdTable->Active())
        return;
    StatRecalcSettings settings;
    settings.WorkId = m_work.ID;
    settings.RecalcStat = m_work.Process.IsTrue(QStringLiteral("RecalcStat"));
    settings.Mode = m_settings.Mode;
    settings.ChartRecalc = m_settings.ChartRecalc;
    settings.StartChartIndex = m_settings.StartChartIndex;
    settings.Charts = m_settings.Charts;
    settings.Caches = &m_statCaches;
    RecalcAfterStatChange(stat, m_statFooters, *jvmdTable, settings, recalcHooks(false));
    showFooters(dbgeStat, m_statFooters);
    UpdateActions();
}

void TfmProcess::vleSourceStringsChange()
{
    if (!jvmdTable->Active())
        return;
    // A pending edit is posted before every record is recalculated with the new lists.
    jvmdTable->CheckBrowseMode();
    const tCalcFieldsHooks hooks = calcFieldsHooks();
    try {
        RecalcAllRecords(*jvmdTable, SourceVariables() + StatFooterVariables() + TempVariables(), hooks);
    } catch (...) {
        jvmdTableAfterPostDelete(*jvmdTable);
        throw;
    }
    jvmdTableAfterPostDelete(*jvmdTable);
}

void TfmProcess::ClearTableData()
{
    if (!jvmdTable->Active())
        return;
    // Every question is answered yes here, as the caller has already asked the user; then the
    // template's table settings are applied again.
    ClearTable(*jvmdTable, [](const QString &) { return true; });
    ApplyTableSettings(*jvmdTable, m_work.Table.Lines());
    // The after-post handler is called directly, so footers and charts are recalculated over the
    // cleared table.
    if (jvmdTable->AfterPost)
        jvmdTable->AfterPost(*jvmdTable);
}
