#pragma once
// The distribution of the pulse counter's counts: a table of each count with how often it
// occurred and its share, and a histogram of the shares with a marker at the mean. Two
// histograms share the plot (the second on the top axis) and are filled in turn, so one
// run or multiplier can be compared with the next. The table is saved as a spreadsheet,
// the plot as a picture.
#include "sensors/gates/CountDistribution.h"

#include <QDialog>

class LineMarker;
class QAction;
class QFileDialog;
class QPainter;
class QTabWidget;
class QTableWidget;
class QToolBar;
class SpectrLines;
class XYPlot;

class TfmG187Process : public QDialog
{
    Q_OBJECT
public:
    explicit TfmG187Process(QWidget *owner);

    QTabWidget *pcProcess = nullptr;
    QWidget *tsTable = nullptr;
    QWidget *tsChart = nullptr;
    QTableWidget *dbgeTable = nullptr;
    QToolBar *tlbTable = nullptr;
    QAction *acTableExportPicture = nullptr;
    QAction *acTableExportTable = nullptr;
    XYPlot *Plot0 = nullptr;
    SpectrLines *hist0 = nullptr; // bottom axis, red
    SpectrLines *hist1 = nullptr; // top axis, blue
    LineMarker *lm0 = nullptr;
    LineMarker *lm1 = nullptr;
    QFileDialog *sdData = nullptr;
    QFileDialog *sdPicture = nullptr;

    // The histogram filled by the next ShowDistribution.
    SpectrLines *NextSeries() const { return m_next; }
    // Fills the table and the next histogram from the pulse counter's export lines.
    void ShowDistribution(const QStringList &lines);
    // What the table shows.
    const CountDistribution &Distribution() const { return m_distribution; }

    void acTableExportTableExecute();
    void acTableExportPictureExecute();
    // The table as a spreadsheet, the plot as a BMP picture; both throw on a write error.
    void ExportTable(const QString &fileName) const;
    void ExportPicture(const QString &fileName);
    // Each bar one count unit wide, at least one pixel.
    void tsChartResize();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillTable();
    void scaleAxes();
    void drawLegend(QPainter &painter);

    SpectrLines *m_next = nullptr;
    CountDistribution m_distribution;
};
