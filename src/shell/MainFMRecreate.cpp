// Re-creating a hub window for another sub-sensor belongs to the window factory; until the
// factory is in place nothing is re-created, and the closed window's line is cleared.
#include "shell/MainFM.h"

bool TfmMain::RecreateWindow(int)
{
    return false;
}
