/*
 * Drives the two-channel sweep oscilloscope. The time axis follows PacketSize and Period, and the
 * level axis stays fixed. ApplySetupPlan sends a prepared command list and restarts Sweeps with
 * the active traces and mode. The properties dialog and the work parameters fill the settings
 * controls. Clicks place time markers and read both channels at the same point index, and SweepRow
 * formats the same readings as a tab-separated table row. The last block of methods sends the
 * sensor's layout and query batches.
 */
#include "sensors/scopes/SweepScopeWindow.h"

#include "catalogue/NameValueList.h"
#include "platform/plot/LineMarker.h"
#include "platform/plot/XYLine.h"
#include "platform/plot/XYPlot.h"
#include "sensors/common/ModalDialog.h"
#include "sensors/scopes/ScopeParamsFM.h"
#include "sensors/scopes/ScopeSweep.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

void TfmSweepScope::UpdateXRange()
{
    MinX = 0;
    // For example, PacketSize 101 and Period 20 µs give 0 to (101-1)·20/1000 = 2.0 ms.
    MaxX = (PacketSize - 1) * double(Period) / 1000;
    Plot0->BottomAxis()->SetMinMax(MinX, MaxX);
}

void TfmSweepScope::SetXRange(double min, double max)
{
    // The base stores MinX and MaxX, then the axis shows the stored values.
    TfmDatMeasureMDI::SetXRange(min, max);
    Plot0->BottomAxis()->SetMinMax(MinX, MaxX);
}

// The level axis is the converter's range, fixed by the traces' zero lines.
void TfmSweepScope::SetYRange(double, double) {}

void TfmSweepScope::OnGetFreq(const QString &command, const QString &reply, bool &handled)
{
    // After the base takes the reply, the time axis is recomputed from the current PacketSize and
    // Period.
    TfmDatMeasureMDI::OnGetFreq(command, reply, handled);
    UpdateXRange();
}

void TfmSweepScope::ApplyWorkTrigger(const tNameValueList &p)
{
    TfmScopeParams &params = ScopeParams();
    // Each list falls back to its first item. StartLevel is copied as text into the editable level
    // box only when the key exists.
    ApplyWorkItem(params.cbMode, p, "Mode", 0);
    ApplyWorkItem(params.cbFreq, p, "TimePerCell", 0);
    ApplyWorkItem(params.cbChStartup, p, "StartChannel", 0);
    if (p.HasName(QStringLiteral("StartLevel")))
        params.cbStartupLevel->setEditText(p.Value(QStringLiteral("StartLevel")));
    ApplyWorkItem(params.cbSignalType, p, "StartDrection", 0);
    ApplyWorkItem(params.cbStartupPos, p, "StartPosition", 0);
}

void TfmSweepScope::ApplySetupPlan(const ScopeSettings &settings, const ScopeSetupPlan &plan, double zero0,
                                   double zero1)
{
    TfmScopeParams &params = ScopeParams();
    // ZeroLine1 and Line1 are dereferenced, so this window must have been built with two traces.
    ZeroLine0->SetPosition(zero0);
    ZeroLine1->SetPosition(zero1);
    Line0->SetLineVisible(params.chDrawSignal0->isChecked());
    Line1->SetLineVisible(params.chDrawSignal1->isChecked());
    Line0->SetActive(settings.channel[0]);
    Line1->SetActive(settings.channel[1]);
    // A zero line shows only when its box is checked and its trace's channel is active.
    ZeroLine0->SetVisible(params.chDrawZeroLine0->isChecked() && Line0->Active());
    ZeroLine1->SetVisible(params.chDrawZeroLine1->isChecked() && Line1->Active());

    // PacketSize and HistorySize are set before the commands are sent. The level box is updated
    // just before the START_LEVEL command, and Period only after the whole list.
    PacketSize = plan.packetSize;
    HistorySize = plan.historySize;
    for (const ScopeCommand &command : plan.commands) {
        if (command.text.startsWith(QLatin1String("START_LEVEL=")))
            params.cbStartupLevel->setEditText(plan.levelText);
        SendCommand(command.text, command.replySize);
    }
    Period = plan.period;
    Plot0->BottomAxis()->SetMinMax(0, (PacketSize - 1) * double(Period) / 1000);
    // Sweeps restarts with the active traces, and the single shot is mode item 2.
    Sweeps.Start(PacketSize, Line0->Active(), Line1->Active(), settings.mode == SingleShotMode);
}

void TfmSweepScope::acToolsDumbPropertiesExecute()
{
    TfmScopeParams &params = ScopeParams();
    // The dialog is loaded from what the window currently shows, and Remember keeps that state for
    // Restore.
    params.chDrawZeroLine0->setChecked(ZeroLine0->Visible());
    params.chDrawZeroLine1->setChecked(ZeroLine1->Visible());
    params.cbZeroPosition0->setCurrentIndex(ZeroItem(ZeroLine0->Position()));
    params.cbZeroPosition1->setCurrentIndex(ZeroItem(ZeroLine1->Position()));
    params.chDrawSignal0->setChecked(Line0->LineVisible());
    params.chDrawSignal1->setChecked(Line1->LineVisible());
    params.chChannel0->setChecked(Line0->Active());
    params.chChannel1->setChecked(Line1->Active());
    params.Remember();
    // On cancel the dialog goes back to its remembered state and nothing is sent.
    if (RunModal(&params) != QDialog::Accepted) {
        params.Restore();
        return;
    }
    try {
        SetupDevice();
    } catch (...) {
        // A refused set-up sent nothing: the dialog goes back to what the sensor has.
        params.Restore();
        throw;
    }
}

void TfmSweepScope::TimeMarkerClick(Qt::MouseButton button, int px)
{
    // Time is read from Line0 when its channel is active, otherwise from Line1.
    XYLine *searched = Line0->Active() ? Line0 : Line1;
    const int i = NearestPoint(searched, px);
    // A trace without points has nothing to read out.
    if (i < 0)
        return;
    const double x = searched->X(i);
    const QString t = QStringLiteral("t, мс");
    if (button == Qt::RightButton) {
        StaticMarker0->SetPosition(x);
        StaticMarker0->SetVisible(true);
        StaticMarker0->SetTag(i);
        LineMarker0->SetVisible(true);
        lbData->setText(QStringLiteral(" ") + t + QStringLiteral(" = ") +
                        Formatted(FormatX, LineMarker0->Position() - StaticMarker0->Position()));
        lbData->show();
        return;
    }
    if (button != Qt::LeftButton)
        return;
    LineMarker0->SetPosition(x);
    LineMarker0->SetVisible(true);
    LineMarker0->SetTag(i);
    // Without a visible reference, times are measured from the trigger time.
    const double reference = StaticMarker0->Visible() ? StaticMarker0->Position() : TriggerTime();
    QString text = t + QStringLiteral(" = ") + Formatted(FormatX, x - reference);
    QString status;
    // Channels are numbered 1 and 2 for Line0 and Line1. Each is read at the same index, and
    // skipped when inactive or too short.
    for (int channel = 1; channel <= 2; ++channel) {
        const XYLine *line = channel == 1 ? Line0 : Line1;
        if (!line->Active() || i >= line->Count())
            continue;
        const QString value = ChannelCaption(channel) + QStringLiteral(" = ") +
                              Formatted(FormatY, ChannelValue(channel, line->Y(i)));
        text += QStringLiteral("\r\n") + value;
        // In the status line, a tab separates the second channel's reading.
        if (channel == 2)
            status += QLatin1Char('\t');
        status += value;
    }
    lbData->setText(text);
    lbData->show();
    SetStatusText(status);
}

QString TfmSweepScope::SweepRow(int i) const
{
    const XYLine *timeLine = Line0->Active() ? Line0 : Line1;
    // Every row has a time cell and two value cells, empty when missing, so the columns stay
    // aligned. For example, with channel 2 inactive a row reads "t\tv1\t".
    QString row = i < timeLine->Count() ? Formatted(FormatX, timeLine->X(i) - TriggerTime()) : QString();
    for (int channel = 1; channel <= 2; ++channel) {
        const XYLine *line = channel == 1 ? Line0 : Line1;
        row += QLatin1Char('\t');
        if (line->Active() && i < line->Count())
            row += Formatted(FormatY, ChannelValue(channel, line->Y(i)));
    }
    return row;
}

void TfmSweepScope::AskSweepState(bool inputQueries)
{
    // Each query carries the reply size passed to SendCommand: 39 for numbers, 1 for the
    // one-character replies.
    const std::pair<const char *, int> queries[] = {
        {"MIN_VALUE0=?", 39},   {"MAX_VALUE0=?", 39},   {"MIN_VALUE1=?", 39},  {"MAX_VALUE1=?", 39},
        {"HISTORY_SIZE=?", 39}, {"START_CHANNEL=?", 1}, {"START_LEVEL=?", 39}, {"DIRECTION=?", 1},
        {"MIN_FREQ=?", 39},     {"MAX_FREQ=?", 39},     {"FREQ=?", 39}};
    for (const auto &[command, size] : queries)
        SendCommand(QString::fromLatin1(command), size);
    if (inputQueries)
        for (const char *command : {"CHANNEL0=?", "CHANNEL1=?"})
            SendCommand(QString::fromLatin1(command), 1);
    // The second batch asks the packet and history sizes, the start settings and the channel count
    // again after the per-channel queries.
    const std::pair<const char *, int> again[] = {{"PACKET_SIZE=?", 39},
                                                  {"HISTORY_SIZE=?", 39},
                                                  {"START_CHANNEL=?", 1},
                                                  {"START_LEVEL=?", 39},
                                                  {"CHANNELS=?", 1}};
    for (const auto &[command, size] : again)
        SendCommand(QString::fromLatin1(command), size);
}

void TfmSweepScope::SendSweepLayout()
{
    // These set a fixed layout of CHANNELS=3 and 101 samples per packet, with no history.
    for (const char *command : {"CHANNELS=3", "PACKET_SIZE=101", "START_CHANNEL=N", "HISTORY_SIZE=0"})
        SendCommand(QString::fromLatin1(command), 0);
}

void TfmSweepScope::EndSweepRun()
{
    // After the common stop, the reference marker is shown at the trigger time, with HistorySize
    // as its tag.
    EndRun();
    StaticMarker0->SetPosition(TriggerTime());
    StaticMarker0->SetTag(HistorySize);
    StaticMarker0->SetVisible(true);
}
