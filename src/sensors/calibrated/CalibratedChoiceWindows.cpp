#include "sensors/calibrated/CalibratedChoiceWindows.h"

// The window classes are rows of CalibratedChoiceModels; this unit carries their meta-objects.
