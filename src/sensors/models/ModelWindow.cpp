/*
 * Builds a model window from its row and runs the measuring cycle. The row supplies the period
 * limits, captions, design range, point marks and readout form. Its feature flags switch the point
 * button, curve keeping, mode placement, automatic transfer, storing on sync and marker sync.
 * Channel 0 data pass through the block averager. Each mean becomes a point and the newest mean
 * becomes the status reading; with automatic transfer on, new points go to the table. StartMeasure
 * and StopMeasure lock and unlock the controls, zoom and pan around this flow, and m_measuring
 * blocks full readouts while it runs.
 */
#include "sensors/models/ModelWindow.h"

#include "core/Functions.h"
#include "measure/AutoAddLink.h"
#include "measure/MeasureModes.h"
#include "measure/PointPlacement.h"
#include "platform/AppMessage.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

// m_row is a reference, so the row must outlive the window.
TfmModelWindow::TfmModelWindow(const ModelWindowRow &row, QWidget *parent)
    : TfmDatMeasureMDI(parent), m_row(row)
{
    // A row period of 0 or less keeps the inherited period and limits.
    if (row.Period > 0) {
        Period = row.Period;
        MinPeriod = row.MinPeriod;
        MaxPeriod = row.MaxPeriod;
    }
    Plot0 = NewMeasurePlot(this, false);
    Plot0->LeftAxis()->SetCaption(QString::fromUtf8(row.LeftCaption));
    Plot0->BottomAxis()->SetCaption(QStringLiteral("t, с"));
    Plot0->LeftAxis()->SetMinMax(0, row.DesignMaxY);
    // The time axis shows 0 to 20 s until a measurement sets MinX to MaxX.
    Plot0->BottomAxis()->SetMinMax(0, 20);
    ClientLayout()->addWidget(Plot0, 1);

    Line0 = NewMeasureLine(Plot0);
    Line0->SetPointsVisible(row.PointMarks);
    NewPointMarkers(Plot0, LineMarker0, StaticMarker0);
    hStaticMarker0 = NewPlotMarker(Plot0, "hStaticMarker0", LineMarker::Horizontal, PlotColors::Blue);
    hLineMarker0 = NewPlotMarker(Plot0, "hLineMarker0", LineMarker::Horizontal, PlotColors::Fuchsia);

    lbData = NewReadoutLabel(cbMDI);
    AddToControlBar(lbData);
    sbMarker = new QToolButton(cbMDI);
    sbMarker->setObjectName(QStringLiteral("sbMarker"));
    sbMarker->setToolTip(QStringLiteral("Фиксирует на экране вертикальные маркеры"));
    sbMarker->setCheckable(true);
    sbMarker->hide();
    bb0 = NewTableButton(Plot0);
    // Rows with the short readout never show the point button.
    bb0->setVisible(row.Readout != ReadoutForm::Short);
    // Without this flag bb0 has no handler here, and a derived window may connect its own.
    if (row.Features & ModelFeature::PointButton)
        connect(bb0, &QPushButton::clicked, this, [this] { Guarded([this] { bb0Click(); }); });
    Marks = new tMarkedPlot(*this, {Plot0, Line0, LineMarker0, StaticMarker0, lbData, bb0});

    connect(Plot0, &XYPlot::MouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
                Guarded([&] { Plot0MouseUp(button, x, y); });
            });
}

QString TfmModelWindow::Formatted(const QString &pattern, double value) const
{
    return FormatFloat(pattern, value, DecimalSeparator());
}

void TfmModelWindow::SetActionsEnabled(bool on)
{
    // findChildren searches at any depth, so nested actions are switched too.
    for (QAction *action : findChildren<QAction *>())
        action->setEnabled(on);
}

void TfmModelWindow::StartMeasure()
{
    TfmDatMeasureMDI::StartMeasure();
    // Started before any data arrive, with the averaging count in force at this moment.
    m_averager.Start(AveragingCount());
    SetActionsEnabled(false);
    const MeasureModeHost *modes = MeasureModeHost::Get();
    // The curve survives only if the row keeps curves and the mode host asks to continue; a
    // missing mode host clears it.
    const bool keep = (m_row.Features & ModelFeature::KeepsCurve) && modes && modes->ContinueCurve();
    if (!keep)
        Line0->Clear();
    m_transferred = Line0->Count(); // kept points reached the table in their own run
    for (LineMarker *marker : {LineMarker0, StaticMarker0}) {
        marker->SetVisible(false);
        marker->SetTag(0);
    }
    bb0->hide();
    if (Line0->Count() > 0) {
        // The page of the X range's span that holds the last kept point.
        const double span = MaxX - MinX;
        // For example, a span of 20 with the last kept point at 47 s gives k = 2 and an axis of 40
        // to 60; a span of 0 or less gives page 0.
        const double k = span > 0 ? std::trunc(Line0->X(Line0->Count() - 1) / span) : 0;
        Plot0->BottomAxis()->SetMinMax(k * span, (k + 1) * span);
    } else {
        Plot0->BottomAxis()->SetMinMax(MinX, MaxX);
    }
    Plot0->LeftAxis()->SetMinMax(MinY, MaxY);
    Plot0->SetZoomEnabled(false);
    Plot0->SetPanEnabled(false);
    SetModelControlsEnabled(false);
    m_measuring = true;
}

void TfmModelWindow::StopMeasure()
{
    m_measuring = false;
    SetActionsEnabled(true);
    Plot0->SetZoomEnabled(true);
    Plot0->SetPanEnabled(true);
    bb0->setVisible(m_row.Readout != ReadoutForm::Short);
    // The reference marker returns to 0, so later difference readouts measure from the start of
    // the time axis.
    StaticMarker0->SetPosition(0);
    StaticMarker0->SetTag(0);
    SetModelControlsEnabled(true);
    TfmDatMeasureMDI::StopMeasure();
}

void TfmModelWindow::AddData(const std::vector<double> &values, quint8 channel)
{
    // Other channels are ignored because the window has one series.
    if (channel != 0)
        return;
    // Add yields zero or more means. Each becomes a point, and only the last is formatted for the
    // status, which saves formatting on fast streams.
    const std::vector<double> means = m_averager.Add(values);
    for (double mean : means)
        AddPoint(mean);
    if (!means.empty())
        ShowReading(means.back());
    // The unfinished block's running sum and its missing count are copied into the inherited
    // fields.
    AverageSum = m_averager.Sum();
    AverageCountdown = m_averager.Missing();
    if (Line0->Count() == 0)
        return;
    const int last = Line0->Count() - 1;
    if (m_row.Features & ModelFeature::AutoTransfer)
        TransferNewPoints();
    // With the short readout the line marker stays where a click put it.
    if (m_row.Readout != ReadoutForm::Short)
        LineMarker0->SetTag(last);
    FitXAxis(Line0, Line0->X(last));
    FitYAxis(Line0, Line0->Y(last));
}

void TfmModelWindow::AddPoint(double mean)
{
    // Period is in microseconds; the helper receives the point's index and the block size.
    const double x = BlockMiddleTime(Line0->Count(), m_averager.Count(), Period * 0.000001);
    if (m_row.Features & ModelFeature::FollowsModes) {
        // Rows with NoCrossModePoints pass CrossModes::NoPoint; the others pass the time abscissa.
        const CrossModes cross =
            m_row.Features & ModelFeature::NoCrossModePoints ? CrossModes::NoPoint : CrossModes::TimeAbscissa;
        PlacePointByMode(MeasureModeHost::Get(), *Line0, mean, x, quint8(Tag), 0, cross);
    } else {
        Line0->AddXY(x, mean);
    }
}

void TfmModelWindow::ShowReading(double mean)
{
    SetStatusText(Marks->YText(mean));
}

void TfmModelWindow::TransferNewPoints()
{
    // Each point that is new since the last block goes to the table once, in order; a
    // point that only follows the live value is no new point.
    const int count = Line0->Count();
    if (AutoAddActive()) {
        // Each new point is sent by moving the line marker onto it. For example, with 5 points
        // handed on and 8 present, indexes 5, 6 and 7 go out.
        for (int i = std::min(m_transferred, count); i < count; ++i) {
            LineMarker0->SetTag(i);
            SendAutoPoint(LineMarker0, StaticMarker0, Line0);
        }
    }
    // Updated even while automatic adding is off, so switching it on later sends only points that
    // arrive afterwards.
    m_transferred = count;
}

void TfmModelWindow::bb0Click()
{
    // Horizontal markers are passed only while they are visible.
    SendPointToTable(this, LineMarker0, StaticMarker0, Line0, true,
                     hLineMarker0->Visible() ? hLineMarker0 : nullptr,
                     hStaticMarker0->Visible() ? hStaticMarker0 : nullptr);
    PostAppMessage(AppMsg::SyncPointStore, Tag);
}

void TfmModelWindow::SendPointOnSync()
{
    // Rows without StoresOnSync send nothing, and neither does a hidden bb0 (while measuring or
    // with the short readout).
    if (!(m_row.Features & ModelFeature::StoresOnSync) || bb0->isHidden())
        return;
    SendPointToTable(this, LineMarker0, StaticMarker0, Line0, true,
                     hLineMarker0->Visible() ? hLineMarker0 : nullptr,
                     hStaticMarker0->Visible() ? hStaticMarker0 : nullptr);
}

bool TfmModelWindow::GetCurrentValue(int, double &value)
{
    if (!m_row.CurrentValue || Line0->Count() == 0)
        return false; // the output is left as it was
    value = Line0->Y(Line0->Count() - 1);
    return true;
}

void TfmModelWindow::GetDataAsText(QStringList &lines)
{
    // A header given by the row replaces the caption pair.
    lines.append(m_row.ExportHeader ? QString::fromUtf8(m_row.ExportHeader)
                                    : BottomCaption() + QLatin1Char('\t') + LeftCaption());
    auto line = [&](int i) {
        lines.append(Formatted(FormatX, Line0->X(i)) + QLatin1Char('\t') + Formatted(FormatY, Line0->Y(i)));
    };
    // Plain rows export every point; the others export the indexes ExportedPoints picks from the
    // chosen points and the markers.
    if (m_row.Export == ExportForm::Plain) {
        for (int i = 0; i < Line0->Count(); ++i)
            line(i);
        return;
    }
    for (int i : ExportedPoints(ChosenPoints, Line0->Count(), LineMarker0, StaticMarker0))
        line(i);
}

void TfmModelWindow::OnGetMinValue(const QString &command, const QString &reply, bool &handled)
{
    // Rows without their own limits keep the base handling.
    if (!m_row.OwnLimits)
        return TfmDatMeasureMDI::OnGetMinValue(command, reply, handled);
    TakeLimitReply(reply, false);
    handled = true;
}

void TfmModelWindow::OnGetMaxValue(const QString &command, const QString &reply, bool &handled)
{
    if (!m_row.OwnLimits)
        return TfmDatMeasureMDI::OnGetMaxValue(command, reply, handled);
    TakeLimitReply(reply, true);
    handled = true;
}

void TfmModelWindow::LeftReadout(int index, bool broadcast)
{
    Marks->PlaceLineMarker(index);
    if (broadcast)
        BroadcastMarker(LineMarker0);
}

void TfmModelWindow::RightReadout(int index, bool broadcast)
{
    Marks->PlaceStaticMarker(index);
    if (broadcast)
        BroadcastMarker(StaticMarker0);
}

void TfmModelWindow::Plot0MouseUp(Qt::MouseButton button, int x, int)
{
    // A plot without points has nothing to read out.
    if (Line0->Count() == 0)
        return;
    const double value = Plot0->BottomAxis()->PixelToValue(x);
    const int index = Line0->NearestByX(value);
    // The short readout takes left clicks only, even while measuring, and shows time and value
    // without placing the reference marker.
    if (m_row.Readout == ReadoutForm::Short) {
        if (button != Qt::LeftButton)
            return;
        const double px = Line0->X(index), py = Line0->Y(index);
        LineMarker0->SetPosition(px);
        LineMarker0->SetVisible(true);
        lbData->setText(QStringLiteral(" ") + BottomCaption() + QStringLiteral(" = ") +
                        Formatted(FormatX, px) + QStringLiteral("\r\n ") + Marks->YText(py));
        lbData->show();
        SetStatusText(Marks->YText(py));
        return;
    }
    // Full readouts stay off while measuring.
    if (m_measuring)
        return;
    if (button == Qt::LeftButton) {
        LeftReadout(index, true);
    } else if (button == Qt::RightButton) {
        const int lineIndex = LineMarker0->Tag();
        // Resets only in rows with FullWithReset, for a right click left of the visible minimum
        // while the line marker tags an existing point.
        if (m_row.Readout == ReadoutForm::FullWithReset && value < Plot0->BottomAxis()->Min() &&
            lineIndex < Line0->Count()) {
            Marks->ResetStaticMarker();
            ShowLineReadout(lineIndex);
            BroadcastMarker(StaticMarker0);
            return;
        }
        RightReadout(index, true);
    }
}

void TfmModelWindow::SyncLineMarker(LineMarker *marker)
{
    // Rows that do not sync markers ignore the marker passed in.
    if (m_row.SyncsMarkers)
        Marks->SyncLineMarker(marker);
}

void TfmModelWindow::SyncStaticMarker(LineMarker *marker)
{
    // Same rule for the reference marker.
    if (m_row.SyncsMarkers)
        Marks->SyncStaticMarker(marker);
}
