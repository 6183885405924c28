// Building the processing window's pages from a work's processing template.
#include "processing/ProcessFM.h"

#include "catalogue/TemplateCounts.h"
#include "core/Exceptions.h"
#include "platform/widgets/MessageBox.h"
#include "processing/CalcFieldsSettings.h"
#include "processing/DataGrid.h"
#include "processing/LinearizationFM.h"
#include "processing/ProcessChartPage.h"
#include "processing/ProcessCheckPanel.h"
#include "processing/RecordTable.h"
#include "processing/RecordTableModel.h"
#include "processing/ValueListEditor.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{

void showPage(QTabWidget *pages, QWidget *page, bool shown)
{
    // Pages are hidden by their tab, so a hidden page keeps its position for a later work that
    // shows it.
    pages->setTabVisible(pages->indexOf(page), shown);
}

void setSeparatorVisible(QToolBar *bar, const char *name, bool visible)
{
    // Every action with that object name is switched, not only the first.
    for (QAction *a : bar->actions())
        if (a->objectName() == QLatin1String(name))
            a->setVisible(visible);
}

} // namespace

void TfmProcess::Setup(const tMyExperiment &work)
{
    // The template counts are checked before the window takes the work.
    CheckTemplateCounts(work);
    m_work = work;
    // Cached chart points of the previous work are dropped.
    m_tableCaches.clear();
    m_statCaches.clear();
    pcProcess->setCurrentWidget(tsSourceData);

    jvmdTable->Close();
    jvmdTable->ClearFields();
    // Without a positive FieldCount the table stays closed and without fields, and the later steps
    // that test Active() skip it.
    if (work.Table.IntValue(QStringLiteral("FieldCount"), 0) > 0) {
        BuildDataSet(*jvmdTable, work.Table);
        ApplyTableSettings(*jvmdTable, work.Table.Lines());
    }
    // The settings are read after the data set is built, because they take the table as input.
    m_settings = ReadProcessSettings(work, *jvmdTable);

    showPage(pcProcess, tsSourceData, m_settings.SourcePage);
    showPage(pcProcess, tsTempData, m_settings.TempPage);
    showPage(pcProcess, tsChart, m_settings.ChartPage);
    showPage(pcProcess, tsStat, m_settings.StatPage);
    showPage(pcProcess, tsTable, m_settings.TablePage);
    if (m_settings.SourcePage)
        vleSource->SetLines(work.SourceData.Lines());
    if (m_settings.TempPage)
        vleTemp->SetLines(work.TempData.Lines());

    // The statistics setup always runs, because it also closes and clears the statistics data set
    // when its page is off.
    setupStatPage();
    if (m_settings.TablePage)
        setupTablePage();
    if (m_settings.ChartPage)
        setupCharts();
    attachTableEvents();
    attachStatEvents();
    // UniqueConnection keeps repeated Setup calls from connecting the editors twice; an edit in
    // either list recalculates every table record.
    connect(vleSource, &ValueListEditor::ValuesEdited, this, &TfmProcess::vleSourceStringsChange,
            Qt::UniqueConnection);
    connect(vleTemp, &ValueListEditor::ValuesEdited, this, &TfmProcess::vleSourceStringsChange,
            Qt::UniqueConnection);

    // The footers and charts start from the preset rows.
    if (jvmdTable->Active())
        jvmdTableAfterPostDelete(*jvmdTable);
    startCameraFeed();
    UpdateActions();
}

void TfmProcess::setupTablePage()
{
    const tNameValueList &list = m_work.Table;
    const QString caption = list.Value(QStringLiteral("Caption"));
    if (!caption.isEmpty())
        pcProcess->setTabText(pcProcess->indexOf(tsTable), caption);
    dbgeTable->SetDataSet(jvmdTable);
    // Multi-line titles are on unless the template sets IsMultiTitle to 0 or less.
    dbgeTable->SetMultiTitle(list.IntValue(QStringLiteral("IsMultiTitle"), 1) > 0);
    // Measured columns ("_") and formula columns (":") are written by the program only.
    for (int f = 0; f < jvmdTable->FieldCount(); ++f) {
        const QString &name = jvmdTable->Field(f).Name;
        // A column named "_Temp" or "A:B" becomes read-only, while "Name" stays editable.
        dbgeTable->Model()->SetFieldReadOnly(f, name.startsWith(u'_') || name.contains(u':'));
    }
    m_tableFooters.Setup(*jvmdTable, list);
    // The footer rows are sized from the footer setup before the footers are shown.
    dbgeTable->SetFooterRowCount(m_tableFooters.RowCount());
    showFooters(dbgeTable, m_tableFooters);

    // The save-point action starts enabled when auto-add is on; updateSavePoint narrows that at
    // each UpdateActions.
    acTableSavePoint->setVisible(m_settings.UseAutoAdd);
    acTableSavePoint->setEnabled(m_settings.UseAutoAdd);
    setSeparatorVisible(tlbTable, "tbTableSeparator2", m_settings.UseAutoAdd);
    acTableAddStat->setVisible(m_settings.TableAddsToStatistics());
    setSeparatorVisible(tlbTable, "tbTableSeparator1", m_settings.TableAddsToStatistics());
    setupCheckFrames();
    setupLinearization();
    connect(dbgeTable->View()->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Exceptions are caught inside the slot, so a failed recalculation shows an error box
        // instead of leaving the signal handler.
        try {
            dbgeTableTitleClick(column);
        } catch (const Exception &error) {
            ShowError(this, error.message());
        }
    });
}

void TfmProcess::setupCheckFrames()
{
    pnCheck->Setup(m_work.Table, jvmdTable->FieldCount());
}

void TfmProcess::setupLinearization()
{
    // Dialogs of the previous work are deleted before the new ones are made, one per
    // _Linearization column, each keyed by the upper-cased column name.
    qDeleteAll(m_linearization);
    m_linearization.clear();
    for (int f = 0; f < jvmdTable->FieldCount(); ++f) {
        const QString &name = jvmdTable->Field(f).Name;
        if (!name.startsWith(QLatin1String("_Linearization"), Qt::CaseInsensitive))
            continue;
        auto *dialog = new TfmLinearization(this);
        dialog->LoadFunctions(m_work.Table.Lines(), name);
        m_linearization.insert(name.toUpper(), dialog);
    }
}

void TfmProcess::dbgeTableTitleClick(int column)
{
    // The title of a linearization column opens its choice of formula.
    const int field = dbgeTable->Model()->FieldOfColumn(column);
    TfmLinearization *dialog = field < 0 ? nullptr : Linearization(jvmdTable->Field(field).Name);
    // Accepting a new formula recalculates every record along the same path as an edit of the
    // source list.
    if (dialog && dialog->exec() == QDialog::Accepted)
        vleSourceStringsChange();
}

void TfmProcess::setupStatPage()
{
    jvmdStat->Close();
    jvmdStat->ClearFields();
    // With the page off, jvmdStat stays closed and without fields.
    if (!m_settings.StatPage)
        return;
    const tNameValueList &list = m_work.Statistic;
    BuildDataSet(*jvmdStat, list);
    ApplyTableSettings(*jvmdStat, list.Lines());
    dbgeStat->SetDataSet(jvmdStat);
    m_statFooters.Setup(*jvmdStat, list);
    dbgeStat->SetFooterRowCount(m_statFooters.RowCount());
    showFooters(dbgeStat, m_statFooters);
    const QString caption = list.Value(QStringLiteral("Caption"));
    if (!caption.isEmpty())
        pcProcess->setTabText(pcProcess->indexOf(tsStat), caption);
    QTableView *view = dbgeStat->View();
    // The editable grid selects cells and leaves only formula columns read-only; otherwise the
    // whole grid is read-only and selects rows.
    if (m_settings.StatEditable) {
        dbgeStat->SetReadOnly(false);
        view->setSelectionBehavior(QAbstractItemView::SelectItems);
        for (int f = 0; f < jvmdStat->FieldCount(); ++f)
            dbgeStat->Model()->SetFieldReadOnly(f, jvmdStat->Field(f).Name.contains(u':'));
    } else {
        dbgeStat->SetReadOnly(true);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    acTableAddStat->setVisible(m_settings.TableAddsToStatistics());
    setSeparatorVisible(tlbTable, "tbTableSeparator1", m_settings.TableAddsToStatistics());
}

void TfmProcess::setupCharts()
{
    qDeleteAll(m_chartPages);
    m_chartPages.clear();
    // Each chart gets one point cache for the table and one for the statistics.
    m_tableCaches = QList<ChartPointCache>(m_settings.ChartCount);
    m_statCaches = QList<ChartPointCache>(m_settings.ChartCount);
    // The chart pages stand together where the designed chart page is, in chart order;
    // without charts that page stays, empty.
    int at = pcProcess->indexOf(tsChart);
    for (int i = 0; i < m_settings.ChartCount; ++i) {
        auto *page = new ProcessChartPage(i, pcProcess);
        page->Hooks.BaseVariables = [this] {
            return SourceVariables() + StatFooterVariables() + TempVariables();
        };
        page->Hooks.StatVariables = [this] {
            return SourceVariables() + StatFooterVariables() + TempVariables() + TableFooterVariables();
        };
        page->Hooks.Statistics = [this]() -> RecordTable * {
            return jvmdStat->Active() ? jvmdStat : nullptr;
        };
        page->Hooks.ShowStatistics = [this] { pcProcess->setCurrentWidget(tsStat); };
        page->Hooks.ActionsChanged = [this] { UpdateActions(); };
        page->Setup(m_work.Process, m_settings.Charts.value(i), m_settings.StatChart, m_work.ID);
        // The pages are inserted before the designed chart page, in chart order: with that page at
        // index 2 and three charts, they take 2, 3 and 4, and it moves to 5.
        pcProcess->insertTab(at + i, page, page->Caption());
        m_chartPages.append(page);
    }
    if (!m_chartPages.isEmpty()) {
        // Once chart pages exist, the designed page is deleted and tsChart names the first chart
        // page.
        delete tsChart;
        tsChart = m_chartPages.first();
    }
}

void TfmProcess::showFooters(DataGrid *grid, const ProcessFooters &footers)
{
    const RecordTable *table = grid->DataSet();
    for (int c = 0; c < grid->ColumnCount(); ++c) {
        GridColumn &column = grid->Column(c);
        const int field = table->FieldIndex(column.FieldName);
        // Every column's footers are cleared first, so columns without a matching field or footer
        // list show none.
        column.Footers.clear();
        if (field < 0 || field >= footers.FieldCount())
            continue;
        for (const ProcessFooter &footer : footers.Footers(field))
            column.Footers.append({footer.Kind, footer.DisplayFormat, footer.Value});
    }
    // The grid is told once, after all columns are updated.
    grid->FootersChanged();
}
