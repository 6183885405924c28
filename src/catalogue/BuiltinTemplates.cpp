/*
 * Hands a work to the first template group that claims its ID.
 */
#include "catalogue/BuiltinCatalogue.h"
#include "catalogue/BuiltinTemplateSets.h"

void AddBuiltinTemplate(tMyExperiment &work)
{
    if (!AddMechanicsTemplate(work) && !AddThermalTemplate(work) && !AddElectricTemplate(work))
        AddOpticsTemplate(work);
}
