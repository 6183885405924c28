// Building the processing window's pages from a work's processing template.
#include "processing/ProcessFM.h"

#include "processing/CalcFieldsSettings.h"
#include "processing/DataGrid.h"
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
    pages->setTabVisible(pages->indexOf(page), shown);
}

void setSeparatorVisible(QToolBar *bar, const char *name, bool visible)
{
    for (QAction *a : bar->actions())
        if (a->objectName() == QLatin1String(name))
            a->setVisible(visible);
}

} // namespace

void TfmProcess::Setup(const tMyExperiment &work)
{
    m_work = work;
    m_chartPoints.clear();
    m_tableCaches.clear();
    m_statCaches.clear();
    pcProcess->setCurrentWidget(tsSourceData);

    jvmdTable->Close();
    jvmdTable->ClearFields();
    if (work.Table.IntValue(QStringLiteral("FieldCount"), 0) > 0) {
        BuildDataSet(*jvmdTable, work.Table);
        ApplyTableSettings(*jvmdTable, work.Table.Lines());
    }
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

    setupStatPage();
    if (m_settings.TablePage)
        setupTablePage();
    if (m_settings.ChartPage)
        setupChartPlaceholders();
    attachTableEvents();
    attachStatEvents();
    connect(vleSource, &ValueListEditor::ValuesEdited, this, &TfmProcess::vleSourceStringsChange,
            Qt::UniqueConnection);
    connect(vleTemp, &ValueListEditor::ValuesEdited, this, &TfmProcess::vleSourceStringsChange,
            Qt::UniqueConnection);

    // The footers and charts start from the preset rows.
    if (jvmdTable->Active())
        jvmdTableAfterPostDelete(*jvmdTable);
    UpdateActions();
}

void TfmProcess::setupTablePage()
{
    const tNameValueList &list = m_work.Table;
    const QString caption = list.Value(QStringLiteral("Caption"));
    if (!caption.isEmpty())
        pcProcess->setTabText(pcProcess->indexOf(tsTable), caption);
    dbgeTable->SetDataSet(jvmdTable);
    dbgeTable->View()->horizontalHeader()->setDefaultAlignment(
        Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    // Measured columns ("_") and formula columns (":") are written by the program only.
    for (int f = 0; f < jvmdTable->FieldCount(); ++f) {
        const QString &name = jvmdTable->Field(f).Name;
        dbgeTable->Model()->SetFieldReadOnly(f, name.startsWith(u'_') || name.contains(u':'));
    }
    m_tableFooters.Setup(*jvmdTable, list);
    dbgeTable->SetFooterRowCount(m_tableFooters.RowCount());
    showFooters(dbgeTable, m_tableFooters);

    acTableSavePoint->setVisible(m_settings.UseAutoAdd);
    acTableSavePoint->setEnabled(m_settings.UseAutoAdd);
    setSeparatorVisible(tlbTable, "tbTableSeparator2", m_settings.UseAutoAdd);
    acTableAddStat->setVisible(m_settings.TableAddsToStatistics());
    setSeparatorVisible(tlbTable, "tbTableSeparator1", m_settings.TableAddsToStatistics());
    setupCheckFrames();
}

void TfmProcess::setupCheckFrames()
{
    m_checks.clear();
    while (m_checkLayout->count() > 1)
        delete m_checkLayout->takeAt(0)->widget();
    const tNameValueList &list = m_work.Table;
    const int count = list.IntValue(QStringLiteral("CheckValuesCount"), 0);
    pnCheck->setVisible(count > 0);
    const int fieldCount = list.IntValue(QStringLiteral("FieldCount"), 0);
    for (int i = 0; i < count; ++i) {
        const QString key = QStringLiteral("CheckValues%1_").arg(i);
        auto check = std::make_unique<tProcessCheck>();
        check->Caption = list.Value(key + QLatin1String("Caption"));
        check->SetPrecisionText(list.Value(key + QLatin1String("Precision")));
        check->Formula = list.Value(key + QLatin1String("Func"));
        check->Required = list.IsTrue(key + QLatin1String("Required"));
        const int linked = list.IntValue(key + QLatin1String("LinkedColumn"), -1);
        if (linked > 0 && linked < fieldCount) {
            check->LinkedField = linked;
            check->LinkedColumn = true;
        }
        check->OnRightAnswer = [this] { vleSourceStringsChange(); };
        auto *label = new QLabel(check->Caption, pnCheck);
        label->setObjectName(QStringLiteral("frProcessCheck_%1").arg(i));
        m_checkLayout->insertWidget(m_checkLayout->count() - 1, label);
        m_checks.push_back(std::move(check));
    }
}

void TfmProcess::setupStatPage()
{
    jvmdStat->Close();
    jvmdStat->ClearFields();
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

void TfmProcess::setupChartPlaceholders()
{
    // Chart 0 is the designed page; the others stand directly after it, in chart order.
    const int first = pcProcess->indexOf(tsChart);
    for (int i = 0; i < m_settings.ChartCount; ++i) {
        QWidget *chartPage = tsChart;
        if (i > 0) {
            chartPage = new QWidget(pcProcess);
            chartPage->setObjectName(QStringLiteral("tsChart%1").arg(i));
            auto *layout = new QVBoxLayout(chartPage);
            layout->setContentsMargins(0, 0, 0, 0);
            pcProcess->insertTab(first + i, chartPage, QString());
        }
        pcProcess->setTabText(first + i, m_work.Process.Value(QStringLiteral("Chart%1_Name").arg(i)));
    }
    m_chartPoints = QList<ChartPointList>(m_settings.ChartCount);
    m_tableCaches = QList<ChartPointCache>(m_settings.ChartCount);
    m_statCaches = QList<ChartPointCache>(m_settings.ChartCount);
}

void TfmProcess::showFooters(DataGrid *grid, const ProcessFooters &footers)
{
    const RecordTable *table = grid->DataSet();
    for (int c = 0; c < grid->ColumnCount(); ++c) {
        GridColumn &column = grid->Column(c);
        const int field = table->FieldIndex(column.FieldName);
        column.Footers.clear();
        if (field < 0 || field >= footers.FieldCount())
            continue;
        for (const ProcessFooter &footer : footers.Footers(field))
            column.Footers.append({footer.Kind, footer.DisplayFormat, footer.Value});
    }
    grid->FootersChanged();
}
