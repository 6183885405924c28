/*
 * Window for optical sensors whose LED is chosen from a list on the control bar. Init asks the
 * sensor which LED it uses, and the LED_SELECT reply handler moves the list to the reported item.
 * Picking an item sends that item's index to the sensor. The list is locked while a measurement
 * runs. TfmN623 keeps all of this and only relabels the three items and sets its Y axis to 0 ..
 * 100.
 */
#include "sensors/optical/N620FM.h"

#include "measure/ReplyDispatcher.h"
#include "platform/plot/XYPlot.h"

#include <QComboBox>

TfmN620::TfmN620(QWidget *parent) : TfmN62X(parent)
{
    cbLedType = new QComboBox(cbMDI);
    cbLedType->setObjectName(QStringLiteral("cbLedType"));
    cbLedType->addItems({QStringLiteral("475 нм"), QStringLiteral("525 нм"), QStringLiteral("590 нм")});
    cbLedType->setCurrentIndex(0);
    AddToControlBar(cbLedType);
    PrefixReplies.Add(QStringLiteral("LED_SELECT"),
                      [this](const QString &c, const QString &r, bool &h) { OnLedSelect(c, r, h); });
    connect(cbLedType, &QComboBox::activated, this, [this] { Guarded([this] { cbLedTypeChange(); }); });
}

void TfmN620::Init()
{
    TfmN62X::Init();
    SendCommand(QStringLiteral("LED_SELECT=?"), 39);
}

void TfmN620::StartMeasure()
{
    TfmN62X::StartMeasure();
    cbLedType->setEnabled(false);
}

void TfmN620::StopMeasure()
{
    TfmN62X::StopMeasure();
    cbLedType->setEnabled(true);
}

void TfmN620::OnLedSelect(const QString &, const QString &reply, bool &handled)
{
    handled = true;
    // The acknowledgement of a setting carries no LED; the user's choice stays.
    const QString text = reply.trimmed();
    if (text.isEmpty() || text.startsWith(QLatin1String("CONNECT:")))
        return;
    // The first character is read as a digit, so a reply of "2" selects the third item. Any other
    // character falls outside 0 .. count-1 and clears the selection, and cbLedTypeChange then
    // sends nothing.
    const int index = text.at(0).unicode() - u'0';
    cbLedType->setCurrentIndex(index >= 0 && index < cbLedType->count() ? index : -1);
}

void TfmN620::cbLedTypeChange()
{
    const int index = cbLedType->currentIndex();
    if (index >= 0)
        SendCommand(QStringLiteral("LED_SELECT=") + QString::number(index), 0);
}

TfmN623::TfmN623(QWidget *parent) : TfmN620(parent)
{
    cbLedType->clear();
    cbLedType->addItems({QStringLiteral("Красный"), QStringLiteral("Зеленый"), QStringLiteral("Синий")});
    cbLedType->setCurrentIndex(0);
    Plot0->LeftAxis()->SetCaption(QStringLiteral("т, %"));
    Plot0->LeftAxis()->SetMinMax(0, 100);
}
