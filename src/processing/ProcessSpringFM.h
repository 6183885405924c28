#pragma once
// The processing window of work 13: a second table of oscillation times (a time over n
// periods, the period as a formula column with its mean in a footer). The statistics rows
// join one run's results: the chart's fit fills the second field of the first row lacking
// it, the table's mean period the third.
#include "processing/ProcessTwoTablesFM.h"

class TfmProcessSpring : public TfmProcessTwoTables
{
    Q_OBJECT
public:
    explicit TfmProcessSpring(QWidget *owner = nullptr);

    void Setup(const tMyExperiment &work) override;
    void UpdateActions() override;

    QAction *acTableFillInc = nullptr, *acTableAddStat1 = nullptr;

    // Fills "X" of table 1 with a constant increment.
    void acTableFillIncExecute();
    void acTableExportPicture1Execute();
    // The mean period (table 2's footers) into the third field of the first statistics
    // record lacking it; a beep when no footer has a value.
    void acTableAddStat1Execute();
    // The active chart's fit into the second field of the first statistics record lacking
    // it; nothing when the chart has no results.
    void acChartAddStatExecute();

protected:
    void buildTable2() override;
    tNameValueList table2Footers() const override;
    void showEvent(QShowEvent *event) override;

private:
    // `field` of the first statistics record lacking it, from `variables`; then the
    // statistics page.
    void fillStatField(int field, const QString &variables);
};
