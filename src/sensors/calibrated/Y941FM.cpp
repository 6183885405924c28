/*
 * Adds a zero button to the pressure window. When the button is down at the start of a run, every
 * value of the run is shifted by the first raw value received.
 */
#include "sensors/calibrated/Y941FM.h"

#include "platform/plot/XYPlot.h"
#include "sensors/common/ValueConversions.h"

#include <QComboBox>
#include <QToolButton>

TfmY941::TfmY941(QWidget *parent) : TfmY547(parent)
{
    sbZero = new QToolButton(cbMDI);
    sbZero->setObjectName(QStringLiteral("sbZero"));
    sbZero->setText(QStringLiteral(" > 0 < "));
    sbZero->setCheckable(true);
    AddToControlBar(sbZero);
    Plot0->LeftAxis()->SetMinMax(50, 200);
}

void TfmY941::StartMeasure()
{
    TfmY547::StartMeasure();
    sbZero->setEnabled(false);
    // Each run starts without a zero, so with the button up the offset stays 0.
    ZeroOffset = 0;
}

void TfmY941::StopMeasure()
{
    TfmY547::StopMeasure();
    sbZero->setEnabled(true);
}

void TfmY941::AddData(const std::vector<double> &values, quint8 channel)
{
    // In raw ADC mode nothing is shifted. Otherwise the first value of a run's first block becomes
    // the zero, but only when the button is down.
    if (cbInterpol->currentIndex() == Adc)
        ZeroOffset = 0;
    else if (Line0->Count() == 0 && !values.empty() && sbZero->isChecked())
        ZeroOffset = values.front();
    std::vector<double> shifted = values;
    ShiftValues(shifted, ZeroOffset);
    TfmY547::AddData(shifted, channel);
}
