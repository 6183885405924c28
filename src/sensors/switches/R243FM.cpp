/*
 * Shows the reference electrode's potential on a toolbar button and lets the user enter it between
 * -0.5 and 0.5 V. While the interpolation is Linear, each incoming batch is shifted by that
 * potential before the base window adds it. The button is disabled before the run starts and
 * enabled after it stops.
 */
#include "sensors/switches/R243FM.h"

#include "core/Functions.h"
#include "sensors/common/BoundedEntry.h"
#include "sensors/common/ValueConversions.h"

#include <QComboBox>
#include <QToolButton>

TfmR243::TfmR243(QWidget *parent) : TfmCalibratedSensor(parent)
{
    sbSHE = new QToolButton(cbMDI);
    sbSHE->setObjectName(QStringLiteral("sbSHE"));
    AddToControlBar(sbSHE);
    ShowPotential();
    connect(sbSHE, &QToolButton::clicked, this, [this] { Guarded([this] { sbSHEClick(); }); });
}

void TfmR243::ShowPotential()
{
    sbSHE->setText(QStringLiteral("ф, B = ") + QString::number(ReferencePotential, 'f', 3));
}

void TfmR243::StartMeasure()
{
    sbSHE->setEnabled(false);
    TfmCalibratedSensor::StartMeasure();
}

void TfmR243::StopMeasure()
{
    TfmCalibratedSensor::StopMeasure();
    sbSHE->setEnabled(true);
}

void TfmR243::AddData(const std::vector<double> &values, quint8 channel)
{
    std::vector<double> shifted = values;
    // Only Linear mode shifts; other modes pass the values as they come. The shift works on a
    // copy, so the caller's batch is unchanged.
    if (cbInterpol->currentIndex() == Linear)
        ShiftValues(shifted, -ReferencePotential);
    TfmCalibratedSensor::AddData(shifted, channel);
}

void TfmR243::sbSHEClick()
{
    BoundedEntry entry;
    entry.kind = BoundedEntry::Kind::Real;
    // The bounds carry the relative tolerance with which the potential is compared.
    entry.min = -0.5 * (1 + 1e-6);
    entry.max = 0.5 * (1 + 1e-6);
    entry.prompt = QStringLiteral("Введите потенциал, B:");
    entry.rangeMessage = QStringLiteral("Потенциал должен лежать в пределах от -0,5 до 0,5 В.");
    QString text = QString::number(ReferencePotential, 'f', 3);
    double value = 0;
    if (!AskBoundedEntry(this, entry, text, value))
        return;
    ReferencePotential = value;
    ShowPotential();
}
