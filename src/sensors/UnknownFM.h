#pragma once
// The window of a sensor without a window class of its own, and the base of the pressure
// windows: one value against time, with zoom (Alt held) and pan.
#include "sensors/ModelWindow.h"

class TfmUnknown : public TfmModelWindow
{
    Q_OBJECT
public:
    explicit TfmUnknown(QWidget *parent = nullptr);

protected:
    TfmUnknown(const ModelWindowRow &row, QWidget *parent);
};
