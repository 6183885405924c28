#pragma once
// A two-state signal kept as the corners of its step curve: equal samples share one
// horizontal segment whose last point moves forward by a period per sample, and a change of
// state adds two points, one at the time of the change with the new state and one a period
// later. So a series grows by two points per change, whatever the sampling rate.
//
// The series keeps its own points and hands what changed since the last hand-over to a plot
// line in one step (SyncTo), so that a block of samples costs the line one update.
#include <vector>

class XYDataSeries;

class StepSeries
{
public:
    // How the first samples are placed: the four-input gate puts the first two samples at 0
    // and T whatever their values; the other windows put the first sample twice at 0.
    enum class Start { FirstTwoAtZeroAndT, FirstDoubledAtZero };
    enum class Change { None, Rise, Fall };

    explicit StepSeries(Start start) : m_start(start) {}

    // Adds one sample (0 or 1) at period t (seconds); tells whether the state changed.
    Change Add(double v, double t);
    void Clear();

    int Count() const { return int(m_x.size()); }
    double X(int i) const { return m_x[std::size_t(i)]; }
    double Y(int i) const { return m_y[std::size_t(i)]; }
    double LastX() const { return m_x.back(); }
    double LastY() const { return m_y.back(); }

    // Brings `line` up to this series: the moved last point and the new points. A line that
    // does not hold what was handed over before gets every point anew.
    void SyncTo(XYDataSeries &line);

private:
    Start m_start;
    std::vector<double> m_x;
    std::vector<double> m_y;
    int m_synced = 0;         // points the line held after the last hand-over
    bool m_lastMoved = false; // the last handed-over point moved since
};
