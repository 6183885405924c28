/*
 * Drives a two-channel sweep oscilloscope whose settings all sit in its parameters dialog. Init
 * and InitExperiment fill the dialog, and SetupDevice sends it, giving each channel's zero line as
 * a height between -0.5 and 0.5. Incoming packets gather in Sweeps until a whole sweep of both
 * channels is ready, and DrawSweep turns it into screen heights around each zero line. The
 * level-marker switch stays hidden until a run stops. After that, plot clicks place level or time
 * markers, and bb0 sends channel 1's marked point to the table.
 */
#include "sensors/scopes/S941FM.h"

#include "core/LogFile.h"
#include "platform/AppMessage.h"
#include "platform/plot/LineMarker.h"
#include "platform/plot/XYLine.h"
#include "platform/plot/XYPlot.h"
#include "sensors/common/ModalDialog.h"
#include "sensors/scopes/ScopeConversions.h"
#include "sensors/scopes/ScopeSweep.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace
{
const QString TimeCaption = QStringLiteral("t, мс");
}

// There are two traces, and the value axis spans the converter range as -0.5..0.5 of a screen
// height. Replies to the four channel-limit queries all go to OnGetChannelLimit, whichever limit
// they report.
TfmS941::TfmS941(QWidget *parent) : TfmSweepScope(2, parent)
{
    MinY = -0.5;
    MaxY = 0.5;
    Params = new TfmS941_Params(this);
    Plot0->LeftAxis()->SetMinMax(-0.5, 0.5);
    Plot0->BottomAxis()->SetCaption(TimeCaption);
    Line0->SetPointsVisible(false);
    Line1->SetPointsVisible(false);
    acToolsDumbProperties = AddToolAction("acToolsDumbProperties", QStringLiteral("&Настройка..."),
                                          QStringLiteral("Настройка параметров осциллографа"));
    connect(acToolsDumbProperties, &QAction::triggered, this,
            [this] { Guarded([this] { acToolsDumbPropertiesExecute(); }); });

    auto limit = [this](const QString &command, const QString &reply, bool &handled) {
        OnGetChannelLimit(command, reply, handled);
    };
    for (const char *command : {"MIN_VALUE0=?", "MAX_VALUE0=?", "MIN_VALUE1=?", "MAX_VALUE1=?"})
        ExactReplies.Add(QString::fromLatin1(command), limit);
    ExactReplies.Add(QStringLiteral("FREQ=?"),
                     [this](const QString &c, const QString &r, bool &h) { OnGetFreq(c, r, h); });
    // Level markers are offered only after a run has stopped, when StopMeasure shows this switch
    // again.
    sbMarker->hide();
}

void TfmS941::BeforeDestroy()
{
    // Params is owned here and freed before the base teardown; nulling it leaves no dangling
    // pointer behind.
    delete Params;
    Params = nullptr;
    TfmScopeWindow::BeforeDestroy();
}

void TfmS941::Init()
{
    // The packet size is asked first, before the base initialisation, the sweep state and the
    // layout.
    SendCommand(QStringLiteral("PACKET_SIZE=?"), 39);
    TfmDatMeasureMDI::Init();
    AskSweepState(false);
    SendSweepLayout();
    SetupDevice();
}

void TfmS941::InitExperiment(const tMySensor &sensor)
{
    // The experiment's stored settings are copied into the dialog's controls, and SetupDevice then
    // sends the result.
    TfmDatMeasureMDI::InitExperiment(sensor);
    const tNameValueList &p = sensor.Params;
    ApplyWorkTrigger(p);
    ApplyWorkCheck(Params->chChannel0, p, "Channel0");
    ApplyWorkCheck(Params->chChannel1, p, "Channel1");
    ApplyWorkItem(Params->cbZeroPosition0, p, "ZeroPosition0", 5);
    ApplyWorkItem(Params->cbZeroPosition1, p, "ZeroPosition1", 5);
    ApplyWorkCheck(Params->chDrawZeroLine0, p, "DrawZero0");
    ApplyWorkCheck(Params->chDrawZeroLine1, p, "DrawZero1");
    ApplyWorkCheck(Params->chDrawSignal0, p, "DrawChannel0");
    ApplyWorkCheck(Params->chDrawSignal1, p, "DrawChannel1");
    SetupDevice();
    sbMarker->hide();
}

void TfmS941::SetupDevice()
{
    const ScopeSettings settings = Params->Settings();
    // Zero item i becomes height (5 - i) * 0.1, so item 0 gives 0.5, item 5 gives the middle 0 and
    // item 10 gives -0.5.
    ApplySetupPlan(settings, PlanTwoChannelSetup(settings),
                   (5 - Params->cbZeroPosition0->currentIndex()) * 0.1,
                   (5 - Params->cbZeroPosition1->currentIndex()) * 0.1);
}

TfmScopeParams &TfmS941::ScopeParams() const
{
    return *Params;
}

int TfmS941::ZeroItem(double height) const
{
    // This is the inverse of SetupDevice's mapping: height 0.3 rounds to 3 and gives item 2, which
    // SetupDevice turns back into 0.3.
    return 5 - int(std::lround(height * 10));
}

double TfmS941::ChannelValue(int channel, double height) const
{
    // A readout is converted relative to its own channel's zero line.
    return ScreenToValue(height, (channel == 1 ? ZeroLine0 : ZeroLine1)->Position());
}

QString TfmS941::ChannelCaption(int channel) const
{
    return QStringLiteral("Канал%1").arg(channel);
}

void TfmS941::OnSetFreq(const QString &command, const QString &reply, bool &handled)
{
    bool isNumber = false;
    // "FREQ=" is five characters long, so mid(5) is the number: "FREQ=250" gives period 250, and a
    // tail that is not a number gives -1.
    int period = command.mid(5).trimmed().toInt(&isNumber);
    if (!isNumber)
        period = -1;
    const QString answer = reply.trimmed();
    // An empty reply is accepted only when the command carried a number, and any other text than
    // the connect acknowledgement is reported. Period is taken either way.
    if (answer != QLatin1String("CONNECT: Ok.") && (!answer.isEmpty() || period == -1))
        BadReply("TfmS941::OnSetFreq", command, reply);
    Period = period;
    handled = true;
}

void TfmS941::OnGetChannelLimit(const QString &, const QString &, bool &handled)
{
    // The reported limit is ignored: the lower bound goes back to -0.5 and the range is reapplied
    // with the current MaxY. Because this is virtual, a derived window may replace it.
    MinY = -0.5;
    SetYRange(MinY, MaxY);
    handled = true;
}

void TfmS941::StartMeasure()
{
    // The axis limits in force before the run are written to the program log.
    LogToProgramLog(QStringLiteral("AxisMin0 : ") +
                    Formatted(QStringLiteral("0.00"), Plot0->LeftAxis()->Min()));
    LogToProgramLog(QStringLiteral("AxisMax0 : ") +
                    Formatted(QStringLiteral("0.00"), Plot0->LeftAxis()->Max()));
    TfmDatMeasureMDI::StartMeasure();
    BeginRun();
    UpdateXRange();
    // After UpdateXRange sets the time axis, the value axis is reset to the full converter range
    // for the new run.
    Plot0->LeftAxis()->SetMinMax(-0.5, 0.5);
    Sweeps.Start(PacketSize, Line0->Active(), Line1->Active(),
                 Params->cbMode->currentIndex() == SingleShotMode);
}

void TfmS941::StopMeasure()
{
    EndSweepRun();
    // The marker switch and the transfer button are shown once the run is over.
    sbMarker->show();
    bb0->show();
    TfmDatMeasureMDI::StopMeasure();
}

void TfmS941::AddData(const std::vector<double> &values, quint8 channel)
{
    Sweeps.Add(channel, values);
    std::vector<double> codes0, codes1;
    // Nothing is drawn until Sweeps holds a complete sweep; TakeNewest hands over the newest one.
    if (Sweeps.TakeNewest(codes0, codes1))
        DrawSweep(codes0, codes1);
}

void TfmS941::DrawSweep(const std::vector<double> &codes0, const std::vector<double> &codes1)
{
    const std::pair<XYLine *, const std::vector<double> *> traces[] = {{Line0, &codes0}, {Line1, &codes1}};
    for (const auto &[line, codes] : traces) {
        // A channel that is switched off keeps whatever trace it had, and no heights are computed
        // for it.
        if (!line->Active())
            continue;
        const double zero = line == Line0 ? ZeroLine0->Position() : ZeroLine1->Position();
        std::vector<double> heights(codes->size());
        std::transform(codes->begin(), codes->end(), heights.begin(),
                       [zero](double code) { return CodeToScreen(code, zero); });
        DrawTrace(line, heights);
    }
}

void TfmS941::bb0Click()
{
    // Only channel 1's trace goes to the table, along with both time markers and both level
    // markers. SyncPointStore is then posted with this window's Tag.
    SendPointToTable(this, LineMarker0, StaticMarker0, Line0, true, hLineMarker0, hStaticMarker0);
    PostAppMessage(AppMsg::SyncPointStore, Tag, 0);
}

void TfmS941::Plot0MouseUp(Qt::MouseButton button, int px, int py)
{
    // With both traces empty there is nothing to mark.
    if (Line0->Count() == 0 && Line1->Count() == 0)
        return;
    if (sbMarker->isChecked()) {
        LevelMarkerClick(button, PlotY(py), QStringLiteral("Канал"));
        return;
    }
    TimeMarkerClick(button, px);
}

void TfmS941::GetDataAsText(QStringList &lines)
{
    lines.append(QStringLiteral("t, мс\tКанал1\tКанал2"));
    const int count = std::max(Line0->Count(), Line1->Count());
    // Rows run to the length of the longer trace.
    for (int i = 0; i < count; ++i)
        lines.append(SweepRow(i));
}
