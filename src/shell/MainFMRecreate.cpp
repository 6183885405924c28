// A hub window that closed itself to show another sub-sensor is made anew by the factory.
#include "shell/MainFM.h"
#include "shell/WindowFactory.h"

bool TfmMain::RecreateWindow(int index)
{
    return WindowFactory::RecreateWindow(*this, index) != nullptr;
}
