// The tool-bar actions: sampling period, X limits, text export, table and picture.
#include "measure/MeasureMDIFM.h"

void TfmMeasureMDI::acToolsFreqExecute() {}

void TfmMeasureMDI::acChangeXLimitsExecute() {}

void TfmMeasureMDI::acToolsExportExecute() {}

void TfmMeasureMDI::acToolsTableExecute() {}

void TfmMeasureMDI::acToolsImageExecute() {}
