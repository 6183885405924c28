#pragma once
// The processing window of work 9: a second table of gate times against the distance ("S"),
// which the gate windows fill and the work's charts draw from.
#include "processing/ProcessTwoTablesFM.h"

class TfmProcessExt : public TfmProcessTwoTables
{
    Q_OBJECT
public:
    explicit TfmProcessExt(QWidget *owner = nullptr);

    void Setup(const tMyExperiment &work) override;
    void UpdateActions() override;

    QAction *acTableFillInc1 = nullptr;

    // Fills "S" of table 2 with a constant increment.
    void acTableFillInc1Execute();
    // The picture of the page control, as the window's own picture export.
    void acTableExportPicture1Execute();

protected:
    void buildTable2() override;
    void showEvent(QShowEvent *event) override;
};
