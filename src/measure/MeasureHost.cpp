/*
 * Stores the host pointer that Get returns and Set replaces; it is null until Set.
 */
#include "measure/MeasureHost.h"

namespace {
MeasureHost *g_host = nullptr;
}

MeasureHost *MeasureHost::Get()
{
    return g_host;
}

void MeasureHost::Set(MeasureHost *host)
{
    g_host = host;
}
