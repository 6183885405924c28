#pragma once
// A plot widget with four axes, series (lines, spectral lines) and marker lines, drawn with
// QCustomPlot. Data may arrive in many blocks per event-loop turn: changes only ask for a
// redraw (ReplotLater), and the plot redraws at most once per turn.
//
// Mouse: with the zoom modifiers held (ZoomModifiers, Shift unless set) a left-button drag
// draws a rubber band and zooms the enabled directions to it; without them a left-button drag
// on a draggable marker moves the marker, elsewhere it pans the enabled directions. Before an
// axis changes by zoom or pan, ZoomAboutToHappen(axis) lets the window save its range. A
// press and release without a drag is reported by MouseUp for the window's own handling.
#include "platform/plot/BarSeries.h"
#include "platform/plot/LineMarker.h"
#include "platform/plot/PlotAxis.h"
#include "platform/plot/XYDataSeries.h"
#include "platform/plot/XYLine.h"

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class PlotCanvas;
class QPainter;

class XYPlot : public QWidget
{
    Q_OBJECT
public:
    explicit XYPlot(QWidget *parent = nullptr);
    ~XYPlot() override;

    PlotAxis *BottomAxis() const { return m_axes[PlotAxis::Bottom]; }
    PlotAxis *TopAxis() const { return m_axes[PlotAxis::Top]; }
    PlotAxis *LeftAxis() const { return m_axes[PlotAxis::Left]; }
    PlotAxis *RightAxis() const { return m_axes[PlotAxis::Right]; }
    PlotAxis *Axis(PlotAxis::Side side) const { return m_axes[side]; }

    // Series and markers in creation order.
    QList<XYDataSeries *> Series() const { return m_series; }
    QList<XYLine *> Lines() const;
    QList<SpectrLines *> Spectra() const;
    QList<LineMarker *> Markers() const { return m_markers; }

    // Directions the user may zoom and pan (both by default); SetZoomEnabled/SetPanEnabled
    // switch both directions at once.
    Qt::Orientations ZoomDirections() const { return m_zoomDirections; }
    void SetZoomDirections(Qt::Orientations directions) { m_zoomDirections = directions; }
    void SetZoomEnabled(bool on)
    {
        m_zoomDirections = on ? Qt::Horizontal | Qt::Vertical : Qt::Orientations();
    }
    Qt::Orientations PanDirections() const { return m_panDirections; }
    void SetPanDirections(Qt::Orientations directions) { m_panDirections = directions; }
    void SetPanEnabled(bool on) { m_panDirections = on ? Qt::Horizontal | Qt::Vertical : Qt::Orientations(); }
    Qt::KeyboardModifiers ZoomModifiers() const { return m_zoomModifiers; }
    void SetZoomModifiers(Qt::KeyboardModifiers modifiers) { m_zoomModifiers = modifiers; }

    // Colour of the field inside the axes and of the margin around it.
    QColor FieldColor() const { return m_fieldColor; }
    void SetFieldColor(const QColor &color);
    QColor MarginColor() const { return m_marginColor; }
    void SetMarginColor(const QColor &color);

    // The field inside the axes, in widget pixels (as of the last layout).
    QRect FieldRect() const;

    // Asks for a redraw in the next event-loop turn; any number of calls before then give one.
    void ReplotLater();
    // Redraws now (and drops a pending request).
    void ReplotNow();
    bool ReplotPending() const { return m_replotPending; }
    // Number of redraws done so far.
    int ReplotCount() const { return m_replotCount; }

    // The plot as a picture (pending changes drawn first); a null size gives the widget's,
    // an empty one a null picture.
    QPixmap Grab();
    QImage ToImage(const QSize &size = QSize());
    // Puts the picture on the clipboard.
    void CopyToClipboard();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

Q_SIGNALS:
    // `axis` is about to change by a zoom or pan of the user.
    void ZoomAboutToHappen(PlotAxis *axis);
    void DoubleClicked();
    // Mouse in widget pixels; MouseUp only for a click that did not zoom, pan or drag.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void MouseMove(Qt::KeyboardModifiers modifiers, int x, int y);
    // The plot has been drawn; windows paint their own legends on `painter`.
    void DrawEnd(QPainter *painter);

private:
    friend class XYDataSeries;
    friend class LineMarker;
    friend class PlotCanvas;
    struct Internals;

    void AddSeries(XYDataSeries *series);
    void RemoveSeries(XYDataSeries *series);
    void SeriesAxesChanged(XYDataSeries *series);
    void SeriesDataChanged(XYDataSeries *series);
    void AddMarker(LineMarker *marker);
    void RemoveMarker(LineMarker *marker);
    void RefreshAutoLimits();
    void FitCanvas();
    void ApplyFont();
    void SyncCanvas();
    void UpdatePixelSpans();
    // Draws a pending request before the canvas is painted, so that a picture taken of any
    // window holding the plot shows its data as they are now, not as of the last redraw.
    void ReplotIfPending();

    // Mouse handling of the canvas.
    void CanvasPress(QMouseEvent *event);
    void CanvasMove(QMouseEvent *event);
    void CanvasRelease(QMouseEvent *event);
    void CanvasDoubleClick(QMouseEvent *event);
    LineMarker *DraggableMarkerAt(const QPoint &pos) const;
    void ZoomTo(const QRect &band);
    void PanBy(const QPoint &delta);

    std::array<PlotAxis *, 4> m_axes{};
    QList<XYDataSeries *> m_series;
    QList<LineMarker *> m_markers;
    std::unique_ptr<Internals> m_internals;
    Qt::Orientations m_zoomDirections = Qt::Horizontal | Qt::Vertical;
    Qt::Orientations m_panDirections = Qt::Horizontal | Qt::Vertical;
    Qt::KeyboardModifiers m_zoomModifiers = Qt::ShiftModifier;
    QColor m_fieldColor = Qt::white;
    QColor m_marginColor = Qt::white;
    bool m_replotPending = false;
    int m_replotCount = 0;
};
