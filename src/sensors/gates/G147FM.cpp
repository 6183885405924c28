/*
 * Counts the G147 signal in fixed 40-second intervals: AddData feeds each sample through the step
 * series, adds pulses to Count on each rise and fall, and closes an interval with one Line1 point
 * at its middle. StartMeasure disables every action, sets the axes from MinX..MaxX and MinY..MaxY
 * and then calls BeginCounting; StopMeasure enables the actions again. The Y range lives in MinY
 * and MaxY, and the checkable actions set AutoMinY and AutoMaxY for FitYAxis.
 */
#include "sensors/gates/G147FM.h"

#include "measure/LimitsFM.h"
#include "platform/plot/XYPlot.h"
#include "sensors/gates/GateWindowParts.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

TfmG147::TfmG147(QWidget *parent)
    : TfmCountWindow(parent, QStringLiteral("fmG147"), 240, 9, Interval, QStringLiteral("D, мкР/ч"))
{
    Line1->SetPointShape(XYLine::Circle);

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
    acChangeYLimits->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    acFixMaxY = makeAction("acFixMaxY", QStringLiteral("Автомаксимум по Y"),
                           QStringLiteral("Фиксирует на экране максимум графика вдоль оси Y"));
    acFixMinY->setCheckable(true);
    acFixMaxY->setCheckable(true);
    tbYAxis->show();
    acToolsFreq->setVisible(false);
    acToolsFreq->setShortcut(QKeySequence());

    connect(acFixMinY, &QAction::triggered, this, [this] { acFixMinYExecute(); });
    connect(acFixMaxY, &QAction::triggered, this, [this] { acFixMaxYExecute(); });
    connect(acChangeYLimits, &QAction::triggered, this,
            [this] { Guarded([this] { acChangeYLimitsExecute(); }); });
}

void TfmG147::AddData(const std::vector<double> &values, quint8 channel)
{
    if (channel != 0)
        return;
    // Period times 10^-6 is the time step of each sample, in the seconds that Interval and the X
    // axes use.
    const double t = Period * 0.001 * 0.001;
    for (double v : values) {
        const int c = m_steps.Count();
        // How long the high state lasted, when this sample ends it.
        const double held = c >= 2 ? m_steps.X(c - 1) - m_steps.X(c - 2) : 0;
        const StepSeries::Change change = m_steps.Add(v, t);
        if (change == StepSeries::Change::Rise)
            ++Count;
        else if (change == StepSeries::Change::Fall)
            Count += int(Interval * held);
        const int n = Line1->Count();
        // With n = 0 points, once the last step passes 40 s the point (20, Count) is added, Count
        // restarts and the signal plot moves to 40..80 s.
        if (m_steps.LastX() > Interval * n + Interval) {
            Line1->AddXY(Interval * n + Interval / 2, Count);
            Count = 0;
            Plot0->BottomAxis()->SetMinMax(Interval * (n + 1), Interval * (n + 1) + Interval);
        }
    }
    // Line0 is synced once per block, not once per sample.
    m_steps.SyncTo(*Line0);
    if (Line1->Count() > 0) {
        FitXAxis(Line1, Line1->X(Line1->Count() - 1));
        FitYAxis(Line1, Line1->Y(Line1->Count() - 1));
    }
}

void TfmG147::StartMeasure()
{
    // findChildren reaches every QAction below the window, the Y-axis actions included.
    for (QAction *action : findChildren<QAction *>())
        action->setEnabled(false);
    TfmBinMeasureMDI::StartMeasure();
    Plot0->LeftAxis()->SetMinMax(0, 1);
    Plot0->BottomAxis()->SetMinMax(0, Interval);
    Plot1->BottomAxis()->SetMinMax(MinX, MaxX);
    Plot1->LeftAxis()->SetMinMax(MinY, MaxY);
    BeginCounting();
}

void TfmG147::StopMeasure()
{
    for (QAction *action : findChildren<QAction *>())
        action->setEnabled(true);
    TfmBinMeasureMDI::StopMeasure();
    EndCounting();
}

void TfmG147::SetXRange(double min, double max)
{
    TfmBinMeasureMDI::SetXRange(min, max);
    // After the base call, the count plot's bottom axis is reset to MinX..MaxX.
    Plot1->BottomAxis()->SetMinMax(MinX, MaxX);
}

void TfmG147::SetYRange(double min, double max)
{
    MinY = min;
    MaxY = max;
    Plot1->LeftAxis()->SetMinMax(MinY, MaxY);
}

void TfmG147::FitYAxis(XYLine *series, double y)
{
    // FitYAxisTo gets the auto flags and the current span MaxY - MinY.
    FitYAxisTo(series, y, AutoMinY, AutoMaxY, MaxY - MinY);
}

void TfmG147::acFixMinYExecute()
{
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
    // The dialog opens with the current limits written in FormatY.
    dialog.lbeLow->setText(gate::Format(FormatY, MinY));
    dialog.lbeHigh->setText(gate::Format(FormatY, MaxY));
    if (dialog.exec() != QDialog::Accepted)
        return;
    SetYRange(dialog.Low(), dialog.High());
}

void TfmG147::GetDataAsText(QStringList &lines)
{
    lines.append(QStringLiteral("t, с\t") + Plot1->LeftAxis()->Caption());
    for (int i = 0; i < Line1->Count(); ++i)
        lines.append(gate::Format(FormatX, Line1->X(i)) + QLatin1Char('\t') +
                     gate::Format(FormatY, Line1->Y(i)));
}
