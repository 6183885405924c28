#pragma once
// The processing window: a separate window kept on top of the others where the points of a
// laboratory work are collected and worked on. Its pages (source data, intermediate data,
// the table with its footers and check frames, the charts, the statistics) are built by
// Setup from the work's processing template; the window holds the widgets and wires them
// to the table logic (data sets, footers, formula columns, recalculation, statistics).
#include "catalogue/ExperimentWindows.h"
#include "catalogue/MyExperiment.h"
#include "processing/ChartPoints.h"
#include "processing/CheckFrames.h"
#include "processing/PresentationTable.h"
#include "processing/ProcessCamera.h"
#include "processing/ProcessFooters.h"
#include "processing/ProcessSettings.h"
#include "processing/ReportPictures.h"
#include "processing/TableRecalc.h"

#include <QList>
#include <QMap>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class DataGrid;
class ProcessChartPage;
class ProcessCheckPanel;
class TfmLinearization;
class QAction;
class QFileDialog;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QTabWidget;
class QToolBar;
class RecordTable;
class ValueListEditor;
struct TableRecalcHooks;
struct tCalcFieldsHooks;

class TfmProcess : public QWidget, public tExperimentProcessWindow, public tReportPictureList
{
    Q_OBJECT
public:
    // The owner is the main window; the window stays a window of its own above it.
    explicit TfmProcess(QWidget *owner = nullptr);
    ~TfmProcess() override;

    // Builds every page from the work's template. Called once, right after construction.
    void Setup(const tMyExperiment &work) override;

    // --- Components ---------------------------------------------------------------------
    QTabWidget *pcProcess = nullptr;
    QWidget *tsSourceData = nullptr, *tsTempData = nullptr, *tsTable = nullptr, *tsChart = nullptr,
            *tsStat = nullptr;
    QToolBar *tlbSource = nullptr, *tlbTable = nullptr, *tlbStat = nullptr;
    ValueListEditor *vleSource = nullptr, *vleTemp = nullptr;
    DataGrid *dbgeTable = nullptr, *dbgeStat = nullptr;
    RecordTable *jvmdTable = nullptr, *jvmdStat = nullptr;
    ProcessCheckPanel *pnCheck = nullptr; // the check frames under the table
    QFileDialog *sdData = nullptr, *sdPicture = nullptr;
    QLabel *imPhoto = nullptr; // hidden: the camera's frames for the photo column

    QAction *acTableFillIncNew = nullptr, *acTableDropRecord = nullptr, *acTableClearTable = nullptr,
            *acTableExportTable = nullptr, *acTableExportPicture = nullptr, *acTableAddStat = nullptr,
            *acTableSavePoint = nullptr, *acTableRunExternal = nullptr;
    QAction *acStatClearTable = nullptr, *acStatDropRecord = nullptr, *acStatExportTable = nullptr,
            *acStatExportPicture = nullptr;

    // --- State read by the other windows ------------------------------------------------
    const tMyExperiment &Work() const { return m_work; }
    const ProcessSettings &Settings() const { return m_settings; }
    TableMode Mode() const { return m_settings.Mode; }
    // Lets the two-temperature window switch the mode while it transfers.
    void SetMode(TableMode mode) { m_settings.Mode = mode; }
    int ChartCount() const { return m_settings.ChartCount; }
    // The page of chart i; null without one.
    ProcessChartPage *ChartPage(int chart) const { return m_chartPages.value(chart); }
    // The linearization dialog of a "_Linearization..." column; null for other columns.
    TfmLinearization *Linearization(const QString &fieldName) const;
    QList<tProcessCheck *> CheckFrames() const;
    // Pages whose tab shows; with none the window takes no points.
    int GetVisiblePageCount() const;
    // Shows the window in its normal state and makes the table page the active one.
    void ShowTablePage();
    // The table and its mode as a presentation window completes them.
    PresentationTable &TableForPresentation() { return *m_presentationTable; }
    // Who completes the table's derived columns (the main window's presentation window when
    // it does so, else null). While there is one, posting a record computes no formula
    // column, and deleting a record asks it to complete the table again.
    void SetTableCompleter(std::function<TableCompleter *()> lookup) { m_completer = std::move(lookup); }
    TableCompleter *Completer() const { return m_completer ? m_completer() : nullptr; }

    // --- Recalculation -----------------------------------------------------------------
    // The after-post and after-delete handlers of the two data sets (footers, first and last
    // values, formula columns when the work asks, check values, charts).
    void jvmdTableAfterPostDelete(RecordTable &table);
    void jvmdStatAfterPostDelete(RecordTable &stat);
    // A source or intermediate value changed (or a check frame's answer turned right): the
    // formula columns of every record again, then the table's recalculation.
    void vleSourceStringsChange();
    // The variable-list pieces of the formulas.
    QString SourceVariables() const;
    QString TempVariables() const;
    QString StatFooterVariables() const;
    QString TableFooterVariables() const;
    // "Chart<i>_" + each line of every chart's results.
    QString ChartVariables() const;

    // --- Operations ---------------------------------------------------------------------
    // Empties the table and refills its preset rows, then recalculates; no question (the
    // caller asked, or the table mode rewrites the table by design).
    void ClearTableData();
    // Runs every action's update handler.
    virtual void UpdateActions();
    // Writes the grid, title line and one line per record, as tab-separated text into a
    // file the user chooses.
    void ExportGridText(DataGrid *grid);
    // Saves what the widget shows as a BMP picture under a name the user chooses.
    void ExportPicture(QWidget *control);

    // --- Camera values, picture cells and page pictures ---------------------------------
    // For each row (with `append` in a new record first; in the Edit mode only selected or
    // focused rows): cell k as a number ("." or ",") into the fields prefix + columns[k] and
    // prefix + columns[k] + "_" + the row's index. Missing fields are passed over; a cell that
    // is no number raises EConvertError and ends the storing there.
    void StoreCameraValues(const QVector<tCameraRow> &rows, const QString &prefix, bool append,
                           const QStringList &columns);
    // Edits the current record, sets the number and posts; nothing when there is no such field.
    void SetFieldValue(const QString &field, double value);
    // Whether the field is a picture column.
    bool IsPictureField(int field) const;
    // Opens the picture of a table cell in the still-picture window; after OK its result lists
    // go into the table. Nothing for an empty cell or a column that holds no pictures.
    void OpenPictureCell(int row, int field);
    // Captures the window's client area as the picture of the active page.
    void StorePagePicture();
    int ReportPictureCount() const override { return int(m_pagePictures.size()); }
    QString ReportPictureCaption(int index) const override;
    QImage ReportPicture(int index) const override;

    // --- Handlers of actions (user actions only) ----------------------------------------
    void acTableDropRecordExecute();
    void acTableClearTableExecute();
    void acTableAddStatExecute();
    void acTableSavePointExecute();
    void acTableFillIncNewExecute();
    void acStatDropRecordExecute();
    void acStatClearTableExecute();
    void acTableExportTableExecute();
    void acTableExportPictureExecute();
    void acStatExportTableExecute();
    void acStatExportPictureExecute();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    // The window variants with a second table build on these.
    void createPages();
    void pageChanged(int index);
    void updateSavePoint();
    void startCameraFeed();
    void createActions();
    QAction *action(const char *name, const QString &caption, const QString &hint,
                    void (TfmProcess::*handler)());
    void setupTablePage();
    void setupStatPage();
    void setupCheckFrames();
    void setupCharts();
    void setupLinearization();
    void dbgeTableTitleClick(int column);
    // The table moved to another record: the check values over that record.
    void jvdsTableDataSetScrolled();
    tCalcFieldsHooks calcFieldsHooks() const;
    void attachTableEvents();
    // The insert and edit events a data table of the window shares: the neighbour values
    // of the temporary variables and the default expressions of a new record.
    void attachRecordEvents(RecordTable &table);
    void attachStatEvents();
    // The statistics record being edited: its formula columns over the record and the
    // window's lists.
    void jvdsStatRecordChanged();
    // The current statistics record computed again: the run alone while it is being
    // edited, else edit, run, post (`always`: post also when nothing changed).
    void statRecordRefresh(bool always);
    bool dbgeStatKeyPress(QKeyEvent *event);
    bool dbgeStatKeyUp(QKeyEvent *event);
    // Focus leaving the table grid for another control of the window posts its record.
    void dbgeTableExit(QWidget *from, QWidget *to);
    // The record being edited in `grid` posted when the focus moves from the grid to another
    // control of this window; a message box or another window taking the focus leaves it as
    // it is, and so does a new record nobody has typed into.
    void postOnGridExit(DataGrid *grid, QWidget *from, QWidget *to);
    void showFooters(DataGrid *grid, const ProcessFooters &footers);
    // `fromTable`: the points go to the charts as the table's (interval markers follow).
    TableRecalcHooks recalcHooks(bool fromTable);
    // What the table's formula columns read besides the rows, for skipping the rows a
    // re-post would not change.
    RepostInputs tableRepostInputs() const;
    bool confirm(const QString &question);
    // Runs an action handler and shows its error.
    void guarded(void (TfmProcess::*handler)());

    tMyExperiment m_work;
    ProcessSettings m_settings;
    std::unique_ptr<PresentationTable> m_presentationTable;
    std::function<TableCompleter *()> m_completer;
    ProcessFooters m_tableFooters, m_statFooters;
    QList<ChartPointCache> m_tableCaches, m_statCaches;
    RepostCache m_tableReposts; // what the last re-posts of jvmdTable saw
    QList<ProcessChartPage *> m_chartPages;
    QMap<QString, TfmLinearization *> m_linearization; // by field name, owned by the window
    // The page pictures for the report: caption and picture, in the order first taken.
    QList<QPair<QString, QImage>> m_pagePictures;
    int m_shownPage = -1;
    bool m_feeding = false; // the camera feeds imPhoto
    bool m_statBusy = false; // a statistics run or neighbour walk is under way
};
