/*
 * Extends the two-table processing window for a work whose second table holds a numbered row, a
 * read-only float column and an editable distance column "S". The constructor puts the second
 * table's actions on tlbTable2 and renames the first table's tab. buildTable2 defines the second
 * table's fields, Setup hides the first table's increment fill, and UpdateActions enables the
 * second table's row actions. showEvent moves the check panel to the statistics page.
 */
#include "processing/ProcessExtFM.h"

#include "processing/DataGrid.h"
#include "processing/ProcessCheckPanel.h"
#include "processing/ProcessTable2.h"
#include "processing/RecordTable.h"

#include <QAction>
#include <QLayout>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

TfmProcessExt::TfmProcessExt(QWidget *owner) : TfmProcessTwoTables(owner)
{
    setObjectName(QStringLiteral("fmProcessExt"));
    acTableFillInc1 = addAction2("acTableFillInc1", QStringLiteral("Заполнить таблицу..."),
                                 QStringLiteral("Заполнить поле таблицы с постоянным инкрементом"),
                                 [this] { acTableFillInc1Execute(); });
    connect(acTableExportPicture1, &QAction::triggered, this, [this] { acTableExportPicture1Execute(); });

    // Each button gets the name the template uses to find it, as addButton does for the first
    // table.
    const auto button = [this](QAction *action, const char *name) {
        tlbTable2->addAction(action);
        tlbTable2->widgetForAction(action)->setObjectName(QString::fromLatin1(name));
    };
    button(acTableFillInc1, "tbTableFillInc1");
    tlbTable2->addSeparator();
    button(acTableDropRecord1, "tbTableDropRecord1");
    button(acTableClearTable1, "tbTableClearTable1");
    tlbTable2->addSeparator();
    button(acTableExportTable1, "tbTableExportTable1");
    button(acTableExportPicture1, "tbTableExportPicture1");
    tlbTable2->addSeparator();
    button(acTableAddStat, "tbTableAddStat1");
    tlbTable2->addSeparator();
    button(acTableSavePoint, "tbTableSavePoint1");

    pcProcess->setTabText(pcProcess->indexOf(tsTable), QStringLiteral("Таблица 1"));
}

void TfmProcessExt::buildTable2()
{
    // The grid shows the fields in table order: the number first.
    FieldDef number(QStringLiteral("N"), FieldType::AutoInc);
    number.DisplayLabel = QStringLiteral("Номер");
    number.ReadOnly = true;
    FieldDef time(QStringLiteral("_T_G347_1"), FieldType::Float);
    time.DisplayLabel = QStringLiteral("to, c");
    time.DisplayFormat = QStringLiteral("0.0000");
    time.ReadOnly = true;
    FieldDef distance(QStringLiteral("S"), FieldType::Float);
    distance.DisplayLabel = QStringLiteral("S, м");
    for (const FieldDef &def : {number, time, distance})
        jvmdTable1->AddField(def);
}

void TfmProcessExt::Setup(const tMyExperiment &work)
{
    TfmProcessTwoTables::Setup(work);
    // Table 1 of this work has no increment column to fill.
    acTableFillIncNew->setVisible(false);
    // tbTableSeparator4 is the separator that createPages put right after the fill button, so
    // hiding both leaves no empty gap on the tool bar.
    for (QAction *a : tlbTable->actions())
        if (a->objectName() == QLatin1String("tbTableSeparator4"))
            a->setVisible(false);
    // When the template gives a caption, the tab text is left alone; only without one is the tab
    // named here.
    if (!work.Table.Value(QStringLiteral("Caption")).isEmpty())
        return;
    pcProcess->setTabText(pcProcess->indexOf(tsTable), QStringLiteral("Таблица 1"));
}

void TfmProcessExt::UpdateActions()
{
    TfmProcess::UpdateActions();
    // Drop, clear and fill need rows, so an inactive or empty table 1 turns all three off.
    const bool rows = jvmdTable1->Active() && !jvmdTable1->IsEmpty();
    acTableDropRecord1->setEnabled(rows);
    acTableClearTable1->setEnabled(rows);
    acTableFillInc1->setEnabled(rows);
}

void TfmProcessExt::acTableFillInc1Execute()
{
    double step = 0;
    if (askStep(step))
        FillWithIncrement(*jvmdTable1, jvmdTable1->FieldIndex(QStringLiteral("S")), step);
}

void TfmProcessExt::acTableExportPicture1Execute()
{
    acTableExportPictureExecute();
}

void TfmProcessExt::showEvent(QShowEvent *event)
{
    TfmProcess::showEvent(event);
    // The check frames of this work go with the statistics.
    if (pnCheck->Shown() && pnCheck->parentWidget() != tsStat) {
        // setParent hides the panel, hence the show() call. The parent test makes the move happen
        // only on the first show that has frames.
        pnCheck->setParent(tsStat);
        tsStat->layout()->addWidget(pnCheck);
        pnCheck->show();
    }
}
