/*
 * Keeps one process-wide MeasureModeHost pointer, null until Set replaces it and Get returns it.
 */
#include "measure/MeasureModes.h"

namespace
{
MeasureModeHost *g_modeHost = nullptr;
}

MeasureModeHost *MeasureModeHost::Get()
{
    return g_modeHost;
}

void MeasureModeHost::Set(MeasureModeHost *host)
{
    g_modeHost = host;
}
