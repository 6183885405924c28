/*
 * Turns the pressure window into the flow window. It adds a zero button, down by default or set
 * from the experiment's "Zero" parameter, and an integral action. The integral action is enabled
 * only when the window is idle and both markers are shown. The action is re-checked after starts,
 * stops, clicks and marker syncs. The integral action fills Line1 with the running trapezoid
 * integral of Line0 between the markers and puts the total in Line1's legend text.
 */
#include "sensors/calibrated/Y947FM.h"

#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

TfmY947::TfmY947(QWidget *parent) : TfmY547(parent)
{
    Plot0->LeftAxis()->SetCaption(QStringLiteral("V, л/c"));
    Plot0->LeftAxis()->SetTicks(9);
    MinY = -4;
    MaxY = 4;
    Plot0->LeftAxis()->SetMinMax(MinY, MaxY);
    sbZero = new QToolButton(cbMDI);
    sbZero->setObjectName(QStringLiteral("sbZero"));
    sbZero->setText(QStringLiteral(" > 0 < "));
    sbZero->setCheckable(true);
    sbZero->setChecked(true);
    AddToControlBar(sbZero);
    acToolsIntegral = new QAction(QStringLiteral("&Интегрирование..."), this);
    acToolsIntegral->setObjectName(QStringLiteral("acToolsIntegral"));
    acToolsIntegral->setToolTip(QStringLiteral("Вычислить интеграл в выбранном интервале"));
    acToolsIntegral->setIconText(QStringLiteral("∫"));
    tbIntegral = new QToolBar(cbMDI);
    tbIntegral->setObjectName(QStringLiteral("tbIntegral"));
    tbIntegral->addAction(acToolsIntegral);
    AddToControlBar(tbIntegral);
    connect(acToolsIntegral, &QAction::triggered, this,
            [this] { Guarded([this] { acToolsIntegralExecute(); }); });
    // Sets the action's enabled state for a window that has not measured yet.
    acToolsIntegralUpdate();
}

void TfmY947::StartMeasure()
{
    TfmY547::StartMeasure();
    acToolsIntegralUpdate();
}

void TfmY947::StopMeasure()
{
    TfmY547::StopMeasure();
    acToolsIntegralUpdate();
}

void TfmY947::InitExperiment(const tMySensor &sensor)
{
    // A missing "Zero" parameter counts as 1, which puts the button down.
    sbZero->setChecked(sensor.Params.IntValue(QStringLiteral("Zero"), 1) == 1);
    TfmCalibratedSensor::InitExperiment(sensor);
}

void TfmY947::AddData(const std::vector<double> &values, quint8 channel)
{
    if (channel != 0)
        return;
    const int mode = cbInterpol->currentIndex();
    // In raw ADC mode, or with the button up, values are taken without a zero.
    if (mode == Adc || !sbZero->isChecked()) {
        ZeroOffset = 0;
    } else if (Line0->Count() == 0 && !values.empty()) {
        // The zero is a value as plotted: in the program-side table mode the raw count is
        // converted first, so that the run starts at 0 there as well.
        ZeroOffset = mode == AdcCalibrated ? Interpolate(values.front()) : values.front();
    }
    // In program-side table mode, when that mode is present in the list, raw counts go on
    // unshifted. Subtracting the zero before the conversion would shift the counts rather than the
    // converted value.
    if (mode == AdcCalibrated && cbInterpol->count() > AdcCalibrated) {
        TfmY547::AddData(values, channel); // ConvertSample subtracts the zero
        return;
    }
    // In the other modes the zero is subtracted from the values as received.
    std::vector<double> shifted(values);
    for (double &v : shifted)
        v -= ZeroOffset;
    TfmY547::AddData(shifted, channel);
}

double TfmY947::ConvertSample(double raw) const
{
    // The raw count is converted first and then the zero, already a converted value, is
    // subtracted.
    return Interpolate(raw) - ZeroOffset;
}

void TfmY947::Plot0MouseUp(Qt::MouseButton button, int x, int y)
{
    TfmY547::Plot0MouseUp(button, x, y);
    acToolsIntegralUpdate();
}

void TfmY947::SyncStaticMarker(LineMarker *marker)
{
    TfmY547::SyncStaticMarker(marker);
    acToolsIntegralUpdate();
}

void TfmY947::SyncLineMarker(LineMarker *marker)
{
    TfmY547::SyncLineMarker(marker);
    acToolsIntegralUpdate();
}

void TfmY947::acToolsIntegralUpdate()
{
    // The run state is read from bb0 being shown.
    acToolsIntegral->setEnabled(!bb0->isHidden() && LineMarker0->Visible() && StaticMarker0->Visible());
}

void TfmY947::acToolsIntegralExecute()
{
    // The state is re-checked at the call, since markers may have changed since the last update.
    acToolsIntegralUpdate();
    if (!acToolsIntegral->isEnabled())
        return;
    // Line1 is refilled with invalidation locked, and the plot is replotted once at the end.
    Line1->SetLockInvalidate(true);
    Line1->Clear();
    const int count = Line0->Count();
    // The marker tags are ordered and clamped to valid indexes, so tags 7 and 3 give a = 3 and b =
    // 7. An empty Line0 gives a = b = 0 and no segment.
    const int a = std::clamp(std::min(LineMarker0->Tag(), StaticMarker0->Tag()), 0, std::max(count - 1, 0));
    const int b = std::clamp(std::max(LineMarker0->Tag(), StaticMarker0->Tag()), 0, std::max(count - 1, 0));
    // Trapezoids over every segment from point a to point b, the last one included.
    double s = 0;
    for (int i = a + 1; i <= b; ++i) {
        // One trapezoid: values 1 and 3 over 0.5 s add (1 + 3) * 0.5 / 2 = 1.0.
        s += (Line0->Y(i) + Line0->Y(i - 1)) * (Line0->X(i) - Line0->X(i - 1)) / 2;
        // Each running total is drawn at the middle of its segment.
        Line1->AddXY((Line0->X(i - 1) + Line0->X(i)) / 2, s);
    }
    Line1->SetLockInvalidate(false);
    // With a equal to b nothing was added, and the empty legend text keeps Line1 out of the
    // legend.
    Line1->SetCaption(Line1->Count() > 0
                          ? QStringLiteral("Площадь = ") + FormatFloat(FormatY, s, DecimalSeparator())
                          : QString());
    Plot0->ReplotLater();
}
