/*
 * Runs the oscilloscope window for five model codes, two of which have a single input. It works in
 * raw converter codes from 0 to 4095, with both zero lines at 2048. RawParams mirrors the sensor's
 * own replies, while Params holds the work settings that SetupDevice turns into a setup plan and
 * that experiments load and save. Data blocks go through Sweeps, and each complete sweep is either
 * drawn as up to two traces or, in the indicator view, averaged and shown in volts. On
 * single-input models the second channel is forced off in Init, InitExperiment and SetupDevice.
 */
#include "sensors/scopes/R541FM.h"

#include "core/LogFile.h"
#include "platform/IniFile.h"
#include "platform/NumberFormat.h"
#include "platform/plot/LineMarker.h"
#include "platform/plot/XYLine.h"
#include "platform/plot/XYPlot.h"
#include "sensors/common/ModalDialog.h"
#include "sensors/scopes/ScopeConversions.h"
#include "sensors/scopes/ScopeSweep.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <numeric>

namespace
{

// The number after each code is its input count. A count of 1 disables the second channel
// throughout the window.
const R541Model models[] = {
    {"R541", 2}, {"F541", 2}, {"F341", 2}, {"F547", 1}, {"R547", 1},
};

// Makes one large read-only readout with its caption, both in the given CSS colour. The stretches
// on either side centre the pair in its row, and setting the caption's buddy ties the caption to
// the field.
QLineEdit *makeIndicator(QWidget *parent, const char *name, const QString &label, const char *color,
                         QHBoxLayout *row)
{
    auto *caption = new QLabel(label, parent);
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(32);
    font.setItalic(true);
    caption->setFont(font);
    edit->setFont(font);
    const QString style = QStringLiteral("color: %1").arg(QLatin1String(color));
    caption->setStyleSheet(style);
    edit->setStyleSheet(style);
    edit->setFixedWidth(220);
    row->addStretch(1);
    row->addWidget(caption);
    row->addWidget(edit);
    row->addStretch(1);
    caption->setBuddy(edit);
    return edit;
}

// Radio buttons start hidden, but they still keep the checked states that experiments save and
// restore.
QRadioButton *makeRadio(QWidget *parent, const char *name, const QString &caption)
{
    auto *radio = new QRadioButton(caption, parent);
    radio->setObjectName(QString::fromLatin1(name));
    radio->hide();
    return radio;
}

} // namespace

// Matches the code exactly, case included. Any other code, an empty one included, gets the first
// entry, R541 with two inputs.
const R541Model &R541ModelOf(const QString &code)
{
    for (const R541Model &model : models)
        if (code == QLatin1String(model.code))
            return model;
    return models[0];
}

// Sets a raw-code Y range of 0 to 4095 and creates both dialogs, the view list, the hidden radio
// buttons, the indicator panel and the two plot buttons. The reply handlers are registered last.
TfmR541::TfmR541(QWidget *parent) : TfmSweepScope(2, parent)
{
    MaxY = 4095;
    MinY = 0;
    RawParams = new TfmF341_Params(this);
    Params = new TfmR541_Params(this);
    Plot0->LeftAxis()->SetMinMax(0, 4095);
    Plot0->BottomAxis()->SetCaption(QStringLiteral("t, мс"));
    ZeroLine0->SetPosition(2048);
    ZeroLine1->SetPosition(2048);

    acToolsDumbProperties = AddToolAction("acToolsDumbProperties", QStringLiteral("&Настройка..."),
                                          QStringLiteral("Настройка параметров осциллографа"));
    // acProperties is created but kept hidden; the visible settings action is
    // acToolsDumbProperties.
    acProperties = AddToolAction("acProperties", QStringLiteral("&Настройка..."),
                                 QStringLiteral("Настройка параметров осциллографа"));
    acProperties->setVisible(false);
    connect(acToolsDumbProperties, &QAction::triggered, this,
            [this] { Guarded([this] { acToolsDumbPropertiesExecute(); }); });

    cbView = new QComboBox(cbMDI);
    cbView->setObjectName(QStringLiteral("cbView"));
    cbView->addItems({QStringLiteral("Осциллограмма"), QStringLiteral("Цифровой индикатор")});
    AddToControlBar(cbView);
    connect(cbView, &QComboBox::activated, this, [this] { Guarded([this] { cbViewChange(); }); });
    chTime = makeRadio(cbMDI, "chTime", QStringLiteral("Время"));
    chChannel0 = makeRadio(cbMDI, "chChannel0", QStringLiteral("Канал №1"));
    chChannel1 = makeRadio(cbMDI, "chChannel1", QStringLiteral("Канал №2"));
    chChannel0->setChecked(true);
    for (QRadioButton *radio : {chTime, chChannel0, chChannel1})
        AddToControlBar(radio);

    // The indicator panel shares the client area with the plot, and cbViewChange keeps exactly one
    // of the two visible.
    auto *indicator = new QWidget(this);
    indicator->setObjectName(QStringLiteral("pnIndicator"));
    auto *column = new QVBoxLayout(indicator);
    auto *row0 = new QHBoxLayout, *row1 = new QHBoxLayout;
    lbeCh0 = makeIndicator(indicator, "lbeCh0", QStringLiteral("Канал 1, В : "), "red", row0);
    lbeCh1 = makeIndicator(indicator, "lbeCh1", QStringLiteral("Канал 2, В : "), "blue", row1);
    column->addStretch(1);
    column->addLayout(row0);
    column->addSpacing(10);
    column->addLayout(row1);
    column->addStretch(1);
    ClientLayout()->addWidget(indicator, 1);
    indicator->hide();

    bb1 = new QPushButton(QStringLiteral("1"), Plot0);
    bb1->setObjectName(QStringLiteral("bb1"));
    bb2 = new QPushButton(QStringLiteral("2"), Plot0);
    bb2->setObjectName(QStringLiteral("bb2"));
    // bb1 and bb2 stay hidden until a run stops, and FormResize places them at the plot's top
    // right.
    for (QPushButton *button : {bb1, bb2}) {
        button->setFixedSize(32, 24);
        button->hide();
    }
    connect(bb1, &QPushButton::clicked, this, [this] { Guarded([this] { bb1Click(); }); });
    connect(bb2, &QPushButton::clicked, this, [this] { Guarded([this] { bb2Click(); }); });
    registerReplies();
    sbMarker->hide();
    sbMarker->show();
}

void TfmR541::registerReplies()
{
    using Handler = std::function<void(const QString &, const QString &, bool &)>;
    auto exact = [this](const char *command, Handler handler) {
        ExactReplies.Add(QString::fromLatin1(command), std::move(handler));
    };
    // All four limit replies ignore their text: each one only resets MinY to 0 and reapplies the
    // current MaxY.
    auto limit = [this](const QString &, const QString &, bool &handled) {
        MinY = 0;
        SetYRange(MinY, MaxY);
        handled = true;
    };
    for (const char *command : {"MIN_VALUE0=?", "MAX_VALUE0=?", "MIN_VALUE1=?", "MAX_VALUE1=?"})
        exact(command, limit);
    // The reply is the item index itself, so "2" selects item 2. A non-number or a value past the
    // end of the list clears the selection.
    auto gain = [](QComboBox *list) {
        return [list](const QString &, const QString &reply, bool &handled) {
            bool isNumber = false;
            const int code = reply.trimmed().toInt(&isNumber);
            list->setCurrentIndex(isNumber && code >= 0 && code < list->count() ? code : -1);
            handled = true;
        };
    };
    exact("GAIN0=?", gain(RawParams->cbGain0));
    exact("GAIN1=?", gain(RawParams->cbGain1));
    // Coupling letter A maps to item 0 and D to item 1; anything else clears the list.
    auto coupling = [](QComboBox *list) {
        return [list](const QString &, const QString &reply, bool &handled) {
            const QString letter = reply.trimmed();
            list->setCurrentIndex(letter == QLatin1String("A") ? 0 : letter == QLatin1String("D") ? 1 : -1);
            handled = true;
        };
    };
    exact("CHANNEL0=?", coupling(RawParams->cbChannel0));
    exact("CHANNEL1=?", coupling(RawParams->cbChannel1));
    exact("DIRECTION=?", [this](const QString &, const QString &reply, bool &handled) {
        RawParams->cbDirection->setCurrentIndex(reply.startsWith(QLatin1Char('D'))   ? 1
                                                : reply.startsWith(QLatin1Char('U')) ? 0
                                                                                     : -1);
        handled = true;
    });
    exact("PACKET_SIZE=?", [this](const QString &, const QString &reply, bool &handled) {
        RawParams->lbePacketSize->setText(reply.trimmed());
        handled = true;
    });
    exact("HISTORY_SIZE=?", [this](const QString &, const QString &reply, bool &handled) {
        RawParams->lbeHistory->setText(reply.trimmed());
        handled = true;
    });
    exact("START_LEVEL=?", [this](const QString &c, const QString &r, bool &h) { OnGetStartLevel(c, r, h); });
    // A first character of 0, 1 or N picks item 0, 1 or 2. OnGetStartLevel chooses its gain list
    // from the item set here.
    exact("START_CHANNEL=?", [this](const QString &, const QString &reply, bool &) {
        const QChar first = reply.isEmpty() ? QChar() : reply.at(0);
        RawParams->cbStartChannel->setCurrentIndex(first == QLatin1Char('0')   ? 0
                                                   : first == QLatin1Char('1') ? 1
                                                   : first == QLatin1Char('N') ? 2
                                                                               : -1);
    });
    exact("FREQ=?", [this](const QString &c, const QString &r, bool &h) { OnGetFreq(c, r, h); });
    PrefixReplies.Add(QStringLiteral("CHANNELS"),
                      [this](const QString &c, const QString &r, bool &h) { OnChannels(c, r, h); });
}

// Converts the start level code to volts using the gain range of the trigger channel. Item 2 or no
// selection shows "0" and leaves the reply unhandled. A non-numeric code counts as 0, and a gain
// without a positive range shows an empty field.
void TfmR541::OnGetStartLevel(const QString &, const QString &reply, bool &handled)
{
    const int item = RawParams->cbStartChannel->currentIndex();
    QComboBox *gains = item == 0 ? RawParams->cbGain0 : item == 1 ? RawParams->cbGain1 : nullptr;
    if (!gains) {
        RawParams->lbeStartLevel->setText(QStringLiteral("0"));
        return;
    }
    bool isNumber = false;
    int code = reply.trimmed().toInt(&isNumber);
    if (!isNumber)
        code = 0;
    const double range = RawGainRange(gains->currentIndex());
    RawParams->lbeStartLevel->setText(
        range > 0 ? FormatFloat(QStringLiteral("0.0000"), CodeToVolts(range, code), DecimalSeparator())
                  : QString());
    handled = true;
}

// A one-character ASCII reply is used as a bit mask. "1" has code 49, so bit 0 is set and bit 1 is
// not, which turns on only channel 0; "3", code 51, sets both bits. Channel 1 stays off on a
// single-input model whatever the mask. A reply of any other length is consumed without change,
// and a single non-ASCII character is left unhandled. In every case the frequency range and value
// are queried next.
void TfmR541::OnChannels(const QString &, const QString &reply, bool &handled)
{
    if (reply.size() == 1 && reply.at(0).unicode() < 128) {
        const int bits = reply.at(0).unicode();
        RawParams->chChannel0->setChecked(bits & 1);
        RawParams->chChannel1->setChecked((bits & 2) && Model().channels > 1);
        Line0->SetActive(RawParams->chChannel0->isChecked());
        Line1->SetActive(RawParams->chChannel1->isChecked());
        handled = true;
    } else if (reply.size() != 1) {
        handled = true;
    }
    for (const char *query : {"MIN_FREQ=?", "MAX_FREQ=?", "FREQ=?"})
        SendCommand(QString::fromLatin1(query), 39);
}

// RawParams is deleted and its pointer cleared before the base teardown.
void TfmR541::BeforeDestroy()
{
    delete RawParams;
    RawParams = nullptr;
    TfmScopeWindow::BeforeDestroy();
}

// The gain and packet size queries go out before the base Init. A single-input model then gets
// fixed one-channel commands, has its second-channel controls disabled and greyed, and loses the
// last start-channel item, with item 0 selected. The sweep layout and the device setup are sent
// last.
void TfmR541::Init()
{
    for (const std::pair<const char *, int> &query :
         {std::pair<const char *, int>{"GAIN0=?", 1}, {"GAIN1=?", 1}, {"PACKET_SIZE=?", 39}})
        SendCommand(QString::fromLatin1(query.first), query.second);
    TfmDatMeasureMDI::Init();
    AskSweepState(true);
    if (Model().channels == 1) {
        for (const char *command :
             {"CHANNELS=1", "HISTORY_SIZE=0", "START_CHANNEL=0", "START_LEVEL=2048", "PACKET_SIZE=250"})
            SendCommand(QString::fromLatin1(command), 0);
        for (QWidget *control : std::initializer_list<QWidget *>{
                 RawParams->cbGain1, RawParams->cbChannel1, RawParams->cbChannel0, RawParams->chChannel1})
            control->setEnabled(false);
        for (QCheckBox *box : {Params->chChannel1, Params->chDrawSignal1, Params->chDrawZeroLine1}) {
            box->setChecked(false);
            box->setEnabled(false);
        }
        for (QComboBox *list : {Params->cbGain1, Params->cbSignalType1, Params->cbZeroPosition1}) {
            list->setEnabled(false);
            list->setStyleSheet(QStringLiteral("background-color: palette(button)"));
        }
        Params->cbChStartup->removeItem(Params->cbChStartup->count() - 1);
        Params->cbChStartup->setCurrentIndex(0);
    }
    SendSweepLayout();
    SetupDevice();
}

void TfmR541::InitExperiment(const tMySensor &sensor)
{
    TfmDatMeasureMDI::InitExperiment(sensor);
    const tNameValueList &p = sensor.Params;
    ApplyWorkTrigger(p);
    ApplyWorkCheck(Params->chChannel0, p, "Channel0");
    ApplyWorkItem(Params->cbGain0, p, "Gain0", 2);
    ApplyWorkItem(Params->cbZeroPosition0, p, "ZeroPosition0", 5);
    ApplyWorkCheck(Params->chDrawZeroLine0, p, "DrawZero0");
    ApplyWorkCheck(Params->chDrawSignal0, p, "DrawChannel0");
    ApplyWorkItem(Params->cbSignalType0, p, "SignalType0", 1);
    // Channel1 is applied only on two-input models. A single-input model instead logs a nonzero
    // Channel1, and its checkbox stays as Init left it.
    if (Model().channels > 1) {
        ApplyWorkCheck(Params->chChannel1, p, "Channel1");
    } else if (p.IntValue(QStringLiteral("Channel1"), 0) != 0) {
        // The sensor has one input: its second channel stays off.
        LogToProgramLog(QStringLiteral("Work parameter Channel1 ignored: ") + ModelCode +
                        QStringLiteral(" has one input"));
    }
    ApplyWorkItem(Params->cbGain1, p, "Gain1", 2);
    ApplyWorkItem(Params->cbZeroPosition1, p, "ZeroPosition1", 5);
    ApplyWorkCheck(Params->chDrawZeroLine1, p, "DrawZero1");
    ApplyWorkCheck(Params->chDrawSignal1, p, "DrawChannel1");
    ApplyWorkItem(Params->cbSignalType1, p, "SignalType1", 1);
    SetupDevice();
    // The three radios share a parent, so Qt keeps only one of them checked. They are applied in
    // the order time, chChannel1, chChannel0, and the last true flag wins. With every flag absent,
    // the defaults of 1 leave chChannel0 checked.
    if (p.IntValue(QStringLiteral("CheckedTime"), 1) != 0)
        chTime->setChecked(true);
    if (p.IntValue(QStringLiteral("Checked1"), 1) != 0)
        chChannel1->setChecked(true);
    if (p.IntValue(QStringLiteral("Checked0"), 1) != 0)
        chChannel0->setChecked(true);
    sbMarker->hide();
    sbMarker->show();
}

// Writes the work settings to section + "_Params": lists as item indexes, checkboxes as "1" or
// "0", and the start level as its text. The per-channel keys are the same ones InitExperiment
// reads back.
void TfmR541::SaveExperiment(IniFile &ini, const QString &section)
{
    TfmDatMeasureMDI::SaveExperiment(ini, section);
    const QString params = section + QStringLiteral("_Params");
    auto item = [&](const char *key, QComboBox *list) {
        ini.writeString(params, QString::fromLatin1(key), QString::number(list->currentIndex()));
    };
    auto check = [&](const char *key, bool on) {
        ini.writeString(params, QString::fromLatin1(key), on ? QStringLiteral("1") : QStringLiteral("0"));
    };
    item("Mode", Params->cbMode);
    item("TimePerCell", Params->cbFreq);
    item("StartChannel", Params->cbChStartup);
    ini.writeString(params, QStringLiteral("StartLevel"), Params->cbStartupLevel->currentText());
    item("StartDrection", Params->cbSignalType);
    item("StartPosition", Params->cbStartupPos);
    check("Channel0", Params->chChannel0->isChecked());
    item("Gain0", Params->cbGain0);
    item("ZeroPosition0", Params->cbZeroPosition0);
    check("DrawZero0", Params->chDrawZeroLine0->isChecked());
    check("DrawChannel0", Params->chDrawSignal0->isChecked());
    item("SignalType0", Params->cbSignalType0);
    check("Channel1", Params->chChannel1->isChecked());
    item("Gain1", Params->cbGain1);
    item("ZeroPosition1", Params->cbZeroPosition1);
    check("DrawZero1", Params->chDrawZeroLine1->isChecked());
    check("DrawChannel1", Params->chDrawSignal1->isChecked());
    item("SignalType1", Params->cbSignalType1);
    SetupDevice();
    check("CheckedTime", chTime->isChecked());
    check("Checked0", chChannel0->isChecked());
    check("Checked1", chChannel1->isChecked());
}

// Takes the dialog's settings and forces channel 1 off on a single-input model. It then applies
// the voltage setup plan together with the two zero-line heights chosen in Params.
void TfmR541::SetupDevice()
{
    ScopeSettings settings = Params->Settings();
    if (Model().channels == 1)
        settings.channel[1] = false;
    ApplySetupPlan(settings, PlanVoltageSetup(settings),
                   ZeroLineHeight(Params->cbZeroPosition0->currentIndex()),
                   ZeroLineHeight(Params->cbZeroPosition1->currentIndex()));
}

TfmScopeParams &TfmR541::ScopeParams() const
{
    return *Params;
}

int TfmR541::ZeroItem(double height) const
{
    return ZeroItemOfHeight(height);
}

QString TfmR541::ChannelCaption(int channel) const
{
    // Channel 0 gives "U0, B".
    return QStringLiteral("U%1, B").arg(channel);
}

// Locks the view choice and hides bb1 and bb2 for the run. Sweeps then collects PacketSize values
// for each active trace.
void TfmR541::StartMeasure()
{
    TfmDatMeasureMDI::StartMeasure();
    BeginRun();
    UpdateXRange();
    Plot0->LeftAxis()->SetMinMax(MinY, MaxY);
    cbView->setEnabled(false);
    bb1->hide();
    bb2->hide();
    // The indicator shows every sweep, also in the single shot.
    Sweeps.Start(PacketSize, Line0->Active(), Line1->Active(),
                 Params->cbMode->currentIndex() == SingleShotMode && cbView->currentIndex() != 1);
}

// Undoes StartMeasure's locks: the view list is enabled again and bb1 and bb2 return, while bb0 is
// hidden.
void TfmR541::StopMeasure()
{
    EndSweepRun();
    sbMarker->hide();
    sbMarker->show();
    cbView->setEnabled(true);
    bb1->show();
    bb2->show();
    bb0->hide();
    TfmDatMeasureMDI::StopMeasure();
}

// Blocks from both channels go into Sweeps, and nothing changes on screen until TakeNewest yields
// a complete sweep. That sweep goes to the readouts in view 1 and to the plot otherwise.
void TfmR541::AddData(const std::vector<double> &values, quint8 channel)
{
    Sweeps.Add(channel, values);
    std::vector<double> codes0, codes1;
    if (!Sweeps.TakeNewest(codes0, codes1))
        return;
    if (cbView->currentIndex() == 1) {
        ShowIndicator(codes0, 0);
        ShowIndicator(codes1, 1);
        return;
    }
    DrawSweep(codes0, codes1);
}

// Shows the sweep's mean code in volts, converted through the channel's gain range; codes 2000 and
// 2100, for example, average to 2050. Without a valid gain item the raw mean is shown, and an
// empty sweep leaves the field as it was.
void TfmR541::ShowIndicator(const std::vector<double> &codes, int channel)
{
    if (codes.empty())
        return;
    const double mean = std::accumulate(codes.begin(), codes.end(), 0.0) / double(codes.size());
    const int item = (channel == 0 ? Params->cbGain0 : Params->cbGain1)->currentIndex();
    const auto gains = ScopeGains();
    const double volts =
        item >= 0 && item < int(gains.size()) ? CodeToVolts(gains[size_t(item)].range, mean) : mean;
    (channel == 0 ? lbeCh0 : lbeCh1)->setText(Formatted(FormatY, volts));
}

// Drop-outs are filtered only when exactly one trace is active. Codes are rewritten in place into
// plot heights from the gain item and the zero line's position, so the caller's vectors no longer
// hold raw codes afterwards.
void TfmR541::DrawSweep(std::vector<double> &codes0, std::vector<double> &codes1)
{
    const bool single = Line0->Active() != Line1->Active();
    const std::tuple<XYLine *, LineMarker *, QComboBox *, std::vector<double> *> traces[] = {
        {Line0, ZeroLine0, Params->cbGain0, &codes0}, {Line1, ZeroLine1, Params->cbGain1, &codes1}};
    for (const auto &[line, zero, gain, codes] : traces) {
        if (!line->Active())
            continue;
        if (single)
            FilterDropOuts(*codes);
        const int item = gain->currentIndex();
        const double z = zero->Position();
        for (double &code : *codes)
            code = CodeToPlotHeight(item, z, code);
        DrawTrace(line, *codes);
    }
}

// The indicator view forces automatic mode, start channel N and D coupling on both channels,
// sending each setting to the sensor, and clears both readouts. Returning to the plot shows bb0
// only if a trace has points. The indicator is visible exactly when the plot is hidden.
void TfmR541::cbViewChange()
{
    QWidget *indicator = lbeCh0->parentWidget();
    if (cbView->currentIndex() == 1) {
        Plot0->hide();
        bb0->hide();
        Params->cbMode->setCurrentIndex(0);
        SendCommand(QStringLiteral("START_CHANNEL=N"), 0);
        Params->cbSignalType0->setCurrentIndex(0);
        SendCommand(QStringLiteral("CHANNEL0=D"), 0);
        Params->cbSignalType1->setCurrentIndex(0);
        SendCommand(QStringLiteral("CHANNEL1=D"), 0);
        lbeCh0->clear();
        lbeCh1->clear();
    } else {
        Plot0->show();
        bb0->setVisible(Line0->Count() > 0 || Line1->Count() > 0);
    }
    indicator->setVisible(Plot0->isHidden());
}

// bb0 and bb2 share the same spot at the plot's top right, and bb1 sits one button width further
// left. Raising all three keeps them above the plot.
void TfmR541::FormResize()
{
    const int top = 5;
    bb0->move(Plot0->width() - bb0->width() - 5, top);
    bb2->move(Plot0->width() - bb2->width() - 5, top);
    bb1->move(Plot0->width() - 2 * bb1->width() - 10, top);
    bb0->raise();
    bb2->raise();
    bb1->raise();
}
