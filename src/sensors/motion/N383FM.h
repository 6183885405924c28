#pragma once
// The six-axis motion sensor N383: accelerations on the left axis, angular velocities on
// the right one.
#include "sensors/motion/SixAxisWindow.h"

class TfmN383 : public TfmSixAxisWindow
{
    Q_OBJECT
public:
    explicit TfmN383(QWidget *parent = nullptr);

protected:
    // gyroOnLeft: the axes of the window showing the angular velocities first.
    TfmN383(bool gyroOnLeft, QWidget *parent);
};
