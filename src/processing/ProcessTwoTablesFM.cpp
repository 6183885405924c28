/*
 * Adds a second data table to the processing window: a RecordTable shown in a DataGrid on its own
 * tab, placed right after the main table page, with its own actions. Setup rebuilds the table's
 * fields through the variant's buildTable2, opens it, binds the grid and footers, decides whether
 * the tab is visible, and only then attaches the record events. Each post or delete recalculates
 * the footers and, in work 9, the charts. An application-wide focus handler posts pending input
 * when the grid is left; the destructor detaches that handler and the table's events first.
 */
#include "processing/ProcessTwoTablesFM.h"

#include "core/Exceptions.h"
#include "core/Functions.h"
#include "platform/ChildSignals.h"
#include "platform/NumberFormat.h"
#include "platform/StringTable.h"
#include "platform/widgets/MessageBox.h"
#include "processing/CalcFields.h"
#include "processing/CalcFieldsNeighbours.h"
#include "processing/CalcFieldsSettings.h"
#include "processing/ChartPoints.h"
#include "processing/DataGrid.h"
#include "processing/ProcessChartPage.h"
#include "processing/ProcessTableActions.h"
#include "processing/RecordTable.h"
#include "processing/RecordTableModel.h"
#include "processing/ValueListEditor.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

TfmProcessTwoTables::TfmProcessTwoTables(QWidget *owner) : TfmProcess(owner)
{
    jvmdTable1 = new RecordTable(this);
    jvmdTable1->setObjectName(QStringLiteral("jvmdTable1"));

    tsTable2 = new QWidget(pcProcess);
    tsTable2->setObjectName(QStringLiteral("tsTable2"));
    auto *layout = new QVBoxLayout(tsTable2);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // indexOf(tsTable) + 1 puts the new page directly after the window's own table page.
    pcProcess->insertTab(pcProcess->indexOf(tsTable) + 1, tsTable2, QStringLiteral("Таблица 2"));
    tlbTable2 = new QToolBar(tsTable2);
    tlbTable2->setObjectName(QStringLiteral("tlbTable2"));
    tlbTable2->setIconSize(QSize(16, 16));
    tlbTable2->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(tlbTable2);
    dbgeTable1 = new DataGrid(tsTable2);
    dbgeTable1->setObjectName(QStringLiteral("dbgeTable1"));
    dbgeTable1->SetAutoFitColWidths(true);
    layout->addWidget(dbgeTable1);

    acTableDropRecord1 = addAction2("acTableDropRecord1", QStringLiteral("&Удалить запись..."),
                                    QStringLiteral("Удалить запись из таблицы данных"),
                                    [this] { acTableDropRecord1Execute(); });
    acTableClearTable1 =
        addAction2("acTableClearTable1", QStringLiteral("&Очистить..."),
                   QStringLiteral("Очистить таблицу данных"), [this] { acTableClearTable1Execute(); });
    acTableExportTable1 =
        addAction2("acTableExportTable1", QStringLiteral("Экспорт &таблицы"),
                   QStringLiteral("Экспортировать данные в Excel"), [this] { acTableExportTable1Execute(); });
    // No handler is passed, so addAction2 connects nothing to this action.
    acTableExportPicture1 = addAction2("acTableExportPicture1", QStringLiteral("Экспорт &изображения"),
                                       QStringLiteral("Экспортировать данные как изображение"), nullptr);

    // focusChanged fires for every focus move in the application; dbgeTable1Exit receives each old
    // and new widget pair.
    connect(qApp, &QApplication::focusChanged, this, &TfmProcessTwoTables::dbgeTable1Exit);
}

TfmProcessTwoTables::~TfmProcessTwoTables()
{
    // Hiding the grids moves the focus: the second table's handler must not run from here on.
    disconnect(qApp, nullptr, this, nullptr);
    // jvmdTable1 is a QObject child and is deleted only after this body. Emptying its events keeps
    // any later table operation from calling lambdas that capture this window.
    DisconnectChildSignals(this);
    jvmdTable1->BeforeInsert = {};
    jvmdTable1->AfterInsert = jvmdTable1->BeforeEdit = jvmdTable1->BeforePost = jvmdTable1->AfterPost = {};
    jvmdTable1->AfterDelete = jvmdTable1->BeforeScroll = {};
}

QAction *TfmProcessTwoTables::addAction2(const char *name, const QString &caption, const QString &hint,
                                         const std::function<void()> &handler)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    a->setToolTip(hint);
    a->setStatusTip(hint);
    addAction(a);
    // With a null handler the action is only created and added to the window.
    if (handler)
        connect(a, &QAction::triggered, this, [this, handler] {
            try {
                handler();
            } catch (const Exception &error) {
                ShowError(this, error.message());
            }
        });
    return a;
}

void TfmProcessTwoTables::Setup(const tMyExperiment &work)
{
    TfmProcess::Setup(work);
    // AddField throws on an open table, so the fields are cleared and rebuilt by buildTable2 while
    // the table is closed, and it is opened afterwards.
    jvmdTable1->Close();
    jvmdTable1->ClearFields();
    buildTable2();
    jvmdTable1->Open();
    dbgeTable1->SetDataSet(jvmdTable1);
    dbgeTable1->View()->horizontalHeader()->setDefaultAlignment(
        Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    // Copies each field's read-only flag to the grid model by field index.
    for (int f = 0; f < jvmdTable1->FieldCount(); ++f)
        dbgeTable1->Model()->SetFieldReadOnly(f, jvmdTable1->Field(f).ReadOnly);
    m_table2Footers.Setup(*jvmdTable1, table2Footers());
    dbgeTable1->SetFooterRowCount(m_table2Footers.RowCount());
    showFooters(dbgeTable1, m_table2Footers);
    // The tab is shown only when the trimmed setting equals "true" in any letter case; a missing
    // or other value hides it.
    pcProcess->setTabVisible(pcProcess->indexOf(tsTable2),
                             work.Process.Value(QStringLiteral("tsTable2.TabVisible"))
                                     .trimmed()
                                     .compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0);
    // Attached last, when grid and footers exist, because the AfterPost handler shows the footers.
    attachTable2Events();
    UpdateActions();
}

void TfmProcessTwoTables::attachTable2Events()
{
    RecordTable &table = *jvmdTable1;
    attachRecordEvents(table);
    table.BeforePost = [this](RecordTable &t) {
        // Formula columns are computed on the record being posted from the source,
        // statistics-footer and temporary variables.
        CalcFields(t, SourceVariables() + StatFooterVariables() + TempVariables(), calcFieldsHooks(), -1);
    };
    // One handler serves both events, so a post and a delete refresh the same things.
    table.AfterPost = table.AfterDelete = [this](RecordTable &t) { jvmdTable1AfterPostDelete(t); };
}

void TfmProcessTwoTables::jvmdTable1AfterPostDelete(RecordTable &table)
{
    {
        // The dot separator is held only for the footer calculation; it ends before showFooters
        // runs.
        const DotDecimalSeparator dot;
        m_table2Footers.Calc(table);
    }
    showFooters(dbgeTable1, m_table2Footers);
    // Work 9 draws its charts from table 2 (table 1 feeds none of them).
    if (m_work.ID == 9) {
        const QString base = SourceVariables() + StatFooterVariables() + TempVariables();
        // Bounded by both the chart pages and the chart settings. Statistics charts are skipped;
        // each remaining chart's settings are copied with table-2 variables and FromStatistics
        // off, so its points are read from this table.
        for (int i = 0; i < m_chartPages.size() && i < m_settings.Charts.size(); ++i) {
            if (IsStatisticsChart(m_settings.ChartRecalc, i))
                continue;
            ChartPointSource source = m_settings.Charts[i];
            source.Variables = base;
            source.FromStatistics = false;
            m_chartPages[i]->SetPoints(FillChartPoints(table, source, nullptr), true);
        }
    }
    UpdateActions();
}

QString TfmProcessTwoTables::Table2FooterVariables() const
{
    const DotDecimalSeparator dot;
    QString list;
    // The grid column is looked up by field name because grid columns need not follow field order.
    // Fields without a column are skipped.
    for (int i = 0; i < jvmdTable1->FieldCount() && i < dbgeTable1->ColumnCount(); ++i) {
        const int column = dbgeTable1->ColumnIndexByFieldName(jvmdTable1->Field(i).Name);
        if (column < 0)
            continue;
        const QList<GridFooter> &footers = dbgeTable1->Column(column).Footers;
        for (int j = 0; j < footers.size(); ++j)
            if (!footers[j].Value.isEmpty())
                list += QStringLiteral("Table2_Field%1_Footer%2=%3;").arg(i).arg(j).arg(footers[j].Value);
    }
    return list;
}

void TfmProcessTwoTables::acTableDropRecord1Execute()
{
    // Posts or cancels a pending record first; the IsEmpty check avoids Delete's exception on an
    // empty table.
    jvmdTable1->CheckBrowseMode();
    if (!jvmdTable1->IsEmpty())
        jvmdTable1->Delete();
    UpdateActions();
}

void TfmProcessTwoTables::acTableClearTable1Execute()
{
    // Close and Open run no delete events, so the AfterPost handler is called by hand to bring
    // footers and charts in line with the empty table.
    jvmdTable1->Close();
    jvmdTable1->Open();
    if (jvmdTable1->AfterPost)
        jvmdTable1->AfterPost(*jvmdTable1);
    UpdateActions();
}

void TfmProcessTwoTables::acTableExportTable1Execute()
{
    ExportGridText(dbgeTable1);
}

bool TfmProcessTwoTables::askStep(double &step)
{
    // Repeats until a number is read or the box is cancelled. m_lastStep keeps the typed text,
    // valid or not, as the next default.
    for (;;) {
        bool ok = false;
        m_lastStep =
            QInputDialog::getText(this, LoadStr(20005), LoadStr(5008), QLineEdit::Normal, m_lastStep, &ok);
        if (!ok)
            return false;
        if (TryStrToFloatLocal(FixDecimalSeparator(m_lastStep), step))
            return true;
        // An unreadable number shows a warning, then the box comes back with the same text.
        ShowMessage(this, LoadStr(1010), Caption::Warning, QMessageBox::Warning);
    }
}

void TfmProcessTwoTables::dbgeTable1Exit(QWidget *from, QWidget *to)
{
    postOnGridExit(dbgeTable1, from, to);
}
