#pragma once
// The two-input gate sensor G341: the four-input window with inputs 2 and 3 hidden. Hidden
// chart buttons ignore clicks and the input mask of this model is always 3, so only inputs
// 0 and 1 are ever plotted; the export keeps its four columns.
#include "sensors/gates/G348FM.h"

class TfmG341 : public TfmG348
{
    Q_OBJECT
public:
    explicit TfmG341(QWidget *parent = nullptr);
};
