#pragma once
// What the motion-sensor windows share: one plot with lines made from a line table, the
// vertical markers with their readouts and their synchronisation with other windows, the
// relative-readings menu on the coordinate-choice button, the legend box, the zoom
// history, the store-point button and the export of the shown lines. The window families
// (three-axis, six-axis) add their commands, ranges and sample processing.
#include "measure/DatMeasureMDIFM.h"
#include "platform/plot/PlotAxis.h"
#include "sensors/motion/MotionTables.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class LineMarker;
class QAction;
class QLabel;
class QMenu;
class QPainter;
class QPushButton;
class QToolButton;
class XYLine;
class XYPlot;

class TfmMotionWindow : public TfmDatMeasureMDI
{
    Q_OBJECT
public:
    explicit TfmMotionWindow(QWidget *parent = nullptr);

    XYPlot *Plot0 = nullptr;
    std::vector<XYLine *> Lines;             // in line order
    std::vector<const MotionLineRow *> Rows; // the table row of each line
    std::vector<QAction *> RelativeItems;    // per line; null when the line has none
    LineMarker *LineMarker0 = nullptr;       // yellow; Tag = index of its point
    LineMarker *StaticMarker0 = nullptr;     // lime reference
    QLabel *lbData = nullptr;
    QPushButton *bb0 = nullptr; // stores the marked point; shown while idle
    QAction *acChooseCoords = nullptr;
    QToolButton *tbToolsChooseCoords = nullptr;
    QMenu *pmZero = nullptr; // relative readings

    bool Measuring() const { return m_measuring; }
    bool Shown(int line) const;
    bool Relative(int line) const;

    void SyncStaticMarker(LineMarker *marker) override;
    void SyncLineMarker(LineMarker *marker) override;
    void GetDataAsText(QStringList &lines) override;
    void SetXRange(double min, double max) override;
    // The sensor's caption and units are kept; the value axes keep their own captions.
    void OnGetCaption(const QString &command, const QString &reply, bool &handled) override;
    void OnGetUnits(const QString &command, const QString &reply, bool &handled) override;

    // A click at plot pixel (x, y).
    virtual void Plot0MouseUp(Qt::MouseButton button, int x, int y);
    void Plot0DblClick();
    void Plot0AxisZoom(PlotAxis *axis);
    void bb0Click();
    void lbDataDblClick();
    void FormResize();
    virtual void acChooseCoordsExecute();
    // The legend box of the shown lines with points.
    void DrawLegend(QPainter &painter);
    // Whether the legend box is drawn after each drawing of the plot.
    void SetLegendBound(bool on) { m_legendBound = on; }

    // The coordinate-choice dialog, before it is shown (tests answer it).
    static void SetChooseCoordsHook(std::function<void(QDialog &)> hook);

protected:
    XYLine *AddLine(const MotionLineRow &row, PlotAxis::Side side);
    // Adds the relative-readings item of the line (checkable, unchecked) to pmZero.
    void AddRelativeItem(int line);
    QString BottomCaption() const;
    QString Format(const QString &pattern, double value) const;
    // The point of Line0 nearest in time (the first of equal distances).
    int NearestIndex(double time) const;
    // For each shown line with a point at index: its readout label, value and "\r\n".
    QString ReadoutLines(int index) const;
    void ShowLabel(const QString &text);
    // The lines the coordinate-choice dialog lists, in its order.
    virtual std::vector<int> ChoosableLines() const;
    // The amplitude markers stored with a line's point; none by default.
    virtual void AmplitudeMarkers(int line, LineMarker *&hLine, LineMarker *&hStatic);
    // A right click on a point of Line0 in vertical-marker mode.
    virtual void RightClickOnPoint(int index);
    // The vertical-marker readout of a click at time t; only after a measurement.
    void VerticalClick(Qt::MouseButton button, double time);
    // Common steps of the start and the stop: actions, lines, markers, zooming, bb0.
    void BeginMeasure();
    void EndMeasure();
    void SetActionsEnabled(bool on);
    // Lines 0 .. CoreLines() - 1 take part in readouts, stored points, the export and the
    // coordinate choice; lines added after them by a derived window have their own rules.
    size_t CoreLines() const { return std::min(Lines.size(), m_coreLines); }
    void SetCoreLines(size_t count) { m_coreLines = count; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void StorePoints();

    bool m_measuring = false;
    bool m_legendBound = true;
    size_t m_coreLines = SIZE_MAX;
};
