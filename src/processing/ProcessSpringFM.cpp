/*
 * Builds work 13's processing window on top of the two-table window. The constructor adds the fill
 * and add-to-statistics actions and lays out both toolbars. buildTable2 and table2Footers define
 * the second table, with its period column and mean footer, and Setup retitles two grid columns
 * and hooks each chart page's add-to-statistics request. Results reach the statistics table
 * through fillStatField, which writes into the first record whose given field is empty: the
 * table's mean goes to field 2 and a chart's fit to field 1.
 */
#include "processing/ProcessSpringFM.h"

#include "platform/NumberFormat.h"
#include "processing/CalcFieldsFormula.h"
#include "processing/CalcFieldsVariables.h"
#include "processing/ChartFit.h"
#include "processing/DataGrid.h"
#include "processing/ProcessChartPage.h"
#include "processing/ProcessTable2.h"
#include "processing/RecordTable.h"
#include "processing/RecordTableModel.h"

#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

TfmProcessSpring::TfmProcessSpring(QWidget *owner) : TfmProcessTwoTables(owner)
{
    setObjectName(QStringLiteral("fmProcessSpring"));
    acTableFillInc = addAction2("acTableFillInc", QStringLiteral("Заполнить таблицу..."),
                                QStringLiteral("Заполнить поле таблицы с постоянным инкрементом"),
                                [this] { acTableFillIncExecute(); });
    acTableAddStat1 =
        addAction2("acTableAddStat1", QStringLiteral("&Добавить в статистику"),
                   QStringLiteral("Добавить данные в статистику"), [this] { acTableAddStat1Execute(); });
    // This action is not created here, only connected, so that it exports the picture of the
    // second grid.
    connect(acTableExportPicture1, &QAction::triggered, this, [this] { acTableExportPicture1Execute(); });

    // Adds the action to the toolbar and names the button widget that the toolbar creates for it.
    const auto button = [](QToolBar *bar, QAction *action, const char *name) {
        bar->addAction(action);
        bar->widgetForAction(action)->setObjectName(QString::fromLatin1(name));
    };
    button(tlbTable2, acTableDropRecord1, "tbTableDropRecord1");
    button(tlbTable2, acTableClearTable1, "tbTableClearTable1");
    tlbTable2->addSeparator();
    button(tlbTable2, acTableExportTable1, "tbTableExportTable1");
    button(tlbTable2, acTableExportPicture1, "tbTableExportPicture1");
    tlbTable2->addSeparator();
    button(tlbTable2, acTableAddStat1, "tbTableAddStat1");
    tlbTable2->addSeparator();
    button(tlbTable2, acTableSavePoint, "tbTableSavePoint1");
    button(tlbTable, acTableFillInc, "tbTableFillInc");
}

void TfmProcessSpring::buildTable2()
{
    // N is a read-only running number and _T_J347 is the time over K periods. The fourth column is
    // named by a formula dividing those two fields, so the period is computed and read-only; e.g.
    // 12.340 s over K=10 shows 1.234.
    FieldDef number(QStringLiteral("N"), FieldType::AutoInc);
    number.DisplayLabel = QStringLiteral("Номер");
    number.ReadOnly = true;
    FieldDef time(QStringLiteral("_T_J347"), FieldType::Float);
    time.DisplayLabel = QStringLiteral("dt, с");
    time.DisplayFormat = QStringLiteral("0.000");
    FieldDef count(QStringLiteral("K"), FieldType::Integer);
    FieldDef period(QStringLiteral(":_T_J347/:K"), FieldType::Float);
    period.DisplayLabel = QStringLiteral("Период, с");
    period.DisplayFormat = QStringLiteral("0.000");
    period.ReadOnly = true;
    for (const FieldDef &def : {number, time, count, period})
        jvmdTable1->AddField(def);
}

tNameValueList TfmProcessSpring::table2Footers() const
{
    tNameValueList list;
    // Field3, counted from 0, is the period column; its single footer shows the AVG in the 0.000
    // format.
    for (const char *line : {"FooterRowCount=1", "Field3_FooterCount=1", "Field3_Footer0_Type=AVG",
                             "Field3_Footer0_DisplayFormat=0.000"})
        list.Add(QString::fromLatin1(line));
    return list;
}

void TfmProcessSpring::Setup(const tMyExperiment &work)
{
    // The base Setup comes first, because the grid model and the chart pages used below come from
    // it.
    TfmProcessTwoTables::Setup(work);
    // The grid names two columns otherwise than their fields' labels.
    dbgeTable1->Model()->SetFieldTitle(2, QStringLiteral("n"));
    dbgeTable1->Model()->SetFieldTitle(3, QStringLiteral("Период T, с"));
    // An index for which ChartPage gives null gets no hook.
    for (int i = 0; i < ChartCount(); ++i)
        if (ProcessChartPage *page = ChartPage(i))
            page->Hooks.AddToStatistics = [this] { acChartAddStatExecute(); };
}

void TfmProcessSpring::UpdateActions()
{
    TfmProcess::UpdateActions();
    // Dropping a record and clearing need table 2 open with at least one row. The fill needs table
    // 1 to have an X field, since that is the field acTableFillIncExecute writes.
    const bool rows = jvmdTable1->Active() && !jvmdTable1->IsEmpty();
    acTableDropRecord1->setEnabled(rows);
    acTableClearTable1->setEnabled(rows);
    acTableFillInc->setEnabled(jvmdTable->Active() && jvmdTable->FieldIndex(QStringLiteral("X")) >= 0);
}

void TfmProcessSpring::showEvent(QShowEvent *event)
{
    TfmProcess::showEvent(event);
    // Table 1 is filled through the variant's own action on "X".
    acTableFillIncNew->setVisible(false);
    // The separator next to the hidden action goes too.
    for (QAction *a : tlbTable->actions())
        if (a->objectName() == QLatin1String("tbTableSeparator4"))
            a->setVisible(false);
}

void TfmProcessSpring::acTableFillIncExecute()
{
    double step = 0;
    // When askStep is declined nothing changes; otherwise record r gets (r+1)*step, e.g. step 0.5
    // gives 0.5, 1.0, 1.5.
    if (askStep(step))
        FillWithIncrement(*jvmdTable, jvmdTable->FieldIndex(QStringLiteral("X")), step);
}

void TfmProcessSpring::acTableExportPicture1Execute()
{
    ExportPicture(dbgeTable1);
}

void TfmProcessSpring::acTableAddStat1Execute()
{
    // Table 2 leaves editing first, so the footer values reflect the last edit.
    jvmdTable1->CheckBrowseMode();
    const QString variables = Table2FooterVariables();
    if (variables.isEmpty() || !jvmdStat->Active()) {
        QApplication::beep();
        return;
    }
    fillStatField(2, variables);
}

void TfmProcessSpring::acChartAddStatExecute()
{
    // A tab that is not a chart page gives -1; value(-1) then yields null and the method returns.
    const int chart = int(m_chartPages.indexOf(qobject_cast<ProcessChartPage *>(pcProcess->currentWidget())));
    const ProcessChartPage *page = m_chartPages.value(chart);
    if (!page || page->Coefficients().isEmpty() || !jvmdStat->Active())
        return;
    QString variables;
    {
        const DotDecimalSeparator dot;
        // Only the active chart's slot is filled, so its coefficients sit at the chart's own
        // position; e.g. chart 2 gets a list of three with the first two empty.
        QList<QList<tChartCoefficient>> charts(chart + 1);
        charts[chart] = page->Coefficients();
        // The variable text joins the source, statistics footer, temporary and table footer
        // variables with the chart's.
        variables = JoinVariables(SourceVariables() + StatFooterVariables() + TempVariables() +
                                      TableFooterVariables(),
                                  GetChartVariables(charts));
    }
    fillStatField(1, variables);
}

void TfmProcessSpring::fillStatField(int field, const QString &variables)
{
    // The statistics page comes up and the actions follow also when the fill fails.
    const auto showStat = [this] {
        pcProcess->setCurrentWidget(tsStat);
        UpdateActions();
    };
    try {
        const DotDecimalSeparator dot;
        FillFirstIncompleteRecord(*jvmdStat, field, variables);
    } catch (...) {
        showStat();
        throw;
    }
    showStat();
}
