/*
 * Volume window that fixes the left axis to 0..400 ml and answers IsReady by asking the sensor
 * "READY=?" through AskReady, storing the yes/no reply in ReadyState.
 */
#include "sensors/switches/V647FM.h"

#include "platform/plot/XYPlot.h"
#include "sensors/optical/ReadyQuery.h"

TfmV647::TfmV647(QWidget *parent) : TfmCalibratedSensor(parent)
{
    Plot0->LeftAxis()->SetCaption(QStringLiteral("V, мл"));
    Plot0->LeftAxis()->SetMinMax(0, 400);
    ExactReplies.Add(QStringLiteral("READY=?"),
                     [this](const QString &c, const QString &r, bool &h) { OnReady(c, r, h); });
}

bool TfmV647::IsReady()
{
    return AskReady(*this);
}

void TfmV647::OnReady(const QString &, const QString &reply, bool &handled)
{
    ReadyState = ReadyStateOfYesReply(reply);
    handled = true;
}
