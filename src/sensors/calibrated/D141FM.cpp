/*
 * Captions the calibrated-sensor window's left axis in °C and sets its Y range to 0..100.
 */
#include "sensors/calibrated/D141FM.h"

#include "platform/plot/XYPlot.h"

TfmD141::TfmD141(QWidget *parent) : TfmCalibratedSensor(parent)
{
    Plot0->LeftAxis()->SetCaption(QStringLiteral("t, °C"));
    MinY = 0;
    MaxY = 100;
    Plot0->LeftAxis()->SetMinMax(MinY, MaxY);
}
