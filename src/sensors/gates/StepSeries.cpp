/*
 * Add turns samples into corner points. SyncTo copies only what changed to a plot line. Between
 * calls, m_synced and m_lastMoved remember what the line already holds. Clear resets both, so the
 * next SyncTo of a line that still has points reassigns it whole.
 */
#include "sensors/gates/StepSeries.h"

#include "platform/plot/XYDataSeries.h"

#include <span>

StepSeries::Change StepSeries::Add(double v, double t)
{
    const std::size_t c = m_x.size();
    // For example, samples 0 and 1 at t = 0.001 give the points (0, 0) and (0.001, 1). No change
    // is reported for either, whatever their values.
    if (m_start == Start::FirstTwoAtZeroAndT && c < 2) {
        m_x.push_back(double(c) * t);
        m_y.push_back(v);
        return Change::None;
    }
    if (c == 0) {
        m_x.insert(m_x.end(), {0.0, 0.0});
        m_y.insert(m_y.end(), {v, v});
        return Change::None;
    }
    const double last = m_y.back();
    if (last == v) {
        m_x.back() += t;
        // Only the last handed-over point needs a rewrite on the line; a point added after the
        // hand-over reaches the line whole through AddBlock.
        if (int(c) == m_synced)
            m_lastMoved = true;
        return Change::None;
    }
    const double x = m_x.back();
    // For example, with the last point at (0.005, 0), sample 1 at t = 0.001 adds (0.005, 1) and
    // (0.006, 1) and answers Rise.
    m_x.insert(m_x.end(), {x, x + t});
    m_y.insert(m_y.end(), {v, v});
    return v > last ? Change::Rise : Change::Fall;
}

void StepSeries::Clear()
{
    m_x.clear();
    m_y.clear();
    m_synced = 0;
    m_lastMoved = false;
}

void StepSeries::SyncTo(XYDataSeries &line)
{
    const int count = Count();
    // A line whose count differs from what was handed over, or a series that shrank since, gets
    // all points anew.
    if (line.Count() != m_synced || m_synced > count) {
        line.Assign(m_x, m_y);
    } else {
        if (m_lastMoved && m_synced > 0)
            line.SetXY(m_synced - 1, m_x[std::size_t(m_synced - 1)], m_y[std::size_t(m_synced - 1)]);
        if (count > m_synced)
            line.AddBlock(std::span<const double>(m_x).subspan(std::size_t(m_synced)),
                          std::span<const double>(m_y).subspan(std::size_t(m_synced)));
    }
    m_synced = count;
    m_lastMoved = false;
}
