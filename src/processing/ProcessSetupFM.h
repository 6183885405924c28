#pragma once
// The editor of a work's processing template: source and intermediate data, the data
// table's columns, footers, mode and preset rows, the charts, the statistics table and the
// choice of pages. It writes the sections Process, SourceData, TempData, Table and
// Statistic of a scenario file in the forms the processing window reads.
#include "catalogue/ExperimentWindows.h"
#include "catalogue/NameValueList.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QListWidget;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QWidget;
class XYPlot;

class TfmProcessSetup : public QDialog, public tExperimentProcessSetup
{
    Q_OBJECT
public:
    explicit TfmProcessSetup(QWidget *owner);
    ~TfmProcessSetup() override;

    virtual void Cleanup();
    void LoadFromExperiment(const tMyExperiment &work) override;
    void SetSynchronize(bool enabled, bool checked) override;
    bool Execute() override;
    // Writes key by key into the ini file (other keys stay). Throws IniFileError when a
    // write fails.
    void SaveToFile(const QString &path) override;

    // Chart count: adds a chart page (up to 5) or removes the last one (down to 1).
    void ChartCountUp();
    void ChartCountDown();
    int ChartCount() const { return int(m_charts.size()); }
    const tNameValueList &ChartList(int i) const { return m_charts[std::size_t(i)]; }
    tNameValueList &ChartList(int i) { return m_charts[std::size_t(i)]; }

    // Empties the list but "FieldCount=0" (the footer count goes to 0) and rebuilds.
    void ClearTable(bool stat);
    // Drops column c of the table list (statistics list when stat) and rebuilds.
    void DropColumn(bool stat, int c);
    // Stores a column under index a (a new one when a is the field count) and rebuilds.
    void StoreColumn(bool stat, int a, const tNameValueList &column);
    // The preset rows of the table (mode "Edit"), one list of item texts per row.
    std::vector<QStringList> &PresetRows() { return m_rows; }
    void RebuildTable(bool stat);

    // The column, chart and axis actions (each opens its dialog over this one).
    void AddColumn(bool stat);
    void EditColumn(bool stat);
    void DropColumnChosen(bool stat);
    void ChartAxis(bool x);
    void ChartFunctions();
    void ChartParams();
    XYPlot *ActivePlot() const;
    QAction *Action(const QString &name) const;

    // What the sensor-column dialog offers: the model code of every open measurement
    // window, "Camera" for a camera window; the creator of the dialog fills it.
    QStringList SensorEntries;

    const tNameValueList &TableList() const { return m_table; }
    const tNameValueList &StatList() const { return m_stat; }

    QTabWidget *pcProcess = nullptr;
    QWidget *tsSource = nullptr;
    QWidget *tsTempData = nullptr;
    QWidget *tsTable = nullptr;
    QWidget *tsChart = nullptr;
    QWidget *tsStat = nullptr;
    QListWidget *clbConfig = nullptr;
    QCheckBox *chSynch = nullptr;
    QTableWidget *vleSource = nullptr;
    QTableWidget *vleTemp = nullptr;
    QTableWidget *dbgeTable = nullptr;
    // Footer rows under the grids (kind of each footer, no values).
    QTableWidget *dbgeTableFooter = nullptr;
    QTableWidget *dbgeStatFooter = nullptr;
    QComboBox *cbMode = nullptr;
    QCheckBox *chAutoAdd = nullptr;
    QSpinBox *upFooters = nullptr;
    QSpinBox *udChartCount = nullptr;
    QTabWidget *pcChart = nullptr;
    QTableWidget *dbgeStat = nullptr;
    QSpinBox *udStatFooters = nullptr;
    QCheckBox *chEditable = nullptr;
    QAction *acChart0X = nullptr;
    QAction *acChart0Y = nullptr;
    QAction *acChart0Func = nullptr;
    QAction *acChart0Params = nullptr;

private:
    void createControls();
    QAction *makeAction(const char *name, const char *caption, const char *hint,
                        const std::function<void()> &handler);
    void updateColumnActions();
    QTableWidget *makeFooterGrid(QTableWidget *grid, const QString &name);
    void rebuildFooters(bool stat);
    QWidget *createListPage(const QString &name, QTableWidget *&editor, bool namesEditable);
    void addChartPage(int n, const QString &caption);
    void clbConfigClick(int item);
    void cbModeChange(int index);
    void readPresetRows();
    void listAdd(QTableWidget *editor);
    void listClear(QTableWidget *editor);
    static QStringList editorLines(const QTableWidget *editor);
    static void setEditorLines(QTableWidget *editor, const QStringList &lines);

    tNameValueList m_table;
    tNameValueList m_stat;
    std::vector<tNameValueList> m_charts;
    std::vector<QStringList> m_rows;
    std::vector<QWidget *> m_pages; // page i of pcProcess, in clbConfig order
    bool m_rebuilding = false;
};
