#pragma once
// A marker line across the plot field: vertical (at an x of its horizontal axis) or
// horizontal (at a y of its vertical axis), with its own pen, visibility and Tag. When
// draggable, the user moves it with the left mouse button; Moved() follows the drag.
#include "platform/plot/PlotAxis.h"
#include "platform/plot/PlotColor.h"

#include <QObject>

class XYPlot;

class LineMarker : public QObject
{
    Q_OBJECT
public:
    enum Orientation { Vertical, Horizontal };

    explicit LineMarker(XYPlot *plot, Orientation orientation = Vertical);
    ~LineMarker() override;

    XYPlot *Plot() const { return m_plot; }
    Orientation GetOrientation() const { return m_orientation; }
    // Also moves the marker to the default axis of the new orientation (Bottom or Left).
    void SetOrientation(Orientation orientation);
    // The axis the position is measured on: Bottom or Top for a vertical marker, Left or
    // Right for a horizontal one; a side that does not fit the orientation is ignored.
    PlotAxis::Side AxisSide() const { return m_axisSide; }
    void SetAxis(PlotAxis::Side side);
    PlotAxis *Axis() const;

    double Position() const { return m_position; }
    void SetPosition(double position);
    bool Visible() const { return m_visible; }
    void SetVisible(bool on);

    PlotColor PenColor() const { return m_penColor; }
    void SetPenColor(PlotColor color);
    int PenWidth() const { return m_penWidth; }
    void SetPenWidth(int width);
    Qt::PenStyle PenStyle() const { return m_penStyle; }
    void SetPenStyle(Qt::PenStyle style);
    // Drawn over the series (true) or under them.
    bool DrawnAfterSeries() const { return m_drawnAfterSeries; }
    void SetDrawnAfterSeries(bool on);

    bool Draggable() const { return m_draggable; }
    void SetDraggable(bool on) { m_draggable = on; }

    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

Q_SIGNALS:
    // The user let go of the marker after dragging it to a new position.
    void Moved();

private:
    friend class XYPlot;
    void Invalidate();
    void EmitMoved() { Q_EMIT Moved(); }

    XYPlot *m_plot;
    Orientation m_orientation;
    PlotAxis::Side m_axisSide;
    double m_position = 0;
    bool m_visible = true;
    PlotColor m_penColor = PlotColors::Black;
    int m_penWidth = 1;
    Qt::PenStyle m_penStyle = Qt::SolidLine;
    bool m_drawnAfterSeries = true;
    bool m_draggable = false;
    int m_tag = 0;
};
