#pragma once
// The processing templates of the built-in works, grouped by the field of physics.
// Each function appends the template of the work with the record's ID and returns true,
// or returns false when the work is not one of its group.
#include "catalogue/MyExperiment.h"

bool AddMechanicsTemplate(tMyExperiment &work); // works 0, 1, 3, 4, 9, 10, 13, 100
bool AddThermalTemplate(tMyExperiment &work);   // works 6, 7, 8, 11, 12, 22, 24, 25
bool AddElectricTemplate(tMyExperiment &work);  // works 5, 14, 15, 16, 17
bool AddOpticsTemplate(tMyExperiment &work);    // works 18, 19, 20, 21
