#pragma once
// Points (x, y) of one series on a plot, kept in the order they were added, with the axes the
// series is drawn against, an active flag, a Tag and a lock that holds back redrawing while
// the series is refilled. Lines and spectral lines build on it.
#include "platform/plot/AxisRules.h"
#include "platform/plot/PlotAxis.h"

#include <QObject>
#include <QString>

#include <span>
#include <vector>

class XYPlot;

class XYDataSeries : public QObject
{
    Q_OBJECT
public:
    // A series belongs to `plot` (its QObject parent) and is drawn there in creation order;
    // a null plot gives a series that is not drawn (its axes are then null).
    explicit XYDataSeries(XYPlot *plot);
    ~XYDataSeries() override;

    XYPlot *Plot() const { return m_plot; }

    // Which horizontal (Bottom or Top) and vertical (Left or Right) axis the series uses.
    void SetXAxis(PlotAxis::Side side);
    void SetYAxis(PlotAxis::Side side);
    PlotAxis::Side XAxisSide() const { return m_xSide; }
    PlotAxis::Side YAxisSide() const { return m_ySide; }
    PlotAxis *XAxis() const; // null without a plot
    PlotAxis *YAxis() const;

    int Count() const { return int(m_x.size()); }
    double X(int index) const { return m_x.at(size_t(index)); }
    double Y(int index) const { return m_y.at(size_t(index)); }
    const std::vector<double> &XValues() const { return m_x; }
    const std::vector<double> &YValues() const { return m_y; }

    void AddXY(double x, double y);
    // Appends a block of points; `x` and `y` must have the same size (throws
    // std::invalid_argument otherwise, nothing appended).
    void AddBlock(std::span<const double> x, std::span<const double> y);
    // Replaces every point.
    void Assign(std::span<const double> x, std::span<const double> y);
    // Changes or removes one point; an index out of range throws std::out_of_range.
    void SetXY(int index, double x, double y);
    void Delete(int index);
    void Clear();
    // Index of the point nearest to x by |Δx| (the first of equal distances); -1 when empty.
    int NearestByX(double x) const;

    // Least and greatest finite values; false (and untouched outputs) without points.
    bool GetMinMax(double &minX, double &maxX, double &minY, double &maxY) const;
    DataExtent XExtent() const;
    DataExtent YExtent() const;
    // True while every x is at least the one before it (data pump series): drawing may then
    // skip what lies outside the axis and thin out what shares a pixel column.
    bool IsSortedByX() const { return m_sorted; }

    // An inactive series is not drawn and does not count for automatic limits.
    bool Active() const { return m_active; }
    void SetActive(bool on);
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption) { m_caption = caption; }

    // While locked, changes of the data do not ask the plot to redraw; unlocking does.
    bool LockInvalidate() const { return m_lockInvalidate; }
    void SetLockInvalidate(bool on);

Q_SIGNALS:
    void DataChanged();

protected:
    // Asks the plot to redraw (once per event-loop turn) unless locked.
    void Invalidate();

private:
    void AppendExtent(std::span<const double> x, std::span<const double> y);
    void RecomputeExtent();
    void DataWereChanged();

    XYPlot *m_plot;
    PlotAxis::Side m_xSide = PlotAxis::Bottom;
    PlotAxis::Side m_ySide = PlotAxis::Left;
    std::vector<double> m_x;
    std::vector<double> m_y;
    DataExtent m_xExtent;
    DataExtent m_yExtent;
    bool m_sorted = true;
    bool m_active = true;
    int m_tag = 0;
    QString m_caption;
    bool m_lockInvalidate = false;
};
