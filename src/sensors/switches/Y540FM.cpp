/*
 * Pressure window whose range box only rescales the plot: nothing is sent to the sensor, and the
 * box starts hidden on 0..500 kPa until Init shows it and applies that range.
 */
#include "sensors/switches/Y540FM.h"

#include "platform/plot/XYPlot.h"

#include <QComboBox>

TfmY540::TfmY540(QWidget *parent) : TfmUnknown(parent), m_range(*this, SwitchControlOf("TfmY540", "cbRange"))
{
    cbRange = m_range.Box();
    Plot0->LeftAxis()->SetCaption(QString::fromUtf8(SwitchWindowOf("TfmY540").formCaption));
    connect(cbRange, &QComboBox::activated, this, [this] { Guarded([this] { cbRangeChange(); }); });
}

void TfmY540::Init()
{
    TfmUnknown::Init();
    cbRange->show();
    cbRangeChange();
}

void TfmY540::StartMeasure()
{
    cbRange->setEnabled(false);
    TfmUnknown::StartMeasure();
}

void TfmY540::StopMeasure()
{
    TfmUnknown::StopMeasure();
    cbRange->setEnabled(true);
}

bool TfmY540::cbInterpolChange()
{
    const bool inForce = TfmUnknown::cbInterpolChange();
    cbRangeChange();
    return inForce;
}

void TfmY540::cbRangeChange()
{
    double min = 0, max = 0;
    // In raw counts (Adc) the entry's range is skipped, so switching interpolation back reapplies
    // it through cbInterpolChange.
    if (cbInterpol->currentIndex() != Adc && m_range.Range(min, max))
        SetYRange(min, max);
}
