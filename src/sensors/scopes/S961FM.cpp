/*
 * Adds a level button to the two-channel oscilloscope window that switches between the inherited
 * oscilloscope display and an integration display. Clicking it sends the mode and resets captions,
 * default ranges, zero lines and toolbars. LEVEL replies from the sensor reach OnLevel, which lets
 * TakeLevelReply set the button. While integrating, AddData passes each channel's samples through
 * that channel's block averager and places the means by the main window's measurement mode, with
 * one stored point shared by both lines; otherwise the data goes to the base window.
 */
#include "sensors/scopes/S961FM.h"

#include "platform/plot/LineMarker.h"
#include "platform/plot/XYLine.h"
#include "platform/plot/XYPlot.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

TfmS961::TfmS961(QWidget *parent) : TfmS941(parent)
{
    sbLevel = AddLevelButton([this] { sbLevelClick(); });
    // LEVEL replies are matched by prefix; OnLevel marks one handled only when TakeLevelReply
    // accepts it.
    PrefixReplies.Add(QStringLiteral("LEVEL"),
                      [this](const QString &c, const QString &r, bool &h) { OnLevel(c, r, h); });
}

bool TfmS961::Integrating() const
{
    return sbLevel->isChecked();
}

void TfmS961::OnLevel(const QString &, const QString &reply, bool &handled)
{
    if (TakeLevelReply(sbLevel, reply))
        handled = true;
}

void TfmS961::sbLevelClick()
{
    const bool integrating = Integrating();
    SendLevel(integrating);
    if (integrating) {
        Plot0->BottomAxis()->SetCaption(QStringLiteral("t, c"));
        Plot0->LeftAxis()->SetCaption(QStringLiteral("д Б"));
        MinX = 0;
        MaxX = 20;
        MinY = 20;
        MaxY = 110;
        ZeroLine0->SetVisible(false);
        ZeroLine1->SetVisible(false);
    } else {
        Plot0->BottomAxis()->SetCaption(QStringLiteral("t, мс"));
        Plot0->LeftAxis()->SetCaption(QStringLiteral("Значение"));
        MinX = 0;
        // The sweep length is packet points times the period, divided by 1000 to get milliseconds:
        // 500 points at a period of 20 give 10.
        MaxX = PacketSize * Period / 1000; // whole milliseconds
        MinY = -0.5;
        MaxY = 0.5;
        ZeroLine0->SetVisible(true);
        ZeroLine1->SetVisible(true);
        // Only the oscilloscope mode sends the device set-up again after the level command.
        SetupDevice();
    }
    // Tick labels, the axis toolbars and the dumb properties action all switch with the mode. The
    // new default ranges are then applied, and both lines and the readout are cleared.
    Plot0->BottomAxis()->SetNoTicksLabel(!integrating);
    Plot0->LeftAxis()->SetNoTicksLabel(!integrating);
    tbXAxis->setVisible(integrating);
    tbYAxis->setVisible(integrating);
    acToolsDumbProperties->setVisible(!integrating);
    Plot0->BottomAxis()->SetMinMax(MinX, MaxX);
    Plot0->LeftAxis()->SetMinMax(MinY, MaxY);
    Line0->Clear();
    Line1->Clear();
    ClearReadout();
}

void TfmS961::SetYRange(double min, double max)
{
    SetIntegratedYRange(Integrating(), min, max);
}

void TfmS961::StartMeasure()
{
    // The four ranges are saved around the base StartMeasure and put back afterwards, so whatever
    // it does to them does not carry over. In integration they are then reapplied to the axes.
    const double minX = MinX, maxX = MaxX, minY = MinY, maxY = MaxY;
    TfmS941::StartMeasure();
    MinX = minX;
    MaxX = maxX;
    MinY = minY;
    MaxY = maxY;
    if (Integrating()) {
        Plot0->BottomAxis()->SetMinMax(MinX, MaxX);
        Plot0->LeftAxis()->SetMinMax(MinY, MaxY);
        // Each averager restarts with the current averaging count and the shared stored point is
        // reset, so a new run carries no old sums.
        for (BlockAverager &averager : m_averagers)
            averager.Start(AveragingCount());
        m_stored.Reset();
    }
    Line0->Clear();
    Line1->Clear();
    // The mode cannot change during a measurement; StopMeasure enables the button again.
    sbLevel->setEnabled(false);
}

void TfmS961::StopMeasure()
{
    TfmS941::StopMeasure();
    sbLevel->setEnabled(true);
}

void TfmS961::AddData(const std::vector<double> &values, quint8 channel)
{
    if (!Integrating())
        return TfmS941::AddData(values, channel);
    // Only channels 0 and 1 have a line and an averager; other channels are dropped.
    if (channel > 1)
        return;
    XYLine *line = channel == 0 ? Line0 : Line1;
    BlockAverager &averager = m_averagers[channel];
    // The block size is read before Add, so the times of the new means use the count they were
    // averaged over. t is Period times 1e-6.
    const int n = averager.Count();
    const double t = Period * 0.000001;
    // Each mean that Add returns is placed at its block's middle time, counted from the points
    // already on the line.
    for (double mean : averager.Add(values))
        PlacePointByMode(m_stored.For(channel, MeasureModeHost::Get()), *line, mean,
                         BlockMiddleTime(line->Count(), n, t), quint8(Tag));
    // With no point yet there is nothing to fit the axes to.
    if (line->Count() == 0)
        return;
    // The axes are fitted to the newest point only.
    FitXAxis(line, line->X(line->Count() - 1));
    FitYAxis(line, line->Y(line->Count() - 1));
}
