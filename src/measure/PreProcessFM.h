#pragma once
// The base of the presentation windows: a stay-on-top window of the main window with one
// plot that combines the data of several measurement windows. It keeps the zoom history
// (one zoom step back on a double click), paints the legend box, exports the curves as
// text and the window as a picture, and picks the point markers with the mouse. The main
// window tells it when a measurement starts and stops; it never reads a sensor itself.
#include "measure/AxisFit.h"
#include "measure/PresentationLegend.h"

#include <QStringList>
#include <QWidget>

class LineMarker;
class PlotAxis;
class PresentationHost;
class QAction;
class QFileDialog;
class QPainter;
class QStatusBar;
class QToolBar;
class QVBoxLayout;
class XYLine;
class XYPlot;

class TfmPreProcess : public QWidget
{
    Q_OBJECT
public:
    explicit TfmPreProcess(QWidget *owner, PresentationHost *host = nullptr);
    ~TfmPreProcess() override;

    // The main window's presentation window has Tag -2.
    int Tag = 0;
    PresentationHost *Host = nullptr;
    AxisZoomHistory ZoomHistory;

    // --- Components (made by the base; the subclasses add theirs) ------------------------
    XYPlot *Plot0 = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QAction *tbExportTable = nullptr;
    QAction *tbExportPicture = nullptr;
    QStatusBar *stb = nullptr;
    LineMarker *LineMarker0 = nullptr;   // yellow, made by CreatePickMarkers
    LineMarker *StaticMarker0 = nullptr; // lime, made by CreatePickMarkers
    QFileDialog *sdData = nullptr;       // made on first use
    QFileDialog *sdPicture = nullptr;

    // --- Virtual operations -------------------------------------------------------------
    // Base: clears the zoom history.
    virtual void StartMeasure();
    virtual void StopMeasure();

    // --- Other operations ---------------------------------------------------------------
    void PushAxisRange(PlotAxis *axis);
    void PopAxisRange(PlotAxis *axis);
    QString StatusText() const;
    void SetStatusText(const QString &text);

    // --- Shared handlers ----------------------------------------------------------------
    void Plot0AxisZoom(PlotAxis *axis);
    // One zoom step back on the left, bottom, right and top axes.
    void Plot0DblClick();
    void Plot0FieldDraw(QPainter *painter);
    void tbExportPictureClick();
    // Saves ExportLines() to the file the user chooses.
    void tbExportTableClick();
    // The left button moves LineMarker0, the right one StaticMarker0 (and shows both), to
    // the point of the first curve nearest to the mouse by x; MarkerPicked follows.
    void PickMarker(Qt::MouseButton button, int x);
    // A click on the plot that did not zoom or pan; the base picks the markers.
    virtual void Plot0MouseUp(Qt::MouseButton button, int x, int y);

    // The lines of the text export.
    virtual QStringList ExportLines() const;

protected:
    // After a marker pick (also the middle button, which moves no marker).
    virtual void MarkerPicked(Qt::MouseButton button);
    // The curve the markers are picked on; the base: none.
    virtual XYLine *PickLine() const;
    LegendCorner Corner = LegendCorner::TopLeft;

    // Steps the Y-versus-X and two-temperature windows share at start: exports off, the
    // left and bottom axes back to their range before the first saved zoom, zoom and pan
    // off; at stop: zoom and pan on, exports on.
    void BeginMeasureView();
    void EndMeasureView();
    void SetExportsEnabled(bool on);
    void CreatePickMarkers();
    // Area under the tool bar where the plot lies.
    QVBoxLayout *ClientLayout() const { return m_clientLayout; }
    // Runs a handler and shows its error the way the program reports errors.
    void Guarded(const std::function<void()> &operation);
    // Centred over the owner when first shown.
    void showEvent(QShowEvent *event) override;

private:
    QString AskFile(QFileDialog *&dialog, const char *name, const QString &filter, const QString &suffix);

    QVBoxLayout *m_clientLayout = nullptr;
    bool m_placed = false;
};
