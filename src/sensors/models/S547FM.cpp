/*
 * Drives the S547 carriage. The constructor registers exact-reply handlers for the step, readiness
 * and parameter queries. A direction button steps only while IsReady finds the drive answering
 * "Y", and any step reply other than "CONNECT: Ok." stops the timer and releases both direction
 * buttons. A measurement starts with the reference marker at 0 and the step timer stopped, and
 * ends by sending "ZERO". New positions go to the plot through the base AddData and, when the
 * presentation window is a field-map feed, to that feed one by one.
 */
#include "sensors/models/S547FM.h"

#include "catalogue/MySensor.h"
#include "core/Functions.h"
#include "measure/MeasureModes.h"
#include "measure/PresentationFeeds.h"
#include "measure/WindowClock.h"
#include "platform/plot/XYPlot.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace
{
const SteppingControls driveControls{"> 0 <", "Назад", "Вперед", "STEP=-", "STEP=+", 100};
} // namespace

TfmS547::TfmS547(QWidget *parent)
    : TfmSteppingWindow(*FindModelWindowRow(QStringLiteral("TfmS547")), driveControls, parent)
{
    // Before any range arrives, the value axis starts at 0..20 and the time axis at 0..10; the
    // averaging field is hidden because this window does not use it.
    MinY = 0;
    MaxY = 20;
    Plot0->BottomAxis()->SetMinMax(0, 10);
    edAVG->hide();

    // Both step commands share one handler, so a bad reply to either ends the stepping.
    auto step = [this](const QString &c, const QString &r, bool &h) { OnStep(c, r, h); };
    ExactReplies.Add(QStringLiteral("STEP=+"), step);
    ExactReplies.Add(QStringLiteral("STEP=-"), step);
    ExactReplies.Add(QStringLiteral("READY=?"),
                     [this](const QString &c, const QString &r, bool &h) { OnReady(c, r, h); });
    // The four parameter queries all go to the one OnGetParam handler.
    for (const char *key : {"LIMIT=?", "STEPS=?", "HALL=?", "SPEED=?"})
        ExactReplies.Add(QString::fromLatin1(key),
                         [this](const QString &c, const QString &r, bool &h) { OnGetParam(c, r, h); });
}

void TfmS547::Init()
{
    TfmSteppingWindow::Init();
    SendCommand(QStringLiteral("INIT"), 0);
}

void TfmS547::InitExperiment(const tMySensor &sensor)
{
    TfmSteppingWindow::InitExperiment(sensor);
    // A missing GOTO_ZERO parameter counts as 1, so the drive is initialised unless the parameter
    // is set to another value.
    if (sensor.Params.IntValue(QStringLiteral("GOTO_ZERO"), 1) == 1)
        SendCommand(QStringLiteral("INIT"), 0);
}

bool TfmS547::IsReady()
{
    // -1 marks "no reply yet". OnReady sets the state during SendCommand, so if it is still
    // negative afterwards nothing answered and the drive counts as not ready.
    ReadyState = -1;
    SendCommand(QStringLiteral("READY=?"), 1);
    if (ReadyState < 0)
        ReadyState = 0;
    return ReadyState > 0;
}

void TfmS547::OnReady(const QString &, const QString &reply, bool &handled)
{
    // Only a reply whose first character is 'Y' means ready. An empty reply or any other reply
    // means not ready.
    ReadyState = !reply.isEmpty() && reply[0] == QLatin1Char('Y') ? 1 : 0;
    handled = true;
}

void TfmS547::OnStep(const QString &, const QString &reply, bool &handled)
{
    if (TrimBlanks(reply) != QLatin1String("CONNECT: Ok."))
        StopStepping();
    handled = true;
}

void TfmS547::OnReply(const QString &command, const QString &reply, bool showErrors)
{
    // A refused or failed step never reaches OnStep, yet it ends the stepping all the same.
    if (command.startsWith(QLatin1String("STEP=")) && TrimBlanks(reply) != QLatin1String("CONNECT: Ok."))
        StopStepping();
    TfmSteppingWindow::OnReply(command, reply, showErrors);
}

void TfmS547::StopStepping()
{
    tm->stop();
    ToolButton2->setChecked(false);
    ToolButton3->setChecked(false);
}

void TfmS547::ToolButton1Click()
{
    // A checked direction button is unchecked and passed to DirectionClick, which then stops the
    // step timer. Zero is sent only if the drive then reports ready.
    for (QToolButton *button : {ToolButton2, ToolButton3}) {
        if (!button->isChecked())
            continue;
        button->setChecked(false);
        DirectionClick(button, button == ToolButton2 ? ToolButton3 : ToolButton2);
    }
    if (IsReady())
        SendCommand(QStringLiteral("ZERO"), 0);
}

void TfmS547::StartMeasure()
{
    TfmSteppingWindow::StartMeasure();
    // The reference marker returns to 0, and any stepping still running is cut off when measuring
    // starts.
    StaticMarker0->SetPosition(0);
    tm->stop();
}

void TfmS547::StopMeasure()
{
    TfmSteppingWindow::StopMeasure();
    // "ZERO" goes out only after the base has finished stopping the measurement.
    SendCommand(QStringLiteral("ZERO"), 0);
}

void TfmS547::SetModelControlsEnabled(bool on)
{
    // Only the three tool buttons are switched here.
    for (QToolButton *button : {ToolButton1, ToolButton2, ToolButton3})
        button->setEnabled(on);
}

void TfmS547::AddData(const std::vector<double> &values, quint8 channel)
{
    // The count is taken before the base appends, so only new points are forwarded. Example: 10
    // points before and 12 after sends indices 10 and 11 to SetR.
    const int before = Line0->Count();
    TfmSteppingWindow::AddData(values, channel);
    // The field-map window, while it is the presentation window, takes each new position.
    MeasureModeHost *modes = MeasureModeHost::Get();
    // With no host, or a presentation window that is not a field-map feed, the cast yields null
    // and the loop does not run.
    auto *fieldMap = dynamic_cast<tFieldMapFeed *>(modes ? modes->PresentationWindow() : nullptr);
    for (int i = before; fieldMap && i < Line0->Count(); ++i)
        fieldMap->SetR(Line0->Y(i));
}

QString TfmS547::PositionReadout(int index) const
{
    const double x = Line0->X(index), y = Line0->Y(index);
    const int reference = StaticMarker0->Tag();
    // The reference point is the index kept in StaticMarker0's tag. An out-of-range tag gives a
    // reference y of 0, so the d line then shows the plain value.
    const double referenceY = reference >= 0 && reference < Line0->Count() ? Line0->Y(reference) : 0;
    // The x shown is the distance from the reference marker's position. It is used for both the
    // bottom-axis line and its d line.
    const QString dx = Formatted(FormatX, x - StaticMarker0->Position());
    return QStringLiteral(" ") + BottomCaption() + QStringLiteral(" = ") + dx + QStringLiteral("\r\n ") +
           LeftCaption() + QStringLiteral(" = ") + Formatted(FormatY, y) + QStringLiteral("\r\nd") +
           BottomCaption() + QStringLiteral(" = ") + dx + QStringLiteral("\r\nd") + LeftCaption() +
           QStringLiteral(" = ") + Formatted(FormatY, y - referenceY);
}

void TfmS547::Plot0MouseUp(Qt::MouseButton button, int x, int)
{
    // The readout works at any time, also while measuring.
    if (Line0->Count() == 0)
        return;
    // The clicked pixel becomes an axis value, and the point nearest to it by x is read; the y
    // pixel is not used.
    const int index = Line0->NearestByX(Plot0->BottomAxis()->PixelToValue(x));
    if (button == Qt::LeftButton) {
        LineMarker0->SetPosition(Line0->X(index));
        LineMarker0->SetTag(index);
        LineMarker0->SetVisible(true);
        lbData->setText(PositionReadout(index));
        lbData->show();
        SetStatusText(LeftCaption() + QStringLiteral(" = ") + Formatted(FormatY, Line0->Y(index)));
        BroadcastMarker(LineMarker0);
    } else if (button == Qt::RightButton) {
        // A right click hands the nearest point to the base's RightReadout.
        RightReadout(index, true);
    }
}

void TfmS547::SyncLineMarker(LineMarker *marker)
{
    // A null marker or an empty line leaves the readout unchanged.
    if (!marker || Line0->Count() == 0)
        return;
    // A marker from another window snaps to this line's nearest point. Unlike the click readout,
    // the first two lines show the absolute y and x.
    const int index = Line0->NearestByX(marker->Position());
    const double x = Line0->X(index), y = Line0->Y(index);
    const int reference = StaticMarker0->Tag();
    const double referenceY = reference >= 0 && reference < Line0->Count() ? Line0->Y(reference) : 0;
    LineMarker0->SetPosition(x);
    LineMarker0->SetTag(index);
    LineMarker0->SetVisible(true);
    lbData->setText(LeftCaption() + QStringLiteral(" = ") + Formatted(FormatY, y) + QStringLiteral("\r\n") +
                    BottomCaption() + QStringLiteral(" = ") + Formatted(FormatX, x) +
                    QStringLiteral("\r\nd") + BottomCaption() + QStringLiteral(" = ") +
                    Formatted(FormatX, x - StaticMarker0->Position()) + QStringLiteral("\r\nd") +
                    LeftCaption() + QStringLiteral(" = ") + Formatted(FormatY, y - referenceY));
    lbData->show();
    SetStatusText(LeftCaption() + QStringLiteral(" = ") + Formatted(FormatY, y));
}
