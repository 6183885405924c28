// The X axis of a measurement window: keeping new points visible, the zoom history, the
// value axis caption, and the notice that a marker moved.
#include "measure/MarkerNotice.h"
#include "measure/MeasureMDIFM.h"
#include "platform/plot/XYPlot.h"

namespace
{

// Only the limits that move are set, so the other keeps its automatic flag.
void moveLimits(PlotAxis *axis, AxisRange before, AxisRange after)
{
    // Two ranges that are equal change nothing; when both ends moved they are set in one SetMinMax
    // call rather than two single-limit calls.
    if (after.Min != before.Min && after.Max != before.Max)
        axis->SetMinMax(after.Min, after.Max);
    else if (after.Max != before.Max)
        axis->SetMax(after.Max);
    else if (after.Min != before.Min)
        axis->SetMin(after.Min);
}

} // namespace

void TfmMeasureMDI::FitXAxis(XYLine *series, double x)
{
    // A null series, or a series without an X axis, leaves everything unchanged.
    PlotAxis *axis = XAxisOf(series);
    if (!axis)
        return;
    const AxisRange before = axis->Range();
    // The fit is given the auto flags of the X limits and the width of the window's configured X
    // range, MaxX - MinX.
    moveLimits(axis, before, FitAxisRange(before, x, AutoXMin, AutoXMax, MaxX - MinX));
}

void TfmMeasureMDI::FitYAxisTo(XYLine *series, double y, bool autoMin, bool autoMax, double span)
{
    PlotAxis *axis = YAxisOf(series);
    if (!axis)
        return;
    // The range is read before the fit so moveLimits can compare it with the result and touch only
    // the ends that changed.
    const AxisRange before = axis->Range();
    const YAxisFit fit = FitYAxisRange(before, y, autoMin, autoMax, span);
    moveLimits(axis, before, fit.Range);
    // Auto flags are only switched on here, never off, and only when the fit asks for it and the
    // axis does not already have the flag.
    if (fit.TurnOnAutoMax && !axis->AutoMax())
        axis->SetAutoMax(true);
    if (fit.TurnOnAutoMin && !axis->AutoMin())
        axis->SetAutoMin(true);
}

PlotAxis *TfmMeasureMDI::XAxisOf(XYLine *series) const
{
    return series ? series->XAxis() : nullptr;
}

PlotAxis *TfmMeasureMDI::YAxisOf(XYLine *series) const
{
    return series ? series->YAxis() : nullptr;
}

void TfmMeasureMDI::PushAxisRange(PlotAxis *axis)
{
    // The history is kept per axis: the current range is stored under this axis, and PopAxisRange
    // restores the most recent one.
    if (axis)
        ZoomHistory.Push(axis, axis->Range());
}

void TfmMeasureMDI::PopAxisRange(PlotAxis *axis)
{
    if (!axis)
        return;
    // When nothing is stored for this axis, its range stays as it is.
    if (const std::optional<AxisRange> range = ZoomHistory.Pop(axis))
        axis->SetMinMax(range->Min, range->Max);
}

void TfmMeasureMDI::BroadcastMarker(LineMarker *marker)
{
    if (!marker)
        return;
    // A yellow pen selects MarkerMoved and any other colour selects MarkerMoved2; Tag tells
    // receivers which window posted it.
    const int message = marker->PenColor() == PlotColors::Yellow ? AppMsg::MarkerMoved : AppMsg::MarkerMoved2;
    PostMarkerMoved(message, Tag, marker);
}

LineMarker *MarkerMovedEvent::MarkerOf(const AppMessageEvent &event)
{
    // Any other event type fails the cast and yields null, as does a marker object that is not a
    // LineMarker.
    const auto *notice = dynamic_cast<const MarkerMovedEvent *>(&event);
    return notice ? qobject_cast<LineMarker *>(notice->Marker()) : nullptr;
}

void TfmMeasureMDI::ApplyValueAxisCaption()
{
    const QList<XYPlot *> plots = findChildren<XYPlot *>();
    // With no XYPlot child or with several, no caption is changed.
    if (plots.size() != 1)
        return;
    QString caption = ValueCaption;
    // For example, ValueCaption "Force" and Units "N" give "Force, N"; empty units leave the
    // caption alone.
    if (!Units.isEmpty())
        caption += QStringLiteral(", ") + Units;
    plots.first()->LeftAxis()->SetCaption(caption);
}
