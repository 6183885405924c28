/*
 * Keeps the current field-map target in a file-level pointer that SetFieldMapWindow replaces and
 * FieldMapWindow returns.
 */
#include "measure/FieldMapLink.h"

namespace
{
FieldMapTarget *g_window = nullptr;
}

FieldMapTarget *FieldMapWindow()
{
    return g_window;
}

void SetFieldMapWindow(FieldMapTarget *window)
{
    g_window = window;
}
