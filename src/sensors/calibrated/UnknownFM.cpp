/*
 * Sets up the generic calibrated-sensor window: a 0..100 value axis with 11 ticks, zoom with Alt
 * held, pan, and a hidden progress bar.
 */
#include "sensors/calibrated/UnknownFM.h"

#include "platform/plot/XYPlot.h"

#include <QProgressBar>

TfmUnknown::TfmUnknown(QWidget *parent) : TfmCalibratedSensor(parent)
{
    Plot0->LeftAxis()->SetCaption(QStringLiteral("Значение"));
    Plot0->LeftAxis()->SetMinMax(0, 100);
    Plot0->LeftAxis()->SetTicks(11);
    Plot0->SetZoomEnabled(true);
    Plot0->SetPanEnabled(true);
    Plot0->SetZoomModifiers(Qt::AltModifier);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->hide();
}
