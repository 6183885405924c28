/*
 * Shared window of the calibrated optical-density sensors. The constructor sets the period limits,
 * a 0 .. 60 by 0 .. 100 plot and a set-up button. It also registers the READY=? reply handler that
 * IsReady relies on. StartMeasure and StopMeasure lock and unlock the set-up button around each
 * run.
 */
#include "sensors/optical/N62XFM.h"

#include "platform/AppMessage.h"
#include "platform/plot/XYPlot.h"
#include "sensors/optical/ReadyQuery.h"

#include <QLineEdit>
#include <QPushButton>

TfmN62X::TfmN62X(QWidget *parent) : TfmCalibratedSensor(parent)
{
    Period = 100000;
    MinPeriod = 100000;
    MaxPeriod = 500000;
    MinX = 0;
    MaxX = 60;
    MinY = 0;
    MaxY = 100;
    Plot0->LeftAxis()->SetCaption(QStringLiteral("D"));
    Plot0->LeftAxis()->SetMinMax(MinY, MaxY);
    Plot0->BottomAxis()->SetMinMax(MinX, MaxX);
    Plot0->BottomAxis()->SetTicks(13);
    edAVG->setText(QStringLiteral("10"));
    bbSetup = new QPushButton(QStringLiteral("&Настройка"), cbMDI);
    bbSetup->setObjectName(QStringLiteral("bbSetup"));
    AddToControlBar(bbSetup);
    ExactReplies.Add(QStringLiteral("READY=?"),
                     [this](const QString &c, const QString &r, bool &h) { OnReady(c, r, h); });
    connect(bbSetup, &QPushButton::clicked, this, [this] { Guarded([this] { bbSetupClick(); }); });
}

void TfmN62X::Init()
{
    // The newer generation averages in the sensor itself.
    edAVG->setText(DottedDate ? QStringLiteral("1") : QStringLiteral("10"));
    TfmCalibratedSensor::Init();
}

bool TfmN62X::IsReady()
{
    // A sensor whose date passes DateAsksReady is asked afresh on every call. Any other sensor is
    // judged only by the state the last READY=? reply left, with no new query.
    if (DateAsksReady(DeviceDate))
        return AskReady(*this);
    return ReadyState > 0;
}

void TfmN62X::OnReady(const QString &, const QString &reply, bool &handled)
{
    ReadyState = ReadyStateOfYesReply(reply);
    handled = true;
}

void TfmN62X::StartMeasure()
{
    TfmCalibratedSensor::StartMeasure();
    bbSetup->setEnabled(false);
}

void TfmN62X::StopMeasure()
{
    TfmCalibratedSensor::StopMeasure();
    bbSetup->setEnabled(true);
}

void TfmN62X::bbSetupClick()
{
    // Asks the main window to tune the sensor, passing this window's Tag and a budget of 300
    // seconds.
    PostAppMessage(AppMsg::TuneSensor, Tag, OpticalTuningSeconds);
}
