/*
 * Adds the heater controls to the calibrated sensor window and keeps them in step with the sensor.
 * Init queries the mode and the three temperatures, each reply handler writes one control, and
 * user actions send set-commands back. The settings table is indexed by the Setting enum, so its
 * rows must stay in the order Held, Low, High. Mode 0 shows the two limit buttons and mode 1 the
 * held-temperature button.
 */
#include "sensors/optical/D947FM.h"

#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"
#include "sensors/common/BoundedEntry.h"

#include <QComboBox>
#include <QToolButton>

namespace
{

struct HeaterSetting {
    const char *prefix;
    const char *prompt;
    const char *command;
};
// Row i belongs to Setting i: the button prefix, the entry prompt, and the set-command that gets
// the entered text appended.
const HeaterSetting settings[] = {
    {"T = ", "Введите значение поддерживаемой температуры :", "TEMP_LIM="},
    {"Tmin = ", "Введите минимальное значение температуры :", "TEMP_LOW="},
    {"Tmax = ", "Введите максимальное значение температуры :", "TEMP_HIGH="},
};

QToolButton *makeButton(QWidget *parent, const char *name, const char *prefix)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    // The button shows only its prefix until the matching TEMP_* reply arrives.
    button->setText(QString::fromUtf8(prefix));
    return button;
}

} // namespace

TfmD947::TfmD947(QWidget *parent) : TfmCalibratedSensor(parent)
{
    cbHeatMode = new QComboBox(cbMDI);
    cbHeatMode->setObjectName(QStringLiteral("cbHeatMode"));
    cbHeatMode->addItems({QStringLiteral("Грубо"), QStringLiteral("Точно")});
    // With no mode, cbHeatModeChange returns early, so nothing is sent and all three buttons stay
    // shown until a mode is known.
    cbHeatMode->setCurrentIndex(-1);
    sbTemp = makeButton(cbMDI, "sbTemp", settings[0].prefix);
    sbLow = makeButton(cbMDI, "sbLow", settings[1].prefix);
    sbHigh = makeButton(cbMDI, "sbHigh", settings[2].prefix);
    for (QWidget *w : {static_cast<QWidget *>(cbHeatMode), static_cast<QWidget *>(sbTemp),
                       static_cast<QWidget *>(sbLow), static_cast<QWidget *>(sbHigh)})
        AddToControlBar(w);
    Plot0->LeftAxis()->SetCaption(QStringLiteral("t, °C"));

    auto add = [this](const char *command,
                      void (TfmD947::*handler)(const QString &, const QString &, bool &)) {
        ExactReplies.Add(
            QString::fromLatin1(command),
            [this, handler](const QString &c, const QString &r, bool &h) { (this->*handler)(c, r, h); });
    };
    // Full query strings, "=?" included, because these replies are matched exactly.
    add("HEAT_MODE=?", &TfmD947::OnHeatMode);
    add("TEMP_LIM=?", &TfmD947::OnTempLim);
    add("TEMP_HIGH=?", &TfmD947::OnTempHigh);
    add("TEMP_LOW=?", &TfmD947::OnTempLow);
    connect(cbHeatMode, &QComboBox::activated, this, [this] { Guarded([this] { cbHeatModeChange(); }); });
    connect(sbTemp, &QToolButton::clicked, this, [this] { Guarded([this] { sbTempClick(); }); });
    connect(sbLow, &QToolButton::clicked, this, [this] { Guarded([this] { sbLowClick(); }); });
    connect(sbHigh, &QToolButton::clicked, this, [this] { Guarded([this] { sbHighClick(); }); });
}

void TfmD947::Init()
{
    TfmCalibratedSensor::Init();
    for (const char *query : {"HEAT_MODE=?", "TEMP_LIM=?", "TEMP_LOW=?", "TEMP_HIGH=?"})
        SendCommand(QString::fromLatin1(query), 39);
}

void TfmD947::StartMeasure()
{
    TfmCalibratedSensor::StartMeasure();
    // The heater settings are locked while a measurement runs.
    for (QWidget *w : {static_cast<QWidget *>(sbTemp), static_cast<QWidget *>(sbLow),
                       static_cast<QWidget *>(sbHigh), static_cast<QWidget *>(cbHeatMode)})
        w->setEnabled(false);
}

void TfmD947::StopMeasure()
{
    TfmCalibratedSensor::StopMeasure();
    for (QWidget *w : {static_cast<QWidget *>(sbTemp), static_cast<QWidget *>(sbLow),
                       static_cast<QWidget *>(sbHigh), static_cast<QWidget *>(cbHeatMode)})
        w->setEnabled(true);
}

void TfmD947::OnHeatMode(const QString &, const QString &reply, bool &handled)
{
    const QString mode = reply.trimmed();
    // Only 0 and 1 are taken, and anything else stays unhandled. Applying the mode goes through
    // cbHeatModeChange, which also sends HEAT_MODE back to the sensor.
    if (mode != QLatin1String("0") && mode != QLatin1String("1"))
        return;
    cbHeatMode->setCurrentIndex(mode.toInt());
    cbHeatModeChange();
    handled = true;
}

void TfmD947::OnTempLim(const QString &, const QString &reply, bool &handled)
{
    // The reply is shown as text, unparsed.
    sbTemp->setText(QString::fromUtf8(settings[0].prefix) + reply.trimmed());
    handled = true;
}

void TfmD947::OnTempLow(const QString &, const QString &reply, bool &handled)
{
    sbLow->setText(QString::fromUtf8(settings[1].prefix) + reply.trimmed());
    handled = true;
}

void TfmD947::OnTempHigh(const QString &, const QString &reply, bool &handled)
{
    sbHigh->setText(QString::fromUtf8(settings[2].prefix) + reply.trimmed());
    handled = true;
}

void TfmD947::cbHeatModeChange()
{
    const int mode = cbHeatMode->currentIndex();
    if (mode < 0)
        return;
    // The mode is sent before the buttons switch: mode 0 shows Tmin and Tmax, and mode 1 shows T.
    SendCommand(QStringLiteral("HEAT_MODE=") + QString::number(mode), 0);
    sbLow->setVisible(mode == 0);
    sbHigh->setVisible(mode == 0);
    sbTemp->setVisible(mode == 1);
}

QToolButton *TfmD947::ButtonOf(Setting setting) const
{
    // High, and any value outside the enum, returns sbHigh.
    switch (setting) {
    case Setting::Held:
        return sbTemp;
    case Setting::Low:
        return sbLow;
    case Setting::High:
        break;
    }
    return sbHigh;
}

void TfmD947::sbTempClick()
{
    AskTemperature(Setting::Held);
}

void TfmD947::sbLowClick()
{
    AskTemperature(Setting::Low);
}

void TfmD947::sbHighClick()
{
    AskTemperature(Setting::High);
}

void TfmD947::AskTemperature(Setting setting)
{
    // int(setting) indexes the settings table.
    const HeaterSetting &s = settings[int(setting)];
    QToolButton *button = ButtonOf(setting);
    // The range message uses the window's FormatY and DecimalSeparator.
    const auto format = [this](double v) { return FormatFloat(FormatY, v, DecimalSeparator()); };
    BoundedEntry entry;
    entry.kind = BoundedEntry::Kind::Real;
    entry.min = MinY;
    entry.max = MaxY;
    entry.prompt = QString::fromUtf8(s.prompt);
    entry.rangeMessage =
        QStringLiteral("Значение должно лежать в интервале from %1 to %2!.").arg(format(MinY), format(MaxY));
    // The proposal is the button text after its prefix, so "Tmin = 20.5" proposes "20.5".
    QString text = button->text().mid(QString::fromUtf8(s.prefix).size());
    double value = 0;
    // Each limit is checked on its own: a lower limit above the upper one goes to the sensor
    // as entered.
    if (!AskBoundedEntry(this, entry, text, value))
        return;
    // The sensor reads the value the way the user wrote it ("36,6" stays "36,6").
    button->setText(QString::fromUtf8(s.prefix) + text);
    // Low with "20,5" sends TEMP_LOW=20,5.
    SendCommand(QString::fromLatin1(s.command) + text, 0);
}
