#pragma once
// A series drawn as a polyline through its points in the order they were added, with an
// optional mark on every point. A non-finite value breaks the line.
#include "platform/plot/PlotColor.h"
#include "platform/plot/XYDataSeries.h"

class QPainter;
class QRect;

class XYLine : public XYDataSeries
{
    Q_OBJECT
public:
    enum PointShape { Circle, Square };

    explicit XYLine(XYPlot *plot);
    // A new line on `source`'s plot that looks like it: colours, pen, point marks, axes,
    // active state and caption; no points. Owned by that plot.
    static XYLine *CloneLooks(const XYLine &source);

    PlotColor PenColor() const { return m_penColor; }
    void SetPenColor(PlotColor color);
    int PenWidth() const { return m_penWidth; }
    void SetPenWidth(int width);
    Qt::PenStyle PenStyle() const { return m_penStyle; }
    void SetPenStyle(Qt::PenStyle style);
    // Whether the polyline itself is drawn (a series may show its point marks only).
    bool LineVisible() const { return m_lineVisible; }
    void SetLineVisible(bool on);

    // Point marks: shape, size in pixels (7 gives 7x7), outline and fill colours.
    bool PointsVisible() const { return m_pointsVisible; }
    void SetPointsVisible(bool on);
    PointShape PointShapeKind() const { return m_pointShape; }
    void SetPointShape(PointShape shape);
    int PointSize() const { return m_pointSize; }
    void SetPointSize(int size);
    PlotColor PointColor() const { return m_pointColor; }
    void SetPointColor(PlotColor color);
    PlotColor PointFillColor() const { return m_pointFillColor; }
    void SetPointFillColor(PlotColor color);

    // Draws the series' sample (a short line and, with marks, one mark) into `box`, for
    // legends that windows paint themselves.
    void DrawLegendSample(QPainter &painter, const QRect &box) const;

private:
    void LooksChanged();

    PlotColor m_penColor = PlotColors::Red;
    int m_penWidth = 1;
    Qt::PenStyle m_penStyle = Qt::SolidLine;
    bool m_lineVisible = true;
    bool m_pointsVisible = false;
    PointShape m_pointShape = Circle;
    int m_pointSize = 7;
    PlotColor m_pointColor = PlotColors::Red;
    PlotColor m_pointFillColor = PlotColors::Red;
};
