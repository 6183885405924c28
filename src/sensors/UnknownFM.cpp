/*
 * Builds the unknown-sensor window from its model-window row and enables zoom and pan, zoom
 * needing Alt.
 */
#include "sensors/UnknownFM.h"

#include "platform/plot/XYPlot.h"

// The row "TfmUnknown" is dereferenced, so the row must exist.
TfmUnknown::TfmUnknown(QWidget *parent)
    : TfmUnknown(*FindModelWindowRow(QStringLiteral("TfmUnknown")), parent)
{
}

TfmUnknown::TfmUnknown(const ModelWindowRow &row, QWidget *parent) : TfmModelWindow(row, parent)
{
    Plot0->SetZoomEnabled(true);
    Plot0->SetPanEnabled(true);
    Plot0->SetZoomModifiers(Qt::AltModifier);
}
