// The X axis of a measurement window: keeping new points visible, the zoom history, and
// the notice that a marker moved.
#include "measure/MeasureMDIFM.h"

void TfmMeasureMDI::FitXAxis(XYLine *, double) {}

PlotAxis *TfmMeasureMDI::XAxisOf(XYLine *) const
{
    return nullptr;
}

PlotAxis *TfmMeasureMDI::YAxisOf(XYLine *) const
{
    return nullptr;
}

void TfmMeasureMDI::PushAxisRange(PlotAxis *) {}

void TfmMeasureMDI::PopAxisRange(PlotAxis *) {}

void TfmMeasureMDI::BroadcastMarker(LineMarker *) {}

void TfmMeasureMDI::ApplyValueAxisCaption() {}
