/*
 * Adds a magnet-power button to the S447 window. Init sends the row's query, and a MAGNET=? reply
 * shows the power on the button. A click asks for a new power of 0 .. 255, sends it and shows it.
 * The button is locked while measuring.
 */
#include "sensors/switches/S447FM.h"

#include "sensors/common/BoundedEntry.h"
#include "sensors/switches/SwitchWindowTable.h"

#include <QPushButton>

TfmS447::TfmS447(QWidget *parent) : TfmCalibratedSensor(parent)
{
    btnMagnet = new QPushButton(QStringLiteral("Магнит: 0"), cbMDI);
    btnMagnet->setObjectName(QStringLiteral("btnMagnet"));
    AddToControlBar(btnMagnet);
    ExactReplies.Add(QStringLiteral("MAGNET=?"),
                     [this](const QString &c, const QString &r, bool &h) { OnMagnet(c, r, h); });
    connect(btnMagnet, &QPushButton::clicked, this, [this] { Guarded([this] { btnMagnetClick(); }); });
}

void TfmS447::Init()
{
    TfmCalibratedSensor::Init();
    const SwitchWindowRow &row = SwitchWindowOf("TfmS447");
    SendCommand(QString::fromLatin1(row.query), row.queryReplyLength);
}

void TfmS447::StartMeasure()
{
    TfmCalibratedSensor::StartMeasure();
    btnMagnet->setEnabled(false);
}

void TfmS447::StopMeasure()
{
    TfmCalibratedSensor::StopMeasure();
    btnMagnet->setEnabled(true);
}

void TfmS447::OnMagnet(const QString &, const QString &reply, bool &handled)
{
    btnMagnet->setText(QStringLiteral("Магнит : ") + reply.trimmed());
    handled = true;
}

void TfmS447::btnMagnetClick()
{
    BoundedEntry entry;
    entry.kind = BoundedEntry::Kind::Integer;
    entry.min = 0;
    entry.max = 255;
    entry.prompt = QStringLiteral("Введите мощность магнита (0..255):");
    entry.rangeMessage = QStringLiteral("Значение должно лежать в пределах от 0 до 255 ед.");
    const QString caption = btnMagnet->text();
    // The current power is read back from the caption after ": ". This matches both "Магнит: 0"
    // and "Магнит : …"; with no such colon the entry starts empty, and at most 255 characters are
    // taken.
    const qsizetype colon = caption.indexOf(QStringLiteral(": "));
    QString text = colon < 0 ? QString() : caption.mid(colon + 2).left(255);
    double value = 0;
    if (!AskBoundedEntry(this, entry, text, value))
        return;
    // The power goes out as the user entered it; the check only decides whether it goes.
    SendCommand(QStringLiteral("MAGNET=") + text, 0);
    // The caption keeps the same ": " form that the next click reads back.
    btnMagnet->setText(QStringLiteral("Магнит : ") + text);
}
