/*
 * Reads and sets a CO2 sensor's concentration in ppm. Init asks for the concentration, and
 * OnConcentration stores the reply. The CO2 button asks for a known concentration, sends it with
 * the calibration command, then blocks the window during the sensor's adaptation while a progress
 * window steps along. The button is disabled during measurement.
 */
#include "sensors/switches/H881FM.h"

#include "core/SettingValue.h"
#include "platform/plot/XYPlot.h"
#include "sensors/common/BoundedEntry.h"
#include "sensors/optical/SetupProgress.h"

#include <QToolBar>
#include <QToolButton>

namespace
{
const QString ConcentrationQuery = QStringLiteral("Concentration(ppm)=?");
// 100 steps of 300 ms give the 30 s the sensor needs to adapt.
constexpr int SetupSteps = 100;
constexpr int SetupStepMs = 300;
} // namespace

TfmH881::TfmH881(QWidget *parent) : TfmCalibratedSensor(parent)
{
    sbCalibrate = new QToolButton(cbMDI);
    sbCalibrate->setObjectName(QStringLiteral("sbCalibrate"));
    sbCalibrate->setText(QStringLiteral("CO2"));
    sbCalibrate->setToolTip(QStringLiteral("Произвести настройку датчика"));
    AddToControlBar(sbCalibrate);
    tlbCalibrate->hide();
    // The axis span of 0 .. 10000 ppm matches the range the CO2 entry accepts.
    Plot0->LeftAxis()->SetMinMax(0, 10000);
    Plot0->BottomAxis()->SetMinMax(0, 180);
    ExactReplies.Add(ConcentrationQuery,
                     [this](const QString &c, const QString &r, bool &h) { OnConcentration(c, r, h); });
    connect(sbCalibrate, &QToolButton::clicked, this, [this] { Guarded([this] { sbCalibrateClick(); }); });
}

void TfmH881::Init()
{
    TfmCalibratedSensor::Init();
    // The sensor keeps its tables, but this window offers no table editing.
    tlbCalibrate->hide();
    SendCommand(ConcentrationQuery, 39);
}

void TfmH881::StartMeasure()
{
    TfmCalibratedSensor::StartMeasure();
    sbCalibrate->setEnabled(false);
}

void TfmH881::StopMeasure()
{
    TfmCalibratedSensor::StopMeasure();
    sbCalibrate->setEnabled(true);
}

void TfmH881::OnConcentration(const QString &, const QString &reply, bool &handled)
{
    Concentration = StrToIntDefault(reply.trimmed(), 0);
    // The reply counts as handled only when no Configurator is set; with one, it stays unhandled.
    handled = Configurator == nullptr;
}

void TfmH881::sbCalibrateClick()
{
    BoundedEntry entry;
    entry.kind = BoundedEntry::Kind::Integer;
    entry.min = 0;
    entry.max = 10000;
    entry.prompt = QStringLiteral("Введите концентрацию CO2, ppm:");
    entry.rangeMessage = QStringLiteral("Концентрация должна быть целым числом (0..10000).");
    QString text = QString::number(Concentration);
    double value = 0;
    if (!AskBoundedEntry(this, entry, text, value))
        return;
    Concentration = int(value);
    // The known concentration goes out before Calibr=1, so the set-up runs at the value just
    // entered.
    SendCommand(QStringLiteral("Concentration(ppm)=") + QString::number(Concentration), 0);
    SendCommand(QStringLiteral("Calibr=1"), 0);
    // The sensor adapts itself for about 30 s; the program stays alive meanwhile, and the
    // window's controls are locked so that nothing else is sent to it.
    tSetupProgress progress(this, QStringLiteral("Идет настройка датчика..."), false);
    progress.show();
    setEnabled(false);
    // The loop ends after a fixed time, not on any reply from the sensor; the progress window
    // closes when it goes out of scope.
    for (int step = 0; step < SetupSteps; ++step) {
        SetupWait(SetupStepMs);
        progress.Step();
    }
    setEnabled(true);
}
