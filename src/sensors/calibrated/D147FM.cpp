/*
 * Extends the D141 window to 0..1000 °C with a scope combo box (100, 400, 1000 °C) and a
 * room-temperature button. Init asks for the scope and the external temperature. Each SCOPE reply
 * may select a scope and then re-reads the limits and the temperature; an EXT_TEMP reply is shown
 * on the button through RoomTemperature. Choosing a scope sends "SCOPE=n", clicking the button
 * asks for a room temperature between 10 and 40 °C, and both controls are disabled while
 * measuring.
 */
#include "sensors/calibrated/D147FM.h"

#include "platform/plot/XYPlot.h"

#include <QComboBox>
#include <QToolButton>

TfmD147::TfmD147(QWidget *parent) : TfmD141(parent)
{
    // MinY stays at D141's 0, so the axis spans 0..1000.
    MaxY = 1000;
    Plot0->LeftAxis()->SetMinMax(MinY, MaxY);
    sbTemp = new QToolButton(cbMDI);
    sbTemp->setObjectName(QStringLiteral("sbTemp"));
    // The button text begins with the three-character prefix "To=", which sbTempClick strips with
    // mid(3).
    sbTemp->setText(RoomTemperature().prefix);
    sbTemp->setAutoRaise(true);
    cbScope = new QComboBox(cbMDI);
    cbScope->setObjectName(QStringLiteral("cbScope"));
    cbScope->addItems(
        {QStringLiteral("до 100 °C"), QStringLiteral("до 400 °C"), QStringLiteral("до 1000 °C")});
    // No scope is selected until the sensor reports one.
    cbScope->setCurrentIndex(-1);
    AddToControlBar(cbScope);
    AddToControlBar(sbTemp);
    connect(cbScope, &QComboBox::activated, this, [this] { Guarded([this] { cbScopeChange(); }); });
    connect(sbTemp, &QToolButton::clicked, this, [this] { Guarded([this] { sbTempClick(); }); });
    PrefixReplies.Add(QStringLiteral("SCOPE"),
                      [this](const QString &c, const QString &r, bool &h) { OnScope(c, r, h); });
    ExactReplies.Add(QStringLiteral("EXT_TEMP=?"),
                     [this](const QString &c, const QString &r, bool &h) { OnGetExtTemp(c, r, h); });
}

TypedTemperature TfmD147::RoomTemperature()
{
    TypedTemperature t;
    t.prefix = QStringLiteral("To=");
    t.entry.kind = BoundedEntry::Kind::Real;
    t.entry.min = 10;
    t.entry.max = 40;
    t.entry.prompt = QStringLiteral("Введите комнатную температуру, °C:");
    t.entry.rangeMessage = QStringLiteral("Комнатная температура должна лежать в пределах от 10 до 40 °C.");
    return t;
}

void TfmD147::Init()
{
    TfmCalibratedSensor::Init();
    SendCommand(QStringLiteral("SCOPE=?"), 1);
    SendCommand(QStringLiteral("EXT_TEMP=?"), 39);
}

void TfmD147::StartMeasure()
{
    TfmD141::StartMeasure();
    cbScope->setEnabled(false);
    sbTemp->setEnabled(false);
}

void TfmD147::StopMeasure()
{
    cbScope->setEnabled(true);
    sbTemp->setEnabled(true);
    TfmD141::StopMeasure();
}

void TfmD147::OnScope(const QString &, const QString &reply, bool &handled)
{
    // The query's one character names the scope; an acknowledgement of a setting leaves the
    // choice as the user made it. Either way the limits and the temperature are read again.
    if (reply.size() == 1) {
        // Reply "2" selects item 2 (до 1000 °C); a non-digit or out-of-range character leaves the
        // selection.
        const int item = reply.at(0).unicode() - '0';
        if (item >= 0 && item < cbScope->count())
            cbScope->setCurrentIndex(item);
    }
    for (const char *query : {"MIN_VALUE=?", "MAX_VALUE=?", "EXT_TEMP=?"})
        SendCommand(QString::fromLatin1(query), 39);
    handled = true;
}

void TfmD147::OnGetExtTemp(const QString &, const QString &reply, bool &handled)
{
    RoomTemperature().Show(*sbTemp, reply);
    handled = true;
}

void TfmD147::cbScopeChange()
{
    // With no scope selected nothing is sent; otherwise item 1 sends "SCOPE=1".
    if (cbScope->currentIndex() >= 0)
        SendCommand(QStringLiteral("SCOPE=") + QString::number(cbScope->currentIndex()), 0);
}

void TfmD147::sbTempClick()
{
    // A button reading "To=23.5" passes "23.5" as the current value.
    RoomTemperature().Ask(*this, *sbTemp, sbTemp->text().mid(3));
}
