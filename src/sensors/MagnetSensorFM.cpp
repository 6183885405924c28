/*
 * Builds two extra controls on the control bar: a unit combo and a zero button. It asks the sensor
 * for its unit at initialisation and locks both controls for the length of a run.
 */
#include "sensors/MagnetSensorFM.h"

#include <QComboBox>
#include <QToolButton>

TfmMagnetSensor::TfmMagnetSensor(QWidget *parent) : TfmCalibratedSensor(parent)
{
    cbMeasure = new QComboBox(cbMDI);
    cbMeasure->setObjectName(QStringLiteral("cbMeasure"));
    cbMeasure->addItems({QStringLiteral("мТл"), QStringLiteral("Гаусс")});
    // An index of -1 leaves no unit selected until something sets one.
    cbMeasure->setCurrentIndex(-1);
    AddToControlBar(cbMeasure);
    sbZero = new QToolButton(cbMDI);
    sbZero->setObjectName(QStringLiteral("sbZero"));
    sbZero->setText(QStringLiteral("> 0 <"));
    AddToControlBar(sbZero);
}

void TfmMagnetSensor::Init()
{
    TfmCalibratedSensor::Init();
    // The unit query is skipped while the interpolation combo sits on the Adc index.
    if (cbInterpol->currentIndex() != Adc)
        SendCommand(QStringLiteral("MEASURE=?"), 1);
}

void TfmMagnetSensor::StartMeasure()
{
    TfmCalibratedSensor::StartMeasure();
    cbMeasure->setEnabled(false);
    sbZero->setEnabled(false);
}

void TfmMagnetSensor::StopMeasure()
{
    TfmCalibratedSensor::StopMeasure();
    cbMeasure->setEnabled(true);
    sbZero->setEnabled(true);
}
