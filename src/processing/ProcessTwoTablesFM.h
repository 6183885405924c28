#pragma once
// The processing window with a second table on its own page, "Таблица 2": the common part
// of the variants of works 9 and 13. Table 2 runs the same record events as the window's
// table (neighbour values, default expressions, formula columns) and has its own tool bar;
// each variant names its fields and its own actions.
#include "processing/ProcessFM.h"
#include "processing/ProcessFooters.h"

class TfmProcessTwoTables : public TfmProcess
{
    Q_OBJECT
public:
    explicit TfmProcessTwoTables(QWidget *owner = nullptr);
    ~TfmProcessTwoTables() override;

    void Setup(const tMyExperiment &work) override;

    QWidget *tsTable2 = nullptr;
    QToolBar *tlbTable2 = nullptr;
    RecordTable *jvmdTable1 = nullptr;
    DataGrid *dbgeTable1 = nullptr;
    QAction *acTableDropRecord1 = nullptr, *acTableClearTable1 = nullptr, *acTableExportTable1 = nullptr,
            *acTableExportPicture1 = nullptr;

    // Deletes table 2's current record, without a question.
    void acTableDropRecord1Execute();
    // Empties table 2 (nothing is refilled) and runs its after-post handler once.
    void acTableClearTable1Execute();
    void acTableExportTable1Execute();

    // After every post and delete of table 2: its footers, and in work 9 the charts, which
    // that work draws from table 2.
    virtual void jvmdTable1AfterPostDelete(RecordTable &table);
    // "Table2_Field<i>_Footer<j>=<value>;" for every footer of grid 2 that shows a value.
    QString Table2FooterVariables() const;

protected:
    // The fields of table 2 (the table is closed and empty of fields).
    virtual void buildTable2() = 0;
    // The footers of table 2, as a template's table list would give them.
    virtual tNameValueList table2Footers() const { return {}; }
    QAction *addAction2(const char *name, const QString &caption, const QString &hint,
                        const std::function<void()> &handler);
    // The step of a fill: the input box again until a number comes; false when cancelled.
    bool askStep(double &step);
    void attachTable2Events();
    // Leaving grid 2 for another control of the window posts the record being entered in it.
    void dbgeTable1Exit(QWidget *from, QWidget *to);

    ProcessFooters m_table2Footers;
    QString m_lastStep;
};
