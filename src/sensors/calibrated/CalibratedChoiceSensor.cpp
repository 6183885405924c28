/*
 * Keeps a table of CalibratedChoiceModel rows, one per window class, and a window that builds
 * itself from one row. The constructor turns each SensorChoice into a control-bar combo box,
 * wiring its activation to ChoiceChange and its reply prefix to OnChoice, and adds the zero button
 * with its timer when the row names one. Init asks each setting with "KEY=?"; OnChoice selects an
 * item from the reply and then asks for the limits; ChoiceChange sends "KEY=x" for the chosen
 * item. Measuring disables the controls, and InitExperiment lets a work parameter pick an item
 * before or after the base binding.
 */
#include "sensors/calibrated/CalibratedChoiceSensor.h"

#include "catalogue/MySensor.h"
#include "core/Exceptions.h"
#include "measure/WindowClock.h"
#include "platform/plot/XYPlot.h"

#include <QComboBox>
#include <QToolButton>
#include <cstring>
#include <utility>

namespace
{
// Maps the Newtons work parameter to an item: 1 gives item 0 (Ньютоны), any other value gives item
// 1 (Граммы).
int newtonsItem(int value)
{
    return value == 1 ? 0 : 1;
}

// Without letters the index is sent in decimal: choosing ±3000 мА sends "RANGE=1", and a reply "1"
// selects it again.
const SensorChoice rangeR641{.name = "cbRange", .items = {"±300 мА", "±3000 мА"}, .key = "RANGE"};
// Item 1 sends "VOLTAGE=A"; a one-letter reply other than D or A throws badReply.
const SensorChoice voltageR641{.name = "cbVoltage",
                               .items = {"Постоянное напряжение", "Переменное напряжение"},
                               .key = "VOLTAGE",
                               .letters = "DA",
                               .badReply = "Invalid voltage response",
                               .badIndex = "Invalid voltage index"};
const SensorChoice measureV347{
    .name = "cbMeasure", .items = {"Градусы", "Радианы"}, .key = "MEASURE", .letters = "DR"};
const SensorChoice measureQ347{.name = "cbMeasure",
                               .items = {"Ньютоны", "Граммы"},
                               .key = "MEASURE",
                               .letters = "NG",
                               .captions = {"F, Н", "m, г"}};
// Starts with no selection; the reply is read as a decimal integer and a non-number selects item
// 0.
const SensorChoice rangeH541{.name = "cbRange",
                             .items = {"0..2 мСм/см", "0..10 мСм/см"},
                             .initial = -1,
                             .key = "RANGE",
                             .decimalReply = true};
// Hidden and starting at Гаусс, this box only mirrors the unit the sensor reports.
const SensorChoice unitMagnet{.name = "cbMeasure",
                              .items = {"млТл", "Гаусс"},
                              .initial = 1,
                              .key = "MEASURE",
                              .letters = "TG",
                              .hidden = true};
const SensorChoice unitV847{.name = "cbMeasure",
                            .items = {"мТл", "Гаусс"},
                            .initial = -1,
                            .key = "MEASURE",
                            .letters = "TG",
                            .hidden = true};
// askInAdc keeps the SENSOR query going even while a tableInit window is in raw converter mode.
const SensorChoice sensorV847{
    .name = "cbSensor", .items = {"±40 мТл", "±5 мТл"}, .key = "SENSOR", .letters = "ME", .askInAdc = true};

// The magnetic-field sensors share their axis, the raw-value Init and the zero button, after
// which the sensor is busy for 6 s when its model code is V848.
CalibratedChoiceModel magnetModel(const char *className, std::vector<SensorChoice> choices)
{
    return {.className = className,
            .leftCaption = "B",
            .minY = -10,
            .maxY = 10,
            .ticks = 11,
            .formatY = "0.00",
            .tableInit = true,
            .choices = std::move(choices),
            .zeroButton = "sbZero",
            .zeroCommand = "ZERO",
            .zeroBusyMs = 6000,
            .zeroBusyModel = "V848"};
}

// V847 also chooses its measuring range (cbSensor), the setting the work parameter Range sets.
CalibratedChoiceModel magnetV847()
{
    // The choices are ordered unit then sensor, so workChoice 1 lets the Range parameter pick
    // cbSensor; with no itemOfParam the value is the index itself, so Range 0 gives ±40 мТл and 1
    // gives ±5 мТл.
    CalibratedChoiceModel model = magnetModel("TfmV847", {unitV847, sensorV847});
    model.workParam = "Range";
    model.workFirst = true;
    model.workChoice = 1;
    return model;
}

// Rows that give no minY or maxY take the struct's 0..3600. TfmQ341 has no settings at all, only
// the balance button, and with no zeroBusyModel it always waits 3 s after balancing.
const CalibratedChoiceModel models[] = {
    {.className = "TfmR641",
     .leftCaption = "I, мA",
     .minY = -3000,
     .maxY = 3000,
     .ticks = 13,
     .choices = {rangeR641, voltageR641}},
    {.className = "TfmV347", .leftCaption = "a, °", .tableInit = true, .choices = {measureV347}},
    {.className = "TfmQ347",
     .leftCaption = "F, Н",
     .tableInit = true,
     .choices = {measureQ347},
     .workParam = "Newtons",
     .workDefault = 1,
     .itemOfParam = newtonsItem},
    {.className = "TfmH541", .leftCaption = "G, мСм/см", .choices = {rangeH541}},
    {.className = "TfmQ341",
     .leftCaption = "F, Н",
     .zeroButton = "sbBalance",
     .zeroCommand = "BALANCE",
     .zeroBusyMs = 3000},
    {.className = "TfmO347", .leftCaption = "P, мВт", .minY = 0, .maxY = 100, .ticks = 11},
    {.className = "TfmH547", .leftCaption = "G, мСм/см", .minY = 0, .maxY = 5, .ticks = 11},
    // The ranges of G847 are listed by the sensor (G847FM).
    {.className = "TfmG847", .leftCaption = "E, лк", .minY = 0, .maxY = 100, .ticks = 11},
    // The value kind of R647 is a one-byte command of its own (R647FM).
    {.className = "TfmR647", .leftCaption = "Напряжение U, В", .minY = -25, .maxY = 25, .ticks = 11},
    magnetModel("TfmMagnetSensor", {unitMagnet}),
    magnetV847(),
};
} // namespace

// A linear strcmp search returning the first matching row, or null; the window classes dereference
// the result, so their names must be in the table.
const CalibratedChoiceModel *FindCalibratedChoiceModel(const char *className)
{
    for (const CalibratedChoiceModel &model : models)
        if (std::strcmp(model.className, className) == 0)
            return &model;
    return nullptr;
}

// Model refers to a row of the static table, which lives as long as the program.
TfmCalibratedChoiceSensor::TfmCalibratedChoiceSensor(const CalibratedChoiceModel &model, QWidget *parent)
    : TfmCalibratedSensor(parent), Model(model)
{
    if (model.leftCaption)
        Plot0->LeftAxis()->SetCaption(QString::fromUtf8(model.leftCaption));
    // The range is always set from the row, even when the row keeps the struct defaults.
    MinY = model.minY;
    MaxY = model.maxY;
    Plot0->LeftAxis()->SetMinMax(MinY, MaxY);
    if (model.ticks > 0)
        Plot0->LeftAxis()->SetTicks(model.ticks);
    if (model.formatY)
        FormatY = QString::fromLatin1(model.formatY);
    // The index `which` captured by both lambdas keeps the box, its reply handler and its row
    // entry together, because Choices is filled in the same order as Model.choices.
    for (int which = 0; which < int(model.choices.size()); ++which) {
        const SensorChoice &choice = model.choices[which];
        auto *box = new QComboBox(cbMDI);
        box->setObjectName(QString::fromLatin1(choice.name));
        for (const char *item : choice.items)
            box->addItem(QString::fromUtf8(item));
        // An initial of -1 leaves the box empty until the sensor replies.
        box->setCurrentIndex(choice.initial);
        AddToControlBar(box);
        // Hidden settings are still added and still updated by replies; they are only not shown.
        box->setVisible(!choice.hidden);
        Choices.push_back(box);
        connect(box, &QComboBox::activated, this,
                [this, which] { Guarded([this, which] { ChoiceChange(which); }); });
        PrefixReplies.Add(QString::fromLatin1(choice.key), [this, which](const QString &, const QString &r,
                                                                         bool &h) { OnChoice(which, r, h); });
    }
    // Without a zeroButton, sbBalance and tmBalance stay null, which SetControlsEnabled checks
    // before touching them.
    if (model.zeroButton) {
        sbBalance = new QToolButton(cbMDI);
        sbBalance->setObjectName(QString::fromLatin1(model.zeroButton));
        sbBalance->setText(QStringLiteral("> 0 <"));
        AddToControlBar(sbBalance);
        connect(sbBalance, &QToolButton::clicked, this, [this] { Guarded([this] { sbBalanceClick(); }); });
        tmBalance = new WindowTimer(model.zeroBusyMs, true, this);
        tmBalance->setObjectName(QStringLiteral("tmBalance"));
        connect(tmBalance, &WindowTimer::timeout, this, [this] { tmBalanceTimer(); });
    }
}

// Returns the first box whose object name matches, or null.
QComboBox *TfmCalibratedChoiceSensor::Choice(const char *name) const
{
    for (QComboBox *box : Choices)
        if (box->objectName() == QLatin1String(name))
            return box;
    return nullptr;
}

void TfmCalibratedChoiceSensor::Init()
{
    // A tableInit row runs TfmDatCMeasureMDI::Init directly, skipping the calibrated-sensor Init.
    if (Model.tableInit)
        TfmDatCMeasureMDI::Init();
    else
        TfmCalibratedSensor::Init();
    // Raw mode counts only for tableInit rows whose cbInterpol is at Adc; then only askInAdc
    // settings are queried.
    const bool raw = Model.tableInit && cbInterpol->currentIndex() == Adc;
    for (const SensorChoice &choice : Model.choices)
        if (!raw || choice.askInAdc)
            SendCommand(QString::fromLatin1(choice.key) + QStringLiteral("=?"), 1);
}

void TfmCalibratedChoiceSensor::SetControlsEnabled(bool on)
{
    for (QComboBox *box : Choices)
        box->setEnabled(on);
    // While the balance timer runs, the button stays disabled even when the controls are
    // re-enabled; tmBalanceTimer enables it later.
    if (sbBalance)
        sbBalance->setEnabled(on && !tmBalance->isActive());
}

void TfmCalibratedChoiceSensor::StartMeasure()
{
    TfmCalibratedSensor::StartMeasure();
    // tmBalanceTimer reads m_measuring, so a balance wait that ends during a measurement leaves
    // the button disabled.
    m_measuring = true;
    SetControlsEnabled(false);
}

void TfmCalibratedChoiceSensor::StopMeasure()
{
    TfmCalibratedSensor::StopMeasure();
    m_measuring = false;
    SetControlsEnabled(true);
}

void TfmCalibratedChoiceSensor::InitExperiment(const tMySensor &sensor)
{
    // Rows without a work parameter, or whose workChoice lies beyond the boxes, use the
    // calibrated-sensor binding alone.
    if (!Model.workParam || int(Choices.size()) <= Model.workChoice)
        return TfmCalibratedSensor::InitExperiment(sensor);
    if (Model.workFirst)
        TfmCalibratedSensor::InitExperiment(sensor);
    const int value = sensor.Params.IntValue(QString::fromLatin1(Model.workParam), Model.workDefault);
    // For Q347 the default 1 gives item 0, so ChoiceChange sends "MEASURE=N", and
    // TfmDatMeasureMDI::InitExperiment follows instead of the calibrated binding.
    const int item = Model.itemOfParam ? Model.itemOfParam(value) : value;
    QComboBox *box = Choices[Model.workChoice];
    // An item beyond the list leaves no selection and sends nothing.
    box->setCurrentIndex(item >= 0 && item < box->count() ? item : -1);
    if (box->currentIndex() >= 0)
        ChoiceChange(Model.workChoice);
    if (!Model.workFirst)
        TfmDatMeasureMDI::InitExperiment(sensor);
}

void TfmCalibratedChoiceSensor::QueryLimits()
{
    // Both limits are asked after every setting reply, so the axis limits follow the range or unit
    // now in force.
    SendCommand(QStringLiteral("MIN_VALUE=?"), 39);
    SendCommand(QStringLiteral("MAX_VALUE=?"), 39);
}

void TfmCalibratedChoiceSensor::OnChoice(int which, const QString &reply, bool &handled)
{
    const SensorChoice &choice = Model.choices[which];
    QComboBox *box = Choices[which];
    // A reply of any other length, such as an acknowledgement, changes no selection but still
    // triggers the limit queries.
    if (reply.size() == 1) {
        int item = -1;
        if (choice.letters) {
            const char *at = std::strchr(choice.letters, reply[0].toLatin1());
            // strchr also matches the terminating NUL, which the `*at` check rejects; characters
            // outside ASCII are rejected too. With "DA", reply "A" gives item 1, and an unknown
            // letter with no badReply leaves item -1 and the selection unchanged.
            if (at && reply[0].unicode() < 128 && *at)
                item = int(at - choice.letters);
            else if (choice.badReply)
                throw Exception(QString::fromLatin1(choice.badReply));
        } else if (choice.decimalReply) {
            bool number = false;
            item = reply.toInt(&number);
            if (!number)
                item = 0;
        } else {
            // A digit gives its value: '1' is item 1, while '7' or a non-digit falls outside the
            // items.
            item = reply[0].unicode() - '0';
        }
        if (item >= 0 && item < box->count()) {
            box->setCurrentIndex(item);
            // The item is below box->count(), at most 2, so it stays inside captions.
            if (choice.captions[item])
                Plot0->LeftAxis()->SetCaption(QString::fromUtf8(choice.captions[item]));
        } else if (!choice.letters) {
            // A digit beyond the items: the sensor's range is none of those listed.
            box->setCurrentIndex(-1);
        }
    }
    QueryLimits();
    handled = true;
}

void TfmCalibratedChoiceSensor::OnGetUnits(const QString &command, const QString &reply, bool &handled)
{
    // The caption is saved before the base handler may replace it, so that it can be restored.
    const QString shown = Plot0->LeftAxis()->Caption();
    TfmCalibratedSensor::OnGetUnits(command, reply, handled);
    // The sensor's caption and units name the axis; a sensor that names no quantity leaves
    // the caption the window has.
    if (ValueCaption.isEmpty())
        Plot0->LeftAxis()->SetCaption(shown);
}

void TfmCalibratedChoiceSensor::ChoiceChange(int which)
{
    const SensorChoice &choice = Model.choices[which];
    const int item = Choices[which]->currentIndex();
    QString value;
    // Without letters an empty box sends nothing; with letters an item that has no letter throws
    // badIndex, or returns quietly when none is given.
    if (!choice.letters) {
        if (item < 0)
            return;
        value = QString::number(item);
    } else if (item >= 0 && item < int(std::strlen(choice.letters))) {
        value = QChar::fromLatin1(choice.letters[item]);
    } else {
        if (choice.badIndex)
            throw Exception(QString::fromLatin1(choice.badIndex));
        return;
    }
    // For Q347, item 1 sets the axis to "m, г" and the next line sends "MEASURE=G".
    if (item < 2 && choice.captions[item])
        Plot0->LeftAxis()->SetCaption(QString::fromUtf8(choice.captions[item]));
    SendCommand(QString::fromLatin1(choice.key) + QLatin1Char('=') + value, 0);
}

void TfmCalibratedChoiceSensor::sbBalanceClick()
{
    // The command is always sent; only the wait depends on the model code.
    SendCommand(QString::fromLatin1(Model.zeroCommand), 0);
    // When a busy model is named and the sensor's ModelCode differs, the button stays enabled and
    // no timer starts.
    if (Model.zeroBusyModel && ModelCode != QLatin1String(Model.zeroBusyModel))
        return;
    // The sensor balances for a few seconds; the window stays responsive but offers no
    // second balance until then.
    tmBalance->start();
    sbBalance->setEnabled(false);
}

void TfmCalibratedChoiceSensor::tmBalanceTimer()
{
    tmBalance->stop();
    // The button returns only if no measurement is running.
    sbBalance->setEnabled(!m_measuring);
}
