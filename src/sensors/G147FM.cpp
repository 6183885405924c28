/*
 * Counts pulses of a one-input signal in fixed intervals. Plot0 shows the raw signal as a step
 * line, and Plot1 shows one count point per interval. ParseData decodes a block and hands channel
 * 0 to AddData, which feeds each sample into m_steps. A rise adds one to Count, and a fall adds
 * Interval times how long the high state lasted. Once the signal passes the end of the current
 * interval, the count is plotted at that interval's middle, Count is reset and Plot0 moves on to
 * the next interval. The Y limits come from a dialog and can follow the data through the
 * auto-minimum and auto-maximum toggles, and a double-click on Plot1 pops the axis ranges saved
 * before zooms.
 */
#include "sensors/G147FM.h"

#include "measure/AxisFit.h"
#include "measure/LimitsFM.h"
#include "platform/plot/XYPlot.h"
#include "sensors/GateWindowParts.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

TfmG147::TfmG147(QWidget *parent) : TfmBinMeasureMDI(parent)
{
    setObjectName(QStringLiteral("fmG147"));
    // These limits match Plot1's initial bottom axis of 0 to 240.
    MinX = 0;
    MaxX = 240;

    slV = new QSplitter(Qt::Vertical, this);
    slV->setObjectName(QStringLiteral("slV"));
    ClientLayout()->addWidget(slV, 1);
    Plot0 = gate::MakeSignalPlot(slV, QStringLiteral("Plot0"), 9, Interval);
    // The signal plot zooms and pans only along X.
    Plot0->SetZoomDirections(Qt::Horizontal);
    Plot0->SetPanDirections(Qt::Horizontal);
    Line0 = gate::MakeStepLine(Plot0, QStringLiteral("Line0"));

    Plot1 = new XYPlot(slV);
    Plot1->setObjectName(QStringLiteral("Plot1"));
    // Plot1 zooms only while Alt is held.
    Plot1->SetZoomModifiers(Qt::AltModifier);
    Plot1->LeftAxis()->SetCaption(QStringLiteral("D, мкР/ч"));
    Plot1->LeftAxis()->SetTicks(11);
    Plot1->LeftAxis()->SetMinMax(0, 100);
    Plot1->BottomAxis()->SetCaption(QStringLiteral("t, c"));
    Plot1->BottomAxis()->SetTicks(7);
    Plot1->BottomAxis()->SetMinMax(0, 240);
    for (PlotAxis *axis : {Plot1->LeftAxis(), Plot1->BottomAxis()})
        axis->SetLabelFormat(QStringLiteral("###0.##"));
    Line1 = new XYLine(Plot1);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->SetPenColor(PlotColors::Red);
    Line1->SetPointsVisible(true);
    Line1->SetPointShape(XYLine::Circle);
    LineMarker1 = gate::MakeMarker(Plot1, QStringLiteral("LineMarker1"), PlotColors::Yellow);
    StaticMarker1 = gate::MakeMarker(Plot1, QStringLiteral("StaticMarker1"), PlotColors::Lime);
    slV->addWidget(Plot0);
    slV->addWidget(Plot1);
    slV->setSizes({120, 300});

    // The readout label stays hidden until a readout shows it.
    lbData = new QLabel(cbMDI);
    lbData->setObjectName(QStringLiteral("lbData"));
    lbData->hide();
    AddToControlBar(lbData);

    // Each action is added to the window so its shortcut works, and to the Y-axis toolbar so it
    // can be clicked.
    auto makeAction = [this](const char *name, const QString &caption, const QString &hint) {
        auto *action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(hint);
        addAction(action);
        tbYAxis->addAction(action);
        return action;
    };
    acFixMinY = makeAction("acFixMinY", QStringLiteral("Автоминимум по Y"),
                           QStringLiteral("Фиксирует на экране минимум  графика вдоль оси Y"));
    acChangeYLimits = makeAction("acChangeYLimits", QStringLiteral("Ось Y"),
                                 QStringLiteral("Устанавливает пределы вдоль оси Y"));
    acChangeYLimits->setShortcut(QKeySequence(QStringLiteral("Alt+Y")));
    // Alt+Y triggers only while focus is inside this window.
    acChangeYLimits->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    acFixMaxY = makeAction("acFixMaxY", QStringLiteral("Автомаксимум по Y"),
                           QStringLiteral("Фиксирует на экране максимум графика вдоль оси Y"));
    acFixMinY->setCheckable(true);
    acFixMaxY->setCheckable(true);
    tbYAxis->show();
    // Readouts on Plot1 follow this action's enabled state, not its visibility.
    acToolsFreq->setVisible(false);
    acToolsFreq->setShortcut(QKeySequence());

    connect(acFixMinY, &QAction::triggered, this, [this] { acFixMinYExecute(); });
    connect(acFixMaxY, &QAction::triggered, this, [this] { acFixMaxYExecute(); });
    connect(acChangeYLimits, &QAction::triggered, this,
            [this] { Guarded([this] { acChangeYLimitsExecute(); }); });
    connect(Plot1, &XYPlot::MouseUp, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int) {
        Guarded([&] { Plot1MouseUp(button, x); });
    });
    connect(Plot1, &XYPlot::DoubleClicked, this, [this] { Plot1DblClick(); });
    // The range is saved before each zoom so that a double-click can pop it back.
    connect(Plot1, &XYPlot::ZoomAboutToHappen, this, [this](PlotAxis *axis) { PushAxisRange(axis); });
}

void TfmG147::ParseData(const QByteArray &bytes)
{
    GateStream::Output block;
    GateStream(GateStream::Form::OneInput, false, Period).Parse(bytes, block);
    gate::ReportBlock(block, Tag);
    // Line0 is not repainted while the block is added.
    Line0->SetLockInvalidate(true);
    AddData(block.channels[0], 0);
    Line0->SetLockInvalidate(false);
}

void TfmG147::AddData(const std::vector<double> &values, quint8 channel)
{
    if (channel != 0)
        return;
    // For example, a Period of 1000 gives a sample step of 0.001.
    const double t = Period * 0.001 * 0.001;
    for (double v : values) {
        const int c = m_steps.Count();
        // How long the high state lasted, when this sample ends it.
        const double held = c >= 2 ? m_steps.X(c - 1) - m_steps.X(c - 2) : 0;
        const StepSeries::Change change = m_steps.Add(v, t);
        // For example, with an Interval of 10, a fall after a high state of 0.25 adds int(2.5) =
        // 2.
        if (change == StepSeries::Change::Rise)
            ++Count;
        else if (change == StepSeries::Change::Fall)
            Count += int(Interval * held);
        const int n = Line1->Count();
        // Line1's count is the index of the current interval. With an Interval of 10 and no points
        // yet, passing 10 plots (5, Count). A single sample adds at most one point, even if it
        // skips past several intervals.
        if (m_steps.LastX() > Interval * n + Interval) {
            Line1->AddXY(Interval * n + Interval / 2, Count);
            Count = 0;
            // Plot0 then shows the next interval, from (n+1)·Interval to (n+2)·Interval.
            Plot0->BottomAxis()->SetMinMax(Interval * (n + 1), Interval * (n + 1) + Interval);
        }
    }
    // The steps are copied to Line0 once per block rather than once per sample.
    m_steps.SyncTo(*Line0);
    if (Line1->Count() > 0) {
        // Both axes are fitted to the newest point only.
        FitXAxis(Line1, Line1->X(Line1->Count() - 1));
        FitYAxis(Line1, Line1->Y(Line1->Count() - 1));
    }
}

void TfmG147::StartMeasure()
{
    // Every child action is disabled during a measurement, including the Y-axis ones and the one
    // gating readouts.
    for (QAction *action : findChildren<QAction *>())
        action->setEnabled(false);
    TfmBinMeasureMDI::StartMeasure();
    Plot0->LeftAxis()->SetMinMax(0, 1);
    Plot0->BottomAxis()->SetMinMax(0, Interval);
    Plot1->BottomAxis()->SetMinMax(MinX, MaxX);
    // Plot1 returns to the stored limits with zoom and pan off while data arrives.
    Plot1->LeftAxis()->SetMinMax(MinY, MaxY);
    Plot1->SetZoomEnabled(false);
    Plot1->SetPanEnabled(false);
    m_steps.Clear();
    Line0->Clear();
    Line1->Clear();
    LineMarker1->SetVisible(false);
    StaticMarker1->SetVisible(false);
    Count = 0;
}

void TfmG147::StopMeasure()
{
    for (QAction *action : findChildren<QAction *>())
        action->setEnabled(true);
    TfmBinMeasureMDI::StopMeasure();
    Plot1->SetZoomEnabled(true);
    Plot1->SetPanEnabled(true);
}

void TfmG147::SetXRange(double min, double max)
{
    TfmBinMeasureMDI::SetXRange(min, max);
    // Plot1's bottom axis takes MinX and MaxX once the base call returns.
    Plot1->BottomAxis()->SetMinMax(MinX, MaxX);
}

void TfmG147::SetYRange(double min, double max)
{
    // The stored limits are reused by StartMeasure and give FitYAxis its span.
    MinY = min;
    MaxY = max;
    Plot1->LeftAxis()->SetMinMax(MinY, MaxY);
}

void TfmG147::FitYAxis(XYLine *series, double y)
{
    PlotAxis *axis = YAxisOf(series);
    if (!axis)
        return;
    const AxisRange before = axis->Range();
    const YAxisFit fit = FitYAxisRange(before, y, AutoMinY, AutoMaxY, MaxY - MinY);
    // When both ends move they are set in one call; otherwise only the end that moved is set.
    if (fit.Range.Min != before.Min && fit.Range.Max != before.Max)
        axis->SetMinMax(fit.Range.Min, fit.Range.Max);
    else if (fit.Range.Max != before.Max)
        axis->SetMax(fit.Range.Max);
    else if (fit.Range.Min != before.Min)
        axis->SetMin(fit.Range.Min);
    // The auto flags are only ever turned on here, never turned off.
    if (fit.TurnOnAutoMax && !axis->AutoMax())
        axis->SetAutoMax(true);
    if (fit.TurnOnAutoMin && !axis->AutoMin())
        axis->SetAutoMin(true);
}

void TfmG147::acFixMinYExecute()
{
    // The toggles only record the choice; the next FitYAxis applies it.
    AutoMinY = acFixMinY->isChecked();
}

void TfmG147::acFixMaxYExecute()
{
    AutoMaxY = acFixMaxY->isChecked();
}

void TfmG147::acChangeYLimitsExecute()
{
    // The dialog takes only a lower limit below the upper one, so the span stays positive.
    TfmLimits dialog(this);
    dialog.SetCaptionSuffix(QStringLiteral(" Y"));
    // The dialog opens with the current limits in FormatY.
    dialog.lbeLow->setText(gate::Format(FormatY, MinY));
    dialog.lbeHigh->setText(gate::Format(FormatY, MaxY));
    // A cancelled dialog leaves the limits as they were.
    if (dialog.exec() != QDialog::Accepted)
        return;
    SetYRange(dialog.Low(), dialog.High());
}

void TfmG147::Plot1MouseUp(Qt::MouseButton button, int x)
{
    // Readouts are ignored while acToolsFreq is disabled, as it is during a measurement.
    if (!acToolsFreq->isEnabled())
        return;
    gate::CountReadout(*this, Line1, LineMarker1, StaticMarker1, lbData, button, x);
}

void TfmG147::Plot1DblClick()
{
    // Each of the four axes pops its own saved range.
    for (PlotAxis *axis : {Plot1->LeftAxis(), Plot1->BottomAxis(), Plot1->RightAxis(), Plot1->TopAxis()})
        PopAxisRange(axis);
}

void TfmG147::GetDataAsText(QStringList &lines)
{
    // The header line is "t, с" and the left axis caption, and each row is X and Y separated by a
    // tab.
    lines.append(QStringLiteral("t, с\t") + Plot1->LeftAxis()->Caption());
    for (int i = 0; i < Line1->Count(); ++i)
        lines.append(gate::Format(FormatX, Line1->X(i)) + QLatin1Char('\t') +
                     gate::Format(FormatY, Line1->Y(i)));
}
