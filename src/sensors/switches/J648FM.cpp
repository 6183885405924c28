/*
 * Draws the J648 readings on the fixed Y range of its table row, with Alt-modified zoom and
 * panning, and re-applies that range whenever the interpolation changes.
 */
#include "sensors/switches/J648FM.h"

#include "platform/plot/XYPlot.h"
#include "sensors/switches/SwitchWindowTable.h"

#include <QAction>
#include <QComboBox>

TfmJ648::TfmJ648(QWidget *parent) : TfmCalibratedSensor(parent)
{
    Plot0->LeftAxis()->SetCaption(QString::fromUtf8(SwitchWindowOf("TfmJ648").formCaption));
    Plot0->SetZoomEnabled(true);
    Plot0->SetPanEnabled(true);
    Plot0->SetZoomModifiers(Qt::AltModifier);
}

void TfmJ648::Init()
{
    TfmCalibratedSensor::Init();
    // The lower limit is fixed and AutoMinY is set before the table range is applied.
    acFixMinY->setChecked(true);
    AutoMinY = true;
    ApplyRange();
}

bool TfmJ648::cbInterpolChange()
{
    const bool inForce = TfmCalibratedSensor::cbInterpolChange();
    ApplyRange();
    return inForce;
}

void TfmJ648::ApplyRange()
{
    const SwitchWindowRow &row = SwitchWindowOf("TfmJ648");
    // In raw ADC mode, the range from the table is not applied.
    if (cbInterpol->currentIndex() != Adc)
        SetYRange(row.yMin, row.yMax);
}
