#pragma once
// One chart page of the processing window: the plot with the work's points and the fitted
// curve (or the hatched area), its tool bar with the curve types and the chart actions,
// the read-off and interval markers, the coefficient list and the errors label. The page
// is made from the chart's template keys and fed the points the recalculation computes;
// the window reaches its variable lists, its statistics table and its dialogs through the
// hooks.
#include "catalogue/NameValueList.h"
#include "processing/ChartFit.h"
#include "processing/ChartPoints.h"

#include <QMap>
#include <QPair>
#include <QPixmap>
#include <QWidget>

#include <functional>

class LineMarker;
class PlotAxis;
class QAction;
class QComboBox;
class QLabel;
class QPainter;
class QToolBar;
class RecordTable;
class XYLine;
class XYPlot;

struct ProcessChartHooks {
    // Source, statistics-footer and intermediate entries: what the fit's formulas see.
    std::function<QString()> BaseVariables;
    // Source, statistics-footer, intermediate and table-footer entries: what the statistics
    // fields see when the chart adds its results.
    std::function<QString()> StatVariables;
    // The statistics table the chart adds to; null (or unset) when the window has none.
    std::function<RecordTable *()> Statistics;
    // Makes the statistics page the active page.
    std::function<void()> ShowStatistics;
    // The enabled state of the page's actions may have changed (the window's UpdateActions).
    std::function<void()> ActionsChanged;
    // Asks for an axis' limits, preset with the current ones; false when cancelled. Unset: a
    // small limits dialog of the page's own.
    std::function<bool(const QString &axis, double &low, double &high)> AskLimits;
    // Asks for the picture file's name; empty when cancelled. Unset: a save dialog.
    std::function<QString()> AskPictureFile;
    // Replaces what the page's add-to-statistics action does; unset: a new statistics row.
    std::function<void()> AddToStatistics;
};

class ProcessChartPage : public QWidget
{
    Q_OBJECT
public:
    // Chart `chart` (0, 1, ...); the page is named "tsChart" for chart 0, "tsChart<i>" else,
    // and its components carry the stem and the chart number (Plot0, Points0, FuncType1 ...).
    ProcessChartPage(int chart, QWidget *parent = nullptr);
    ~ProcessChartPage() override;

    int Chart() const { return m_chart; }
    ProcessChartHooks Hooks;

    // Builds the page from the window's [Process] list: caption, curve types, buttons,
    // markers, axes, point legend and connection, error formulas. `points` is the chart's
    // point source as the window's settings read it (binding or formulas); `statChart` the
    // StatChart key; `workId` the current laboratory work (13 reads off "k=" and "T=").
    void Setup(const tNameValueList &process, const ChartPointSource &points, int statChart, int workId);

    QString Caption() const { return m_caption; }

    // The recalculation's points (after every post and delete of the data set feeding the
    // chart): the read-off markers hide, the points and the curve are replaced (the fit is
    // gone until the user fits again) and the error bars stored; from the table, the
    // interval markers move to the smallest and the largest x.
    void SetPoints(const ChartPointList &points, bool fromTable);

    // The chart's results ("A", "dA", "B", "dB", "Sum" ...): the window's chart variables
    // are "Chart<k>_" + each line.
    const QList<tChartCoefficient> &Coefficients() const { return m_coefficients; }

    // Actions of the page's tool bar; their enabled state follows UpdateActions.
    QAction *acChartCalcCoeff = nullptr;     // "&Подбор функции"
    QAction *acChartCalcSum = nullptr;       // "&Площадь"
    QAction *acChartExportPicture = nullptr; // "Экспорт &изображения"
    QAction *acChartAddStat = nullptr;       // "&Добавить в статистику"
    QAction *acChartInterval = nullptr;      // "&Интервал...", checkable
    QAction *acChartX = nullptr;             // "Ось &X..."
    QAction *acChartY = nullptr;             // "Ось &Y..."
    void UpdateActions();
    // Whether a tool-bar entry ("tbChartCalcSum", "tbChartSeparator1" ...) is shown.
    bool ButtonVisible(const QString &name) const;

    // Components.
    QToolBar *tlbChart = nullptr;
    QComboBox *FuncType = nullptr;
    QLabel *lbDelta = nullptr;
    XYPlot *Plot = nullptr;
    XYLine *Points = nullptr;
    XYLine *Line = nullptr;
    // Null once the template detached them from the plot.
    LineMarker *vMarker = nullptr, *hMarker = nullptr, *bMarker = nullptr, *eMarker = nullptr;
    LineMarker *XAxis = nullptr, *YAxis = nullptr;
    // The chart's template lines (a copy of the [Process] list).
    tNameValueList FuncHolder;

    // The action handlers (also reachable through the actions).
    void acChartCalcCoeffExecute();
    void acChartCalcSumExecute();
    void acChartAddStatExecute();
    void acChartExportPictureExecute();
    void acChartXExecute();
    void acChartYExecute();
    void FuncTypeChange();
    // A click on the plot at widget pixels (x, y): read-off or interval markers.
    void PlotMouseUp(Qt::MouseButton button, int x, int y);

    // The page's picture: the plot as drawn.
    QPixmap Picture();

    // Error bars of the points by series index (X and Y full widths).
    const QMap<int, QPair<double, double>> &ErrorBars() const { return m_errorBars; }
    int LegendPos() const { return m_legendPos; }
    int SumIntervalCount() const { return m_sumIntervalCount; }
    int Sort() const { return m_sort; }

private:
    void BuildToolBar();
    void BuildPlot();
    void SetButtonVisible(const char *name, bool visible);
    void PlotDrawEnd(QPainter *painter);
    tChartInterval Interval() const;
    QString Variables(const std::function<QString()> &hook) const;
    void SetCoefficient(const QString &name, const QString &value);
    bool AskAxisLimits(const QString &axis, PlotAxis *plotAxis);
    void ClearLine();
    void ActionsChanged();

    int m_chart;
    int m_workId = -1;
    int m_statChart = 0;
    int m_legendPos = 0;
    int m_sumIntervalCount = 0;
    int m_sort = 1;
    bool m_errorPoints = false;
    QString m_caption;
    QList<tChartCoefficient> m_coefficients;
    QMap<int, QPair<double, double>> m_errorBars;
    QAction *m_funcTypeAction = nullptr; // shows FuncType on the tool bar
    QAction *m_deltaAction = nullptr;    // shows lbDelta
    QMap<QString, QAction *> m_buttons;  // tool-bar entries by name
};
