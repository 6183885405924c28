/*
 * Adds a conversion-resolution list to the model window. The list's item index is the MODE code
 * sent to the sensor, Init sets code 3 to match the item selected at construction, and the list is
 * enabled and disabled together with the other model controls.
 */
#include "sensors/models/D377FM.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>

TfmD377::TfmD377(QWidget *parent) : TfmModelWindow(*FindModelWindowRow(QStringLiteral("TfmD377")), parent)
{
    cbMode = new QComboBox(cbMDI);
    cbMode->setObjectName(QStringLiteral("cbMode"));
    cbMode->addItems({QStringLiteral("  9 Бит"), QStringLiteral("10 Бит"), QStringLiteral("11 Бит"),
                      QStringLiteral("12 Бит")});
    cbMode->setCurrentIndex(3);
    AddToControlBar(cbMode);
    // Only the user's choice is sent, never a change made by the program.
    connect(cbMode, &QComboBox::activated, this, [this] { Guarded([this] { cbModeChange(); }); });
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(16);
    font.setBold(true);
    lbData->setFont(font);
}

void TfmD377::Init()
{
    TfmModelWindow::Init();
    SendCommand(QStringLiteral("MODE=3"), 0);
}

void TfmD377::cbModeChange()
{
    // The index is sent as it stands, so "10 Бит" at index 1 sends MODE=1.
    SendCommand(QStringLiteral("MODE=") + QString::number(cbMode->currentIndex()), 0);
}

void TfmD377::SetModelControlsEnabled(bool on)
{
    cbMode->setEnabled(on);
}
