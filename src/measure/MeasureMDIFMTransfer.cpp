// Point transfer from a measurement window to the processing table.
#include "measure/MeasureMDIFM.h"

#include "platform/plot/LineMarker.h"

void TfmMeasureMDI::SendPointToTable(TfmMeasureMDI * /*sender*/, LineMarker *lineMarker, LineMarker * /*staticMarker*/,
                                     XYLine * /*line*/, bool /*showTable*/, LineMarker * /*hLineMarker*/,
                                     LineMarker * /*hStaticMarker*/)
{
    // No processing window yet: the point is remembered for the export and a later table.
    if (lineMarker)
        ChosenPoints.push_back(lineMarker->Tag());
}
