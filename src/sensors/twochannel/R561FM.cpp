/*
 * Adapts the two-channel window to a current-voltage sensor with five measuring ranges per
 * channel. The range choices live in the owned dialog's two radio groups. GAIN replies and the
 * work's Gain0/Gain1 values set them; sendGains and the dialog's OK send them, switching channel
 * before each GAIN command. Caption and unit replies compose the current channel's axis caption,
 * and the current-voltage plot copies both. SaveExperiment writes the page, ranges and voltage
 * limits that InitExperiment reads back.
 */
#include "sensors/twochannel/R561FM.h"

#include "core/Functions.h"
#include "core/LogFile.h"
#include "platform/IniFile.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"
#include "sensors/common/ModalDialog.h"
#include "sensors/twochannel/R561_ParamsFM.h"

#include <QAction>
#include <QComboBox>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>

namespace
{

// The voltage axis defaults to -10..10, and the queries include "GAIN=?", whose reply the
// constructor routes to OnGetGain.
const TwoChannelDescriptor r561{
    "SUB_CHANNEL",
    {"Ток", "Напряжение"},
    {"I(U)", "I(t); U(t)"},
    0,
    "I, мкА",
    "U, В",
    "U, В",
    "X_MIN",
    "X_MAX",
    -10,
    10,
    "0.###",
    {{"GAIN=?", 1}, {"CAPTION=?", 39}, {"UNITS=?", 39}},
    {{"MODE=?", 1}},
    {},
    {},
    true,
};

// A range index as the sensor and the work give it: 0 to 4, anything else refused.
bool validRange(int index)
{
    return index >= 0 && index < TfmR561::RangeCount;
}

} // namespace

TfmR561::TfmR561(QWidget *parent) : TfmTwoChannel(r561, parent)
{
    // The time axes open at 0..20 and the current axes at -3..3 instead of the descriptor's
    // values.
    MinX = 0;
    MaxX = 20;
    MinY = -3;
    MaxY = 3;
    FormatY = QStringLiteral("0.###");
    for (XYPlot *plot : {PlotF, PlotX})
        plot->BottomAxis()->SetMinMax(MinX, MaxX);
    for (XYPlot *plot : {PlotFX, PlotF})
        plot->LeftAxis()->SetMinMax(MinY, MaxY);
    {
        // Voltage is preselected without running the channel box's handler.
        const QSignalBlocker block(cbChannel);
        cbChannel->setCurrentIndex(1);
    }

    Params = new TfmR561_Params(this);
    acToolsParams = new QAction(QStringLiteral("&Настройка..."), this);
    acToolsParams->setObjectName(QStringLiteral("acToolsParams"));
    acToolsParams->setToolTip(QStringLiteral("Настроить параметры датчика"));
    addAction(acToolsParams);
    tbToolsParams = new QToolButton(cbMDI);
    tbToolsParams->setObjectName(QStringLiteral("tbToolsParams"));
    tbToolsParams->setDefaultAction(acToolsParams);
    AddToControlBar(tbToolsParams);
    connect(acToolsParams, &QAction::triggered, this,
            [this] { Guarded([this] { acToolsParamsExecute(); }); });

    ExactReplies.Add(QStringLiteral("GAIN=?"),
                     [this](const QString &c, const QString &r, bool &h) { OnGetGain(c, r, h); });
}

void TfmR561::OnGetGain(const QString &, const QString &reply, bool &handled)
{
    // Only a one-character reply is taken; anything else is left unhandled.
    if (reply.size() != 1)
        return;
    handled = true;
    // The digit is read by subtracting '0': "3" gives 3, while "7" gives 7 and is refused. Any
    // non-digit character lands outside 0..4 and is refused too.
    const int index = reply.at(0).unicode() - u'0';
    // The range goes to the group of the channel currently selected.
    RadioGroup *group = Channel == 0 ? Params->rgbCh0 : Params->rgbCh1;
    if (!validRange(index)) {
        // Keep the last valid range rather than pointing the dialog at a range that does
        // not exist.
        LogToProgramLog(
            QStringLiteral("TfmR561::OnGetGain: range \"%1\" of channel %2 ignored").arg(reply).arg(Channel));
        return;
    }
    group->SetItemIndex(index);
}

void TfmR561::sendGains()
{
    SwitchChannel(0);
    SendCommand(QStringLiteral("GAIN=") + QString::number(Params->rgbCh0->ItemIndex()), 0);
    SwitchChannel(1);
    SendCommand(QStringLiteral("GAIN=") + QString::number(Params->rgbCh1->ItemIndex()), 0);
}

void TfmR561::acToolsParamsExecute()
{
    // The groups are saved before the dialog so that Cancel restores the ranges they held before
    // it opened.
    const int current = Params->rgbCh0->ItemIndex();
    const int voltage = Params->rgbCh1->ItemIndex();
    if (RunModal(Params) != QDialog::Accepted) {
        Params->rgbCh0->SetItemIndex(current);
        Params->rgbCh1->SetItemIndex(voltage);
        return;
    }
    // On OK, each channel in turn is switched to, sent its range and asked for its limits again.
    for (int n = 0; n < 2; ++n) {
        SwitchChannel(n);
        const RadioGroup *group = n == 0 ? Params->rgbCh0 : Params->rgbCh1;
        SendCommand(QStringLiteral("GAIN=") + QString::number(group->ItemIndex()), 0);
        SendCommand(QStringLiteral("MIN_VALUE=?"), 39);
        SendCommand(QStringLiteral("MAX_VALUE=?"), 39);
    }
}

void TfmR561::OnGetCaption(const QString &, const QString &reply, bool &handled)
{
    ValueCaption = reply.trimmed();
    handled = true;
}

void TfmR561::OnGetUnits(const QString &, const QString &reply, bool &handled)
{
    Units = reply.trimmed();
    // Example: "Ток" with "мкА" gives "Ток, мкА", and empty units leave the caption alone. Channel
    // 0 sets the current axis, channel 1 the voltage axis.
    const QString caption = Units.isEmpty() ? ValueCaption : ValueCaption + QStringLiteral(", ") + Units;
    if (Channel == 0)
        PlotF->LeftAxis()->SetCaption(caption);
    else if (Channel == 1)
        PlotX->LeftAxis()->SetCaption(caption);
    // The current-voltage plot always copies both time plots' left captions, so it stays in step
    // whichever channel replied.
    PlotFX->LeftAxis()->SetCaption(PlotF->LeftAxis()->Caption());
    PlotFX->BottomAxis()->SetCaption(PlotX->LeftAxis()->Caption());
    handled = true;
}

void TfmR561::InitExperiment(const tMySensor &sensor)
{
    const double minX = MinX, maxX = MaxX;
    RadioGroup *groups[2] = {Params->rgbCh0, Params->rgbCh1};
    for (int n = 0; n < 2; ++n) {
        const QString name = QStringLiteral("Gain%1").arg(n);
        // A missing Gain value reads as 0. A value outside 0..4 is logged and replaced by 0, the
        // first range.
        int index = sensor.Params.IntValue(name, 0);
        if (!validRange(index)) {
            LogToProgramLog(QStringLiteral("TfmR561::InitExperiment: %1=%2 is no range, range 1 taken")
                                .arg(name)
                                .arg(index));
            index = 0;
        }
        groups[n]->SetItemIndex(index);
    }
    // The ranges go to the sensor before the base applies the rest of the work.
    sendGains();
    // MinX and MaxX are put back to their values on entry before the base call.
    MinX = minX;
    MaxX = maxX;
    TfmTwoChannel::InitExperiment(sensor);
    // Applying the work's interpolation re-reads the sensor's limits, which would replace
    // the voltage range the work keeps; the work's range is put back.
    double xMin = 0, xMax = 0;
    // The voltage range is restored only when both stored limits parse; otherwise XMin and XMax
    // stay as the base call left them.
    if (TryStrToFloatLocal(sensor.Params.Value(QStringLiteral("X_MIN")), xMin) &&
        TryStrToFloatLocal(sensor.Params.Value(QStringLiteral("X_MAX")), xMax)) {
        XMin = xMin;
        XMax = xMax;
        const double timeMin = MinX, timeMax = MaxX;
        const int page = nb->currentIndex();
        // SetXRange is applied with page 0 shown. The saved time range and the shown page are then
        // put back.
        nb->setCurrentIndex(0);
        SetXRange(XMin, XMax);
        MinX = timeMin;
        MaxX = timeMax;
        nb->setCurrentIndex(page);
    }
}

void TfmR561::SaveExperiment(IniFile &ini, const QString &section)
{
    // Calls TfmDatMeasureMDI::SaveExperiment directly, then writes the window's values to section
    // + "_Params", so "Work" gives "Work_Params". InitExperiment reads Gain0, Gain1, X_MIN and
    // X_MAX back from the sensor's params.
    TfmDatMeasureMDI::SaveExperiment(ini, section);
    const QString params = section + QStringLiteral("_Params");
    ini.writeInteger(params, QStringLiteral("Page"), nb->currentIndex());
    ini.writeInteger(params, QStringLiteral("Gain0"), Params->rgbCh0->ItemIndex());
    ini.writeInteger(params, QStringLiteral("Gain1"), Params->rgbCh1->ItemIndex());
    ini.writeString(params, QStringLiteral("X_MIN"), FloatToStrGeneral(XMin, DecimalSeparator()));
    ini.writeString(params, QStringLiteral("X_MAX"), FloatToStrGeneral(XMax, DecimalSeparator()));
}
