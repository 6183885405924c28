/*
 * Builds the oscilloscope settings dialog: a form of named lists and edits and two channel check
 * boxes, above an OK and Cancel row. It only creates and lays out the controls. Code outside it
 * fills and reads them through the public members.
 */
#include "sensors/scopes/F341_ParamsFM.h"

#include "measure/DialogButtons.h"
#include "sensors/scopes/DialogLists.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Names each edit so it can be found by object name, as MakeList does for the lists.
QLineEdit *makeEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

} // namespace

TfmF341_Params::TfmF341_Params(QWidget *owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Настройки осциллографа"));
    setWindowIcon(QApplication::windowIcon());
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // Preselected items: trigger channel "<Нет>", direction "Вверх", the third item of both gains
    // and "Переменный" for both signals.
    cbStartChannel = MakeList(this, "cbStartChannel", {"Канал 0", "Канал 1", "<Нет>"}, 2);
    lbeStartLevel = makeEdit(this, "lbeStartLevel");
    cbDirection = MakeList(this, "cbDirection", {"Вверх", "Вниз"}, 0);
    lbePacketSize = makeEdit(this, "lbePacketSize");
    lbeHistory = makeEdit(this, "lbeHistory");
    cbGain0 = MakeList(this, "cbGain0", {"± 100B", "± 25B", "± 5B", "± 2В"}, 2);
    cbGain1 = MakeList(this, "cbGain1", {"±100В", "±25В", "±5В", "±2B"}, 2);
    cbChannel0 = MakeList(this, "cbChannel0", {"Переменный", "Постоянный"}, 0);
    cbChannel1 = MakeList(this, "cbChannel1", {"Переменный", "Постоянный"}, 0);
    chChannel0 = new QCheckBox(QStringLiteral("Канал 0"), this);
    chChannel0->setObjectName(QStringLiteral("chChannel0"));
    chChannel1 = new QCheckBox(QStringLiteral("Канал 1"), this);
    chChannel1->setObjectName(QStringLiteral("chChannel1"));
    form->addRow(QStringLiteral("&Канал запуска :"), cbStartChannel);
    form->addRow(QStringLiteral("&Уровень запуска :"), lbeStartLevel);
    form->addRow(QStringLiteral("&Направление перехода :"), cbDirection);
    form->addRow(QStringLiteral("&Размер пакета :"), lbePacketSize);
    form->addRow(QStringLiteral("&Предыстория :"), lbeHistory);
    form->addRow(QStringLiteral("Чувствительность 0:"), cbGain0);
    form->addRow(QStringLiteral("Чувствительность 1:"), cbGain1);
    form->addRow(QStringLiteral("Вид сигнала 0:"), cbChannel0);
    form->addRow(QStringLiteral("Вид сигнала 1:"), cbChannel1);
    // The two check boxes share one row, side by side.
    form->addRow(chChannel0, chChannel1);
    layout->addLayout(form);
    // BitBtn1 and BitBtn2 are null until OkCancelRow sets them, so naming and connecting them must
    // come after this call.
    layout->addLayout(OkCancelRow(this, BitBtn1, BitBtn2));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}
