/*
 * Shows one streamed value, optionally shifted to a zero taken at the start of the run. The zero
 * button is built for every window here but stays visible only for model R041. StartMeasure locks
 * the button and rearms the zero; while the button is checked, AddData replaces each channel-0
 * value by the run's first value minus that value.
 */
#include "sensors/models/DatSensorFM.h"

#include "core/LogFile.h"
#include "platform/plot/XYPlot.h"

#include <QToolButton>

TfmDatSensor::TfmDatSensor(QWidget *parent)
    : TfmModelWindow(*FindModelWindowRow(QStringLiteral("TfmDatSensor")), parent)
{
    createZeroButton();
}

TfmDatSensor::TfmDatSensor(const ModelWindowRow &row, QWidget *parent) : TfmModelWindow(row, parent)
{
    createZeroButton();
}

void TfmDatSensor::createZeroButton()
{
    sbZero = new QToolButton(cbMDI);
    sbZero->setObjectName(QStringLiteral("sbZero"));
    sbZero->setText(QStringLiteral("> 0 <"));
    sbZero->setToolTip(QStringLiteral("Принять первое значение за ноль"));
    sbZero->setCheckable(true);
    AddToControlBar(sbZero);
}

void TfmDatSensor::Init()
{
    LogToProgramLog("TfmDatSensor::Init Start");
    TfmModelWindow::Init();
    if (ModelCode != QLatin1String("R041")) {
        sbZero->setChecked(false);
        sbZero->hide();
    }
    LogToProgramLog("TfmDatSensor::Init Stop");
}

void TfmDatSensor::StartMeasure()
{
    TfmModelWindow::StartMeasure();
    sbZero->setEnabled(false);
    // Rearming at every start makes the zero the first value of this run, not of an earlier one.
    ZeroRearm = 1;
    ZeroValue = 0;
}

void TfmDatSensor::StopMeasure()
{
    sbZero->setEnabled(true);
    TfmModelWindow::StopMeasure();
    sbMarker->setEnabled(true);
}

bool TfmDatSensor::GetCurrentValue(int channel, double &value)
{
    if (channel != 0 || Line0->Count() == 0)
        return false;
    // The last plotted value, so it already carries any zero shift.
    value = Line0->Y(Line0->Count() - 1);
    return true;
}

void TfmDatSensor::AddData(const std::vector<double> &values, quint8 channel)
{
    if (channel != 0)
        return;
    if (!sbZero->isChecked()) {
        TfmModelWindow::AddData(values, channel);
    } else {
        if (ZeroRearm == 1 && !values.empty()) {
            // For example, a first value of 5.0 becomes the zero, and a later 4.2 is plotted as
            // 0.8.
            ZeroValue = values.front();
            ZeroRearm = 0;
        }
        // The first value minus the current one: a fall from the zero reads positive.
        std::vector<double> shifted;
        shifted.reserve(values.size());
        for (double v : values)
            shifted.push_back(ZeroValue - v);
        TfmModelWindow::AddData(shifted, channel);
    }
}
