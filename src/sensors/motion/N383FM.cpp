/*
 * Six-axis window, accelerations on the left by default, with a relative item for each line.
 */
#include "sensors/motion/N383FM.h"

TfmN383::TfmN383(QWidget *parent) : TfmN383(false, parent) {}

TfmN383::TfmN383(bool gyroOnLeft, QWidget *parent)
    : TfmSixAxisWindow(std::span<const MotionLineRow, 6>(SixAxisLines), gyroOnLeft, parent)
{
    for (int line = 0; line < 6; ++line)
        AddRelativeItem(line);
}
