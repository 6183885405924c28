/*
 * Holds the installed camera side in a file-level pointer that Install sets and Current reads.
 */
#include "processing/ProcessCamera.h"

namespace
{
tProcessCameraSide *installed = nullptr;
}

tProcessCameraSide *tProcessCameraSide::Current()
{
    return installed;
}

void tProcessCameraSide::Install(tProcessCameraSide *side)
{
    installed = side;
}
