/*
 * Voltage window in which the mode box picks instantaneous or effective values. "0" and "1" set
 * the mode and "6" asks for it. Init skips the calibrated base's Init, calls TfmDatMeasureMDI's,
 * and then asks the converter reference, the drop and the current mode. A confirmed mode change
 * and the mode reply both trigger the four limit and frequency queries. FitXAxis lets the time
 * axis grow but never shrink.
 */
#include "sensors/calibrated/R647FM.h"

#include "catalogue/MySensor.h"
#include "platform/TextCodec.h"
#include "platform/plot/XYPlot.h"

#include <QComboBox>
#include <QToolBar>
#include <cmath>

TfmR647::TfmR647(QWidget *parent) : TfmCalibratedChoiceSensor(*FindCalibratedChoiceModel("TfmR647"), parent)
{
    tlbCalibrate->hide();
    cbInterpol->hide();
    cbMode = new QComboBox(cbMDI);
    cbMode->setObjectName(QStringLiteral("cbMode"));
    cbMode->addItems({QStringLiteral("Мгновенные значения"), QStringLiteral("Действующее значение")});
    cbMode->setCurrentIndex(0);
    AddToControlBar(cbMode);
    Choices.push_back(cbMode);
    connect(cbMode, &QComboBox::activated, this, [this] { Guarded([this] { cbModeChange(); }); });
    // Both mode-setting commands share OnSetMode.
    for (const char *command : {"0", "1"})
        ExactReplies.Add(QString::fromLatin1(command),
                         [this](const QString &c, const QString &r, bool &h) { OnSetMode(c, r, h); });
    ExactReplies.Add(QStringLiteral("6"),
                     [this](const QString &c, const QString &r, bool &h) { OnGetMode(c, r, h); });
}

void TfmR647::Init()
{
    // The decimal stream's Init: the sensor converts, its tables are not asked.
    TfmDatMeasureMDI::Init();
    SendCommand(QStringLiteral("ADC_REF"), 39);
    SendCommand(QStringLiteral("ADC_DROP"), 39);
    SendCommand(QStringLiteral("6"), 1);
}

void TfmR647::StartMeasure()
{
    TfmCalibratedChoiceSensor::StartMeasure();
}

void TfmR647::StopMeasure()
{
    TfmCalibratedChoiceSensor::StopMeasure();
}

void TfmR647::InitExperiment(const tMySensor &sensor)
{
    // "Mode" of this sensor's work is the value kind, not the interpolation.
    cbMode->setCurrentIndex(sensor.Params.IntValue(QStringLiteral("Mode"), 0));
    // cbModeChange sends the stored mode before the base's InitExperiment. It sends only 0 or 1,
    // so any other stored index sends nothing.
    cbModeChange();
    TfmDatMeasureMDI::InitExperiment(sensor);
}

void TfmR647::FitXAxis(XYLine *series, double x)
{
    // The time axis only ever grows: a point beyond the maximum raises it by quarters of the
    // stored range until the point is in view; the minimum stays where it is.
    PlotAxis *axis = XAxisOf(series);
    // Returns when there is no axis or when x is not beyond the maximum, and a NaN x counts as not
    // beyond.
    if (!axis || !(x > axis->Max()))
        return;
    // Example: MinX 0 and MaxX 100 give a step of 25. With the axis maximum at 100 and x at 160,
    // ceil(60 / 25) = 3, so the maximum becomes 175. A zero step or an infinite x sets the maximum
    // to x itself, and a maximum that is not finite is never applied.
    const double step = 0.25 * (MaxX - MinX);
    double max = axis->Max();
    if (step > 0 && std::isfinite(x))
        max += step * std::ceil((x - max) / step);
    else
        max = x;
    if (std::isfinite(max))
        axis->SetMax(max);
}

void TfmR647::QueryLimitsAndFreq()
{
    for (const char *query : {"MIN_VALUE=?", "MAX_VALUE=?", "MIN_FREQ=?", "MAX_FREQ=?"})
        SendCommand(QString::fromLatin1(query), 39);
}

void TfmR647::OnSetMode(const QString &, const QString &reply, bool &handled)
{
    // Any other reply leaves handled false.
    if (!reply.startsWith(QLatin1String("CONNECT: Ok.")))
        return;
    QueryLimitsAndFreq();
    handled = true;
}

void TfmR647::OnGetMode(const QString &, const QString &reply, bool &handled)
{
    // The reply is converted to CP1251 and compared as a single byte. One value selects index 1,
    // another selects index 0, and anything else leaves the box unchanged. The limits are queried
    // in every case.
    const QByteArray bytes = ToCp1251(reply);
    if (bytes.size() == 1 && quint8(bytes[0]) == 0xEC)
        cbMode->setCurrentIndex(1);
    else if (bytes.size() == 1 && quint8(bytes[0]) == 0xAC)
        cbMode->setCurrentIndex(0);
    QueryLimitsAndFreq();
    handled = true;
}

void TfmR647::cbModeChange()
{
    const int item = cbMode->currentIndex();
    // Nothing is sent when no item is selected (-1).
    if (item == 0 || item == 1)
        SendCommand(QString::number(item), 0);
}
