/*
 * Builds a line marker on a new plot whose parent is the given widget.
 */
#include "HubMarkers.h"

#include "platform/plot/LineMarker.h"
#include "platform/plot/XYPlot.h"

QObject *MakeLineMarker(QWidget *parent)
{
    return new LineMarker(new XYPlot(parent));
}
