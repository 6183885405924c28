#pragma once
// The built-in set of laboratory works that the data module holds until the experiment
// chooser reloads the catalogue from the catalogue and scenario files.
#include "catalogue/ExperimentCatalogue.h"

// Stores the 27 built-in works (keys 0-22, 24, 25, 26 and 100), each with its sensor
// entries, Measure lines and processing template.
void FillBuiltinCatalogue(tExperimentCatalogue &catalogue);

// Appends the processing template (Process, Table, Statistic, SourceData, TempData) of
// the built-in work with the record's ID; a work without one gets nothing.
void AddBuiltinTemplate(tMyExperiment &work);
