/*
 * Drives the hub window, where each of the hub's ports carries a sub-sensor addressed by
 * SRC_CHANNEL=c. Init sizes the channels from the device facts given by the hub device lookup,
 * then selects each port in turn. The reply handlers read the sub-sensor's name, model, ranges and
 * calibration table, and create a settings frame for each model that has one. A six-axis
 * sub-sensor takes six consecutive channels, three acceleration and three angular-rate axes, which
 * the ACC and GYRO range replies fill. Channels are bound to experiment sensors through keys of
 * the form own code '.' model, and SendPointOnSync sends each bound channel's curve to the table
 * in its own units.
 */
#include "multisensor/MultiSensorFM.h"

#include "core/Exceptions.h"
#include "core/Functions.h"
#include "core/LogFile.h"
#include "core/SettingValue.h"
#include "measure/MeasureHost.h"
#include "multisensor/FrameCommandLine.h"
#include "multisensor/SettingsFM.h"
#include "multisensor/SettingsFR.h"
#include "platform/AppMessage.h"
#include "platform/plot/XYPlot.h"
#include "platform/widgets/MessageBox.h"
#include "sensors/common/ModalDialog.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>
#include <QToolButton>
#include <memory>

namespace
{
// Set through SetHubDeviceLookup. While it is empty, Init throws and the settings action stays
// disabled.
HubDeviceLookup &deviceLookup()
{
    static HubDeviceLookup lookup;
    return lookup;
}

// Cycled by channel index modulo 7, so channel 7 takes the first colour again.
const PlotColor channelColors[] = {PlotColors::Red,     PlotColors::Blue,  PlotColors::Green,
                                   PlotColors::Fuchsia, PlotColors::Olive, PlotColors::Aqua,
                                   PlotColors::Purple};
// The colours of a six-axis group, indexed by each axis's offset from the group's first channel.
const PlotColor sixAxisColors[] = {PlotColors::Red,    PlotColors::Blue, PlotColors::Fuchsia,
                                   PlotColors::Maroon, PlotColors::Navy, PlotColors::Purple};
const QString sixAxis = QStringLiteral("N383");

// Puts the channel box back to the channel the user had chosen, without a change signal,
// however the channel-by-channel work that moved it ends.
struct ComboIndexRestore {
    QComboBox *box;
    int index;
    ~ComboIndexRestore()
    {
        const QSignalBlocker block(box);
        box->setCurrentIndex(index);
    }
};

// Only the first 255 characters are parsed. Anything that is not a whole number gives -1, which
// the callers treat as no channel.
int channelNumber(const QString &text)
{
    return StrToIntDefault(text.left(255).trimmed(), -1);
}
} // namespace

void SetHubDeviceLookup(HubDeviceLookup lookup)
{
    deviceLookup() = std::move(lookup);
}

TfmMultiSensor::TfmMultiSensor(QWidget *parent) : TfmHubChannels(parent)
{
    setObjectName(QStringLiteral("fmMultiSensor"));
    using Handler = void (TfmMultiSensor::*)(const QString &, const QString &, bool &);
    auto bind = [this](Handler handler) {
        return [this, handler](const QString &command, const QString &reply, bool &handled) {
            (this->*handler)(command, reply, handled);
        };
    };
    ExactReplies.Add(QStringLiteral("SRC_CHANNEL=?"), bind(&TfmMultiSensor::OnGetSourceChannel));
    PrefixReplies.Add(QStringLiteral("SRC_CHANNEL"), bind(&TfmMultiSensor::OnSetSourceChannel));
    ExactReplies.Add(QStringLiteral("NAME=?"), bind(&TfmMultiSensor::OnGetName));
    ExactReplies.Add(QStringLiteral("HW_NAME=?"), bind(&TfmMultiSensor::OnGetHardwareName));
    ExactReplies.Add(QStringLiteral("ACC_MIN_VALUE=?"), bind(&TfmMultiSensor::OnGetAccMinValue));
    ExactReplies.Add(QStringLiteral("ACC_MAX_VALUE=?"), bind(&TfmMultiSensor::OnGetAccMaxValue));
    ExactReplies.Add(QStringLiteral("GYRO_MIN_VALUE=?"), bind(&TfmMultiSensor::OnGetGyroMinValue));
    ExactReplies.Add(QStringLiteral("GYRO_MAX_VALUE=?"), bind(&TfmMultiSensor::OnGetGyroMaxValue));

    acToolsSettings = new QAction(QStringLiteral("Настройки датчика"), this);
    acToolsSettings->setObjectName(QStringLiteral("acToolsSettings"));
    acToolsSettings->setToolTip(QStringLiteral("Изменить настройки каналов датчика"));
    acToolsSettings->setEnabled(false);
    alTools->addAction(acToolsSettings);
    auto *tbToolsSettings = new QToolButton(cbMDI);
    tbToolsSettings->setObjectName(QStringLiteral("tbToolsSettings"));
    tbToolsSettings->setDefaultAction(acToolsSettings);
    AddToControlBar(tbToolsSettings);

    Settings = new TfmSettings(this);

    connect(cbChannel, &QComboBox::activated, this, [this] { Guarded([this] { cbChannelChange(); }); });
    // Runs after the base's handler, which has sent the new mode.
    connect(cbInterpol, &QComboBox::activated, this, [this] { Guarded([this] { AfterInterpolChange(); }); });
    connect(acToolsSettings, &QAction::triggered, this,
            [this] { Guarded([this] { acToolsSettingsExecute(); }); });
}

TfmMultiSensor::~TfmMultiSensor()
{
    delete Settings;
    Settings = nullptr;
}

QString TfmMultiSensor::OwnCode() const
{
    // A non-empty ModelCode wins. Otherwise the measure host's code for Tag is used, or an empty
    // string when there is no host.
    if (!ModelCode.isEmpty())
        return ModelCode;
    const MeasureHost *host = MeasureHost::Get();
    return host ? host->SensorModelCode(Tag) : QString();
}

bool TfmMultiSensor::IsLogarithmic(int channel) const
{
    // at() throws for a channel outside the vector.
    return Channels.at(size_t(channel)).Model == QLatin1String("G881");
}

QString TfmMultiSensor::ChannelEntry(int channel) const
{
    const tMultiSensorInfo &c = Channels.at(size_t(channel));
    // A channel with no model gets no combo entry. Init never selects the later channels of a
    // six-axis group, so they keep an empty model and the group shows as one entry.
    if (c.Model.isEmpty())
        return QString();
    return c.Model == sixAxis ? QStringLiteral("Акселерометр") : c.Name;
}

void TfmMultiSensor::SelectChannel(int channel)
{
    SendCommand(QStringLiteral("SRC_CHANNEL=") + QString::number(channel), 0);
}

void TfmMultiSensor::Init()
{
    const HubDeviceLookup &lookup = deviceLookup();
    const std::optional<HubDeviceFacts> device = lookup ? lookup(Tag) : std::nullopt;
    if (!device)
        throw Exception(QStringLiteral("Can not get device"));
    // The two hub names tested have five channels beyond their ports. A negative port count gives
    // no channels.
    int n = device->Ports;
    if (device->Name == QLatin1String("SY47") || device->Name == QLatin1String("SY41"))
        n += 5;
    Channels.assign(size_t(std::max(n, 0)), tMultiSensorInfo());
    for (int c = 0; c < n; ++c) {
        tMultiSensorInfo &info = Channels[size_t(c)];
        info.Name = QStringLiteral("Датчик ") + QString::number(c);
        // Channel 0 starts with a placeholder model. The other channels stay empty until the
        // HW_NAME=? reply of their selection fills them.
        info.Model = c == 0 ? QStringLiteral("SENSOR") : QString();
        MakeChannelVisuals(c, channelColors[c % 7]);
    }

    TfmDatMeasureMDI::Init();

    // The model is tested after SelectChannel because the selection's HW_NAME=? reply sets it.
    // Example: with 8 channels and a six-axis sensor at 4, channels 4 to 7 take its first four
    // colours and are disabled, then c jumps to 10 and the loop ends.
    for (int c = 0; c < n;) {
        SelectChannel(c);
        if (Channels[size_t(c)].Model == sixAxis) {
            // The group's colours; a group cut short by the end of the channels keeps the
            // channels that exist.
            for (int k = c; k < ChannelEnd(c, 6); ++k) {
                SetChannelColor(k, sixAxisColors[k - c]);
                Channels[size_t(k)].Enabled = false;
            }
            c += 6;
        } else {
            ++c;
        }
    }
    Settings->Prepare();
    Panel1->hide();
    RebuildChannelControls();
    ApplyChannelChecks();
    acToolsSettingsUpdate();
}

void TfmMultiSensor::askChannelDescription(int channel)
{
    // NAME and HW_NAME are sent first, and the range queries are chosen after them from the model
    // that the HW_NAME reply stored. A six-axis sensor gets the four ACC/GYRO limits; any other
    // gets the single range, caption and units.
    SendCommand(QStringLiteral("NAME=?"), 39);
    SendCommand(QStringLiteral("HW_NAME=?"), 39);
    const QStringList ranges =
        Channels[size_t(channel)].Model == sixAxis
            ? QStringList{QStringLiteral("ACC_MIN_VALUE=?"), QStringLiteral("ACC_MAX_VALUE=?"),
                          QStringLiteral("GYRO_MIN_VALUE=?"), QStringLiteral("GYRO_MAX_VALUE=?")}
            : QStringList{QStringLiteral("MIN_VALUE=?"), QStringLiteral("MAX_VALUE=?"),
                          QStringLiteral("CAPTION=?"), QStringLiteral("UNITS=?")};
    for (const QString &query : ranges)
        SendCommand(query, 39);
}

void TfmMultiSensor::OnSetSourceChannel(const QString &command, const QString &, bool &handled)
{
    const qsizetype eq = command.indexOf(QLatin1Char('='));
    // "SRC_CHANNEL=12" gives 12. A command with no '=' or a non-number gives -1 and leaves the
    // reply unhandled.
    const int number = eq < 0 ? -1 : channelNumber(command.mid(eq + 1));
    if (number == -1)
        return;
    if (number < -1 || number >= int(Channels.size()))
        throw Exception(QStringLiteral("Unknown SubChannel"));
    CurrentChannel = number;
    TableLetter = QLatin1Char('?');
    askChannelDescription(number);
    SendCommand(QStringLiteral("TABLE=?"), 1);
    if (TableLetter == QLatin1Char('?')) {
        SendCommand(QStringLiteral("ADC_REF"), 39);
        SendCommand(QStringLiteral("ADC_DROP"), 39);
    }
    tMultiSensorInfo &c = Channels[size_t(number)];
    c.TableKind = char(TableLetter.toLatin1());
    // A six-axis channel is never Enabled, so under Adc interpolation AfterInterpolChange unchecks
    // it even when a table was found.
    c.Enabled = TableLetter != QLatin1Char('?') && c.Model != sixAxis;
    handled = true;
    // cbChannel lists only the channels with an entry, so the channel number is mapped to its
    // position in the box.
    SelectCombo(cbChannel, ComboPosition(number));
    UpdateCalibrationActions();
}

void TfmMultiSensor::OnGetSourceChannel(const QString &, const QString &reply, bool &handled)
{
    const int number = channelNumber(reply);
    if (number == -1)
        return;
    if (number < 0 || number >= int(Channels.size()))
        throw Exception(QStringLiteral("Unknown SubChannel"));
    CurrentChannel = number;
    askChannelDescription(number);
    // This reply always reads the ADC values and the mode, and it leaves TableKind and Enabled
    // unchanged.
    SendCommand(QStringLiteral("ADC_REF"), 39);
    SendCommand(QStringLiteral("ADC_DROP"), 39);
    SendCommand(QStringLiteral("MODE=?"), 1);
    SendCommand(QStringLiteral("TABLE=?"), 1);
    handled = true;
    SelectCombo(cbChannel, ComboPosition(number));
}

void TfmMultiSensor::OnGetName(const QString &, const QString &reply, bool &handled)
{
    // Applies to the channel of the last select. at() throws if CurrentChannel is out of range.
    tMultiSensorInfo &c = Channels.at(size_t(CurrentChannel));
    c.Name = reply.trimmed();
    if (c.Line)
        c.Line->SetCaption(GetRangeLabel(c));
    handled = true;
}

void TfmMultiSensor::OnGetHardwareName(const QString &, const QString &reply, bool &handled)
{
    tMultiSensorInfo &c = Channels.at(size_t(CurrentChannel));
    c.Model = reply.trimmed();
    // A frame is made once per channel, on its first HW_NAME reply. CreateSettingsFrame may give
    // none for the model, and then the channel has no settings. A new frame has its current
    // settings read from the sensor at once.
    if (!Settings->FindFrame(CurrentChannel)) {
        if (TfrSettings *frame = CreateSettingsFrame(c)) {
            frame->Assign(c, c.Model, CurrentChannel);
            Settings->AddFrame(frame);
            QueryFrameSettings(frame);
        }
    }
    handled = true;
}

void TfmMultiSensor::SixAxis(const QString &reply, bool &handled, int offset, bool isMax)
{
    // The reply is marked handled even when Editor is set, so it is taken but not applied.
    handled = true;
    if (Editor)
        return;
    static const char *const names[] = {"Ускорение X",     "Ускорение Y",     "Ускорение Z",
                                        "Угл. скорость X", "Угл. скорость Y", "Угл. скорость Z"};
    static const char *const captions[] = {"ax", "ay", "az", "wx", "wy", "wz"};
    const double value = StrToFloatLocal(FixDecimalSeparator(reply.trimmed()));
    // The acceleration axes sit at the group's first three channels and the angular-rate axes at
    // the next three. Example: a gyro maximum with CurrentChannel 2 gives first = 5 and writes Max
    // of channels 5 to 7 with names 3 to 5. A group cut short at the vector's end writes only the
    // channels that exist.
    const int first = CurrentChannel + offset;
    for (int k = first; k < ChannelEnd(first, 3); ++k) {
        tMultiSensorInfo &c = Channels[size_t(k)];
        c.Name = QString::fromUtf8(names[offset + k - first]);
        c.Units = offset == 0 ? QStringLiteral("м/c^2") : QStringLiteral("рад/c");
        c.Caption = QString::fromUtf8(captions[offset + k - first]);
        (isMax ? c.Max : c.Min) = value;
        if (c.Line)
            c.Line->SetCaption(GetRangeLabel(c));
    }
}

void TfmMultiSensor::OnGetAccMinValue(const QString &, const QString &reply, bool &handled)
{
    SixAxis(reply, handled, 0, false);
}

void TfmMultiSensor::OnGetAccMaxValue(const QString &, const QString &reply, bool &handled)
{
    SixAxis(reply, handled, 0, true);
}

void TfmMultiSensor::OnGetGyroMinValue(const QString &, const QString &reply, bool &handled)
{
    SixAxis(reply, handled, 3, false);
}

void TfmMultiSensor::OnGetGyroMaxValue(const QString &, const QString &reply, bool &handled)
{
    SixAxis(reply, handled, 3, true);
}

void TfmMultiSensor::cbChannelChange()
{
    // cbChannel lists only the channels with a sub-sensor: its position counts those.
    int position = cbChannel->currentIndex();
    for (size_t c = 0; c < Channels.size(); ++c) {
        if (ChannelEntry(int(c)).isEmpty())
            continue;
        if (position-- == 0) {
            SelectChannel(int(c));
            break;
        }
    }
    UpdateCalibrationActions();
}

void TfmMultiSensor::AfterInterpolChange()
{
    // Re-selects every channel with a model, so each one re-reads its description and table and
    // updates Enabled. The later channels of a six-axis group are skipped.
    for (size_t c = 0; c < Channels.size(); ++c)
        if (!Channels[c].Model.isEmpty())
            SelectChannel(int(c));
    // Under Adc, any checked channel without Enabled is unchecked and its line hidden. This covers
    // every six-axis channel, and the list's signals stay blocked meanwhile.
    if (cbInterpol->currentIndex() == Adc) {
        const QSignalBlocker block(chList);
        for (int i = 0; i < chList->count() && size_t(i) < Channels.size(); ++i)
            if (chList->item(i)->checkState() == Qt::Checked && !Channels[size_t(i)].Enabled) {
                Channels[size_t(i)].Line->SetActive(false);
                chList->item(i)->setCheckState(Qt::Unchecked);
            }
    }
    SelectCombo(cbMode, 0);
    cbMode->setEnabled(cbInterpol->currentIndex() == Linear);
    ApplyChannelChecks();
}

void TfmMultiSensor::StartMeasure()
{
    TfmHubChannels::StartMeasure();
    // The settings action depends on whether the device is measuring, so it is re-evaluated after
    // each start and each stop.
    acToolsSettingsUpdate();
}

void TfmMultiSensor::StopMeasure()
{
    TfmHubChannels::StopMeasure();
    acToolsSettingsUpdate();
}

void TfmMultiSensor::acToolsSettingsUpdate()
{
    const HubDeviceLookup &lookup = deviceLookup();
    const std::optional<HubDeviceFacts> device = lookup ? lookup(Tag) : std::nullopt;
    acToolsSettings->setEnabled(device && !device->Measuring && Settings && Settings->HasFrames());
}

void TfmMultiSensor::acToolsSettingsExecute()
{
    if (!Settings)
        return;
    Settings->setWindowTitle(acToolsSettings->text());
    if (RunModal(Settings) != QDialog::Accepted)
        return;
    // Restores cbMultiSensor on every exit, since each select below can move it.
    const ComboIndexRestore restore{cbMultiSensor, cbMultiSensor->currentIndex()};
    // Only channels that have a settings frame are selected and given the dialog's settings.
    for (size_t c = 0; c < Channels.size(); ++c)
        if (TfrSettings *frame = Settings->FindFrame(int(c))) {
            SelectChannel(int(c));
            ApplyFrameSettings(frame);
        }
}

void TfmMultiSensor::ApplyFrameSettings(TfrSettings *frame)
{
    sendFrameCommands(frame, true);
}

void TfmMultiSensor::QueryFrameSettings(TfrSettings *frame)
{
    sendFrameCommands(frame, false);
}

void TfmMultiSensor::sendFrameCommands(TfrSettings *frame, bool set)
{
    if (!frame)
        return;
    // The frame reads the replies to its own commands.
    ActiveFrame = frame;
    // The guard clears ActiveFrame on any exit, an exception included, so later replies stop going
    // to the frame.
    const auto clear = qScopeGuard([this] { ActiveFrame = nullptr; });
    QStringList lines;
    if (set)
        frame->GetSetCommands(&lines);
    else
        frame->GetQueryCommands(&lines);
    for (const QString &text : lines) {
        // Only lines with a non-negative reply length are sent. When setting, a TUNING line is
        // reported to the user instead, and any other line is skipped.
        const FrameCommandLine line = SplitFrameCommandLine(text, set ? -100 : -1);
        if (line.ReplyLength >= 0) {
            SendCommand(line.Command, line.ReplyLength);
        } else if (set && line.ReplyLength == -1 && line.Command == QLatin1String("TUNING")) {
            // The hub relays commands to its sub-sensors but cannot carry a tuning run.
            LogToProgramLog(
                QStringLiteral("TfmMultiSensor: tuning of sub-sensor %1 on channel %2 through the hub "
                               "is not available")
                    .arg(frame->Model)
                    .arg(frame->Channel));
            ShowMessage(
                this,
                QStringLiteral("Настройка датчика %1 через концентратор недоступна. Подключите датчик "
                               "напрямую.")
                    .arg(frame->Model),
                20001, QMessageBox::Information);
        }
    }
}

void TfmMultiSensor::OnReply(const QString &command, const QString &reply, bool showErrors)
{
    // The active frame sees each reply before the window's own handling does.
    if (ActiveFrame)
        ActiveFrame->ParseReply(command, reply);
    TfmHubChannels::OnReply(command, reply, showErrors);
}

QString TfmMultiSensor::KeyOf(int channel) const
{
    return OwnCode() + QLatin1Char('.') + Channels.at(size_t(channel)).Model;
}

int TfmMultiSensor::ChannelOfKey(const QString &code) const
{
    // Channels without a model are never matched. With duplicate keys the lowest channel wins.
    for (size_t c = 0; c < Channels.size(); ++c)
        if (!Channels[c].Model.isEmpty() && KeyOf(int(c)) == code)
            return int(c);
    return -1;
}

bool TfmMultiSensor::AcceptsSensor(const tMySensor &sensor) const
{
    const auto matches = [this](const QString &code) { return ChannelOfKey(code) >= 0; };
    if (matches(sensor.Name))
        return true;
    for (const tMySensor &alternative : sensor.Alternatives)
        if (matches(alternative.Name))
            return true;
    return false;
}

tMySensor TfmMultiSensor::BindSensor(const tMySensor &sensor)
{
    // The sensor's own name is tried first, then its alternatives in order. The channel stores the
    // sensor's own name as ExperimentKey even when an alternative matched, and the alternative is
    // what gets returned. With no match nothing changes and an empty sensor is returned.
    int channel = ChannelOfKey(sensor.Name);
    tMySensor bound = sensor;
    if (channel < 0) {
        bound = tMySensor();
        for (const tMySensor &alternative : sensor.Alternatives) {
            channel = ChannelOfKey(alternative.Name);
            if (channel >= 0) {
                bound = alternative;
                break;
            }
        }
    }
    if (channel < 0)
        return tMySensor();
    Channels[size_t(channel)].ExperimentKey = sensor.Name;
    SensorCode = sensor.Name;
    return bound;
}

void TfmMultiSensor::UnbindSensor()
{
    TfmHubChannels::UnbindSensor();
    for (tMultiSensorInfo &c : Channels)
        c.ExperimentKey.clear();
}

void TfmMultiSensor::InitExperiment(const tMySensor &sensor)
{
    TfmHubChannels::InitExperiment(sensor);
    // The plot keeps its common percent scale whatever range the work gives the sensor.
    MinY = 0;
    MaxY = 100;
    Plot0->LeftAxis()->SetMinMax(0, 100);
    // Only a channel keyed by the sensor's own name is found here. A channel bound through an
    // alternative gives -1.
    const int channel = ChannelOfKey(sensor.Name);
    if (channel >= 0) {
        const ComboIndexRestore restore{cbMultiSensor, cbMultiSensor->currentIndex()};
        if (TfrSettings *frame = Settings->FindFrame(channel)) {
            SelectChannel(channel);
            frame->LoadSettings(sensor.Params);
            ApplyFrameSettings(frame);
        }
    }
    if (channel >= 0 && Channels[size_t(channel)].Model == sixAxis) {
        static const char *const keys[] = {"AccX_Enable",  "AccY_Enable",  "AccZ_Enable",
                                           "GyroX_Enable", "GyroY_Enable", "GyroZ_Enable"};
        {
            const QSignalBlocker block(chList);
            // Each axis's check comes from its *_Enable parameter, which defaults to 1 (shown).
            // The checks are set with signals blocked and applied once afterwards.
            for (int k = channel; k < ChannelEnd(channel, 6) && k < chList->count(); ++k)
                chList->item(k)->setCheckState(
                    sensor.Params.IntValue(QString::fromLatin1(keys[k - channel]), 1) == 1 ? Qt::Checked
                                                                                           : Qt::Unchecked);
        }
        ApplyChannelChecks();
    }
    // The horizontal marker is on only when HorizMarker is 1; it is off by default.
    sbMarker->setChecked(sensor.Params.IntValue(QStringLiteral("HorizMarker"), 0) == 1);
}

void TfmMultiSensor::OnUnusedInExperiment()
{
    {
        const QSignalBlocker block(chList);
        // Bound channels are checked and unbound ones unchecked. A six-axis group is judged by its
        // first channel: if it is unbound, all its axes are unchecked; if it is bound, the axes
        // keep their checks.
        for (size_t c = 0; c < Channels.size() && int(c) < chList->count();) {
            if (Channels[c].Model == sixAxis) {
                if (Channels[c].ExperimentKey.isEmpty())
                    for (int k = int(c); k < ChannelEnd(int(c), 6) && k < chList->count(); ++k)
                        chList->item(k)->setCheckState(Qt::Unchecked);
                c += 6;
                continue;
            }
            chList->item(int(c))->setCheckState(Channels[c].ExperimentKey.isEmpty() ? Qt::Unchecked
                                                                                    : Qt::Checked);
            ++c;
        }
    }
    ApplyChannelChecks();
}

void TfmMultiSensor::FillTableChooser()
{
    ResetTableChooser();
}

void TfmMultiSensor::bb0Click()
{
    // The points go to the table before the SyncPointStore message is posted for Tag.
    SendPointOnSync();
    PostAppMessage(AppMsg::SyncPointStore, Tag, 0);
}

void TfmMultiSensor::SendPointOnSync()
{
    XYLine scratch(nullptr);
    // SensorCode is switched to each bound channel's key, so each table entry is filed under that
    // channel's sensor. It is put back at the end.
    const QString ownKey = SensorCode;
    for (size_t c = 0; c < Channels.size(); ++c) {
        const tMultiSensorInfo &info = Channels[c];
        if (info.ExperimentKey.isEmpty())
            continue;
        SensorCode = info.ExperimentKey;
        const double hLine = hLineMarker0->Position();
        const double hStatic = hStaticMarker0->Position();
        // A six-axis channel sends its whole group, and k runs only over the channels that exist.
        const int width = info.Model == sixAxis ? 6 : 1;
        // The level markers measure one amplitude per quantity: of the three axes of the
        // acceleration (or of the angular rate) only the first line taken carries them, so
        // that the table gets one amplitude per group, not one per axis.
        bool levelsGiven = false;
        for (int k = int(c); k < ChannelEnd(int(c), width); ++k) {
            // Resets at the group's first and fourth channels, where the acceleration and
            // angular-rate triples start. Example: with axis X off and Y and Z on, Y carries the
            // levels and Z none.
            if ((k - int(c)) % 3 == 0)
                levelsGiven = false;
            const tMultiSensorInfo &axis = Channels[size_t(k)];
            if (!axis.Line || !axis.Line->Active())
                continue;
            // The markers and the curve are in percent of the channel's range. They are turned
            // into the channel's units for this send, and the marker positions are restored after
            // the group.
            hLineMarker0->SetPosition(PercentToValue(hLine, k));
            hStaticMarker0->SetPosition(PercentToValue(hStatic, k));
            scratch.Clear();
            scratch.SetActive(axis.Line->Active());
            scratch.SetTag(axis.Line->Tag());
            for (int i = 0; i < axis.Line->Count(); ++i)
                scratch.AddXY(axis.Line->X(i), PercentToValue(axis.Line->Y(i), k));
            const bool levels = !levelsGiven;
            SendPointToTable(this, LineMarker0, StaticMarker0, &scratch, true,
                             levels && hLineMarker0->Visible() ? hLineMarker0 : nullptr,
                             levels && hStaticMarker0->Visible() ? hStaticMarker0 : nullptr);
            // The group's levels are used up only by a send that carried a visible level marker.
            if (hLineMarker0->Visible() || hStaticMarker0->Visible())
                levelsGiven = true;
        }
        hLineMarker0->SetPosition(hLine);
        hStaticMarker0->SetPosition(hStatic);
        // Together with the loop's own step, this moves past all six channels of the group.
        if (info.Model == sixAxis)
            c += 5;
    }
    SensorCode = ownKey;
}
