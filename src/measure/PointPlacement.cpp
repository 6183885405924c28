/*
 * Turns the measurement mode into a placement for each new point and applies it to an XYLine.
 * PlaceByMode consults the mode host and returns a step and an abscissa. ApplyTo carries that out,
 * and PlacePointByMode chains the two using the line's point count. SharedStoredPoint sits between
 * the series of one window and the real host, so that a stored point taken once from the host
 * reaches every series.
 */
#include "measure/PointPlacement.h"

#include "platform/plot/XYLine.h"

#include <algorithm>

bool PointPlacement::ApplyTo(XYLine &line, double y) const
{
    switch (step) {
    case Step::Append:
        line.AddXY(x, y);
        return true;
    case Step::ReplaceLast:
        if (line.Count() == 0) { // nothing to replace: the value is not lost
            line.AddXY(x, y);
            return true;
        }
        line.SetXY(line.Count() - 1, x, y);
        // Replacing moves the last point but adds none, so the caller learns that the line did not
        // grow.
        return false;
    case Step::None:
        break;
    }
    return false;
}

double BlockMiddleTime(int count, int blockSize, double periodSeconds)
{
    // For block 2 of 100 samples taken 0.01 s apart: (200 + 50) · 0.01 = 2.5 s.
    return (count * blockSize + 0.5 * blockSize) * periodSeconds;
}

PointPlacement PlaceByMode(MeasureModeHost *modes, int count, double timeX, quint8 index, int final,
                           CrossModes cross)
{
    using Step = PointPlacement::Step;
    // Without a host the time mode applies. The entry-mode branches below dereference `modes` and
    // are reached only when a host reported that mode.
    const int mode = modes ? modes->MeasureMode() : MeasureMode::Time;
    PointPlacement placement;
    switch (mode) {
    case MeasureMode::Time:
        placement = {Step::Append, timeX};
        break;
    case MeasureMode::OneOfOther:
    case MeasureMode::OneOfOtherByPress:
        if (cross == CrossModes::TimeAbscissa)
            placement = {Step::Append, timeX};
        break;
    case MeasureMode::ByPress:
    case MeasureMode::VariableStep: {
        double x = 0;
        const bool stored = modes->TakeSavePoint(x, index, final);
        // The first point is always appended so that ReplaceLast later has a point to move. After
        // that the last point follows the live value until the user stores one.
        placement = {count == 0 || stored ? Step::Append : Step::ReplaceLast, x};
        break;
    }
    case MeasureMode::TypedAbscissa: {
        double x = 0;
        // Without a stored point the placement stays None and the value is not plotted.
        if (modes->TakeSavePoint(x, index, final))
            placement = {Step::Append, x};
        break;
    }
    default:
        break;
    }
    return placement;
}

bool PlacePointByMode(MeasureModeHost *modes, XYLine &line, double y, double timeX, quint8 index, int final,
                      CrossModes cross)
{
    return PlaceByMode(modes, line.Count(), timeX, index, final, cross).ApplyTo(line, y);
}

// There is always at least one slot, so a count of 0 still gives series 0 a place.
SharedStoredPoint::SharedStoredPoint(int seriesCount) : m_owed(std::size_t(std::max(seriesCount, 1)), false)
{
}

MeasureModeHost *SharedStoredPoint::For(int series, MeasureModeHost *modes)
{
    if (!modes)
        return nullptr;
    m_modes = modes;
    // Out-of-range series numbers are clamped to the table; with three series, series 5 uses slot
    // 2.
    m_series = std::clamp(series, 0, int(m_owed.size()) - 1);
    return this;
}

void SharedStoredPoint::Reset()
{
    std::fill(m_owed.begin(), m_owed.end(), false);
}

int SharedStoredPoint::MeasureMode() const
{
    return m_modes ? m_modes->MeasureMode() : MeasureMode::Time;
}

bool SharedStoredPoint::TakeSavePoint(double &abscissa, quint8 index, int final)
{
    if (!m_modes)
        return false;
    // A point that another series already took from the host is handed out once more, at the same
    // abscissa.
    if (m_owed[std::size_t(m_series)]) {
        m_owed[std::size_t(m_series)] = false;
        abscissa = m_abscissa;
        return true;
    }
    if (!m_modes->TakeSavePoint(abscissa, index, final))
        return false;
    // Every other series is now owed this point; the asking series already has it.
    std::fill(m_owed.begin(), m_owed.end(), true);
    m_owed[std::size_t(m_series)] = false;
    m_abscissa = abscissa;
    return true;
}

bool SharedStoredPoint::ContinueCurve() const
{
    return m_modes && m_modes->ContinueCurve();
}

QWidget *SharedStoredPoint::PresentationWindow() const
{
    return m_modes ? m_modes->PresentationWindow() : nullptr;
}
