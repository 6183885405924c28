/*
 * Keeps a series' x and y values in two parallel vectors, together with running extents and a flag
 * that says whether x never decreases, and tells its plot when any of them change. Appending
 * (AddXY, AddBlock) updates the extents and the flag point by point in AppendExtent. Edits that
 * can shrink an extent or break the order (Assign, SetXY, Delete, Clear) rescan every point in
 * RecomputeExtent. Each data change then goes through DataWereChanged, which emits DataChanged,
 * lets the plot refresh its automatic limits and asks for a redraw unless redraws are locked.
 */
#include "platform/plot/XYDataSeries.h"

#include "platform/plot/XYPlot.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

// The plot is also the QObject parent, and registration here gives the series its drawable on the
// plot's canvas.
XYDataSeries::XYDataSeries(XYPlot *plot) : QObject(plot), m_plot(plot)
{
    if (m_plot)
        m_plot->AddSeries(this);
}

XYDataSeries::~XYDataSeries()
{
    if (m_plot)
        m_plot->RemoveSeries(this);
}

void XYDataSeries::SetXAxis(PlotAxis::Side side)
{
    // Only Bottom or Top are accepted for x. Any other side is ignored silently, and the previous
    // side stays.
    if (side != PlotAxis::Bottom && side != PlotAxis::Top)
        return;
    // An unchanged side returns before the plot is told, so the drawable is not rebound and the
    // limits are not refreshed again.
    if (side == m_xSide)
        return;
    m_xSide = side;
    if (m_plot)
        m_plot->SeriesAxesChanged(this);
}

void XYDataSeries::SetYAxis(PlotAxis::Side side)
{
    if (side != PlotAxis::Left && side != PlotAxis::Right)
        return;
    if (side == m_ySide)
        return;
    m_ySide = side;
    if (m_plot)
        m_plot->SeriesAxesChanged(this);
}

PlotAxis *XYDataSeries::XAxis() const
{
    return m_plot ? m_plot->Axis(m_xSide) : nullptr;
}

PlotAxis *XYDataSeries::YAxis() const
{
    return m_plot ? m_plot->Axis(m_ySide) : nullptr;
}

// Precondition: y holds at least x.size() values. AddBlock checks that both sizes are equal, and
// AddXY passes one value each. Example: with x values 1 and 3 stored, appending 2 clears m_sorted
// because 2 >= 3 is false. Once cleared, the flag stays false until RecomputeExtent.
void XYDataSeries::AppendExtent(std::span<const double> x, std::span<const double> y)
{
    for (size_t i = 0; i < x.size(); ++i) {
        // NaN compares false, so an x that is not a number ends the sorted order too.
        if (m_sorted && !m_x.empty() && !(x[i] >= m_x.back()))
            m_sorted = false;
        // The comparison above needs an earlier x, so a NaN as the very first x is caught here
        // instead.
        if (m_sorted && m_x.empty() && std::isnan(x[i]))
            m_sorted = false;
        m_x.push_back(x[i]);
        m_y.push_back(y[i]);
        m_xExtent.Include(x[i]);
        m_yExtent.Include(y[i]);
    }
}

void XYDataSeries::RecomputeExtent()
{
    // The extents must start empty because a changed or deleted point may have been the minimum or
    // maximum. Each single-point edit therefore costs a full pass.
    m_xExtent = DataExtent();
    m_yExtent = DataExtent();
    m_sorted = true;
    for (size_t i = 0; i < m_x.size(); ++i) {
        // Same rule as AppendExtent. Example: x = 1, 2, 2, 1.5 clears the flag at index 3, while
        // the equal neighbours 2, 2 keep it set.
        if (m_sorted && (std::isnan(m_x[i]) || (i > 0 && !(m_x[i] >= m_x[i - 1]))))
            m_sorted = false;
        m_xExtent.Include(m_x[i]);
        m_yExtent.Include(m_y[i]);
    }
}

void XYDataSeries::DataWereChanged()
{
    // The plot refreshes its automatic limits before Invalidate queues the redraw, so that redraw
    // already uses the new limits.
    Q_EMIT DataChanged();
    if (m_plot)
        m_plot->SeriesDataChanged(this);
    Invalidate();
}

void XYDataSeries::AddXY(double x, double y)
{
    AppendExtent(std::span<const double>(&x, 1), std::span<const double>(&y, 1));
    DataWereChanged();
}

void XYDataSeries::AddBlock(std::span<const double> x, std::span<const double> y)
{
    if (x.size() != y.size())
        throw std::invalid_argument("XYDataSeries::AddBlock: x and y differ in size");
    // An empty block returns here, so it emits no DataChanged and asks for no redraw.
    if (x.empty())
        return;
    // Grow geometrically: reserving just the block's size would copy the whole series on
    // every block.
    if (m_x.capacity() < m_x.size() + x.size()) {
        // Example: 1000 points at capacity 1000 plus a block of 10 reserves 2000, not 1010.
        const size_t capacity = std::max(m_x.size() + x.size(), m_x.capacity() * 2);
        m_x.reserve(capacity);
        m_y.reserve(capacity);
    }
    AppendExtent(x, y);
    DataWereChanged();
}

void XYDataSeries::Assign(std::span<const double> x, std::span<const double> y)
{
    if (x.size() != y.size())
        throw std::invalid_argument("XYDataSeries::Assign: x and y differ in size");
    // Empty spans empty the series but, unlike Clear on an empty series, still emit DataChanged.
    m_x.assign(x.begin(), x.end());
    m_y.assign(y.begin(), y.end());
    RecomputeExtent();
    DataWereChanged();
}

void XYDataSeries::SetXY(int index, double x, double y)
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("XYDataSeries::SetXY: index out of range");
    m_x[size_t(index)] = x;
    m_y[size_t(index)] = y;
    RecomputeExtent();
    DataWereChanged();
}

void XYDataSeries::Delete(int index)
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("XYDataSeries::Delete: index out of range");
    m_x.erase(m_x.begin() + index);
    m_y.erase(m_y.begin() + index);
    RecomputeExtent();
    DataWereChanged();
}

void XYDataSeries::Clear()
{
    // Clearing an already empty series emits nothing and asks for no redraw.
    if (m_x.empty())
        return;
    m_x.clear();
    m_y.clear();
    RecomputeExtent();
    DataWereChanged();
}

int XYDataSeries::NearestByX(double x) const
{
    int best = -1;
    double bestDistance = 0;
    for (size_t i = 0; i < m_x.size(); ++i) {
        const double distance = std::fabs(m_x[i] - x);
        // The distance is NaN when either x is NaN, so such points are skipped. A NaN query
        // therefore returns -1.
        if (std::isnan(distance))
            continue;
        // The strict < keeps the first of equal distances.
        if (best < 0 || distance < bestDistance) {
            best = int(i);
            bestDistance = distance;
        }
    }
    return best;
}

bool XYDataSeries::GetMinMax(double &minX, double &maxX, double &minY, double &maxY) const
{
    // If either extent is invalid, the result is false and the outputs are left untouched.
    if (!m_xExtent.Valid || !m_yExtent.Valid)
        return false;
    minX = m_xExtent.Min;
    maxX = m_xExtent.Max;
    minY = m_yExtent.Min;
    maxY = m_yExtent.Max;
    return true;
}

DataExtent XYDataSeries::XExtent() const
{
    return m_xExtent;
}

DataExtent XYDataSeries::YExtent() const
{
    return m_yExtent;
}

void XYDataSeries::SetActive(bool on)
{
    // Activity changes no data, so no DataChanged is emitted. The plot still refreshes its
    // automatic limits, since inactive series are left out of them.
    if (on == m_active)
        return;
    m_active = on;
    if (m_plot)
        m_plot->SeriesDataChanged(this);
    Invalidate();
}

void XYDataSeries::SetLockInvalidate(bool on)
{
    if (on == m_lockInvalidate)
        return;
    m_lockInvalidate = on;
    // Unlocking asks for one redraw that covers every change made while locked. Locking does not
    // cancel a redraw already queued.
    if (!on)
        Invalidate();
}

void XYDataSeries::Invalidate()
{
    if (m_plot && !m_lockInvalidate)
        m_plot->ReplotLater();
}
