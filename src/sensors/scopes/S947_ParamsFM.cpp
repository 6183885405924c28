/*
 * Builds the settings dialog of the S947 sensor: a form with the mode, trigger level, direction,
 * points per packet and history fields, with an OK/Cancel row below it. It also greys out the
 * trigger fields while the automatic mode is chosen. The dialog only collects values and sends
 * nothing itself.
 */
#include "sensors/scopes/S947_ParamsFM.h"

#include "measure/DialogButtons.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

TfmS947_Params::TfmS947_Params(QWidget *owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Настройки датчика"));
    setWindowIcon(QApplication::windowIcon());
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    cbMode = new QComboBox(this);
    cbMode->setObjectName(QStringLiteral("cbMode"));
    cbMode->addItems({QStringLiteral("Автоматический"), QStringLiteral("Ждущий")});
    lbMode = new QLabel(QStringLiteral("&Режим :"), this);
    lbMode->setObjectName(QStringLiteral("lbMode"));
    lbeStartLevel = new QLineEdit(this);
    lbeStartLevel->setObjectName(QStringLiteral("lbeStartLevel"));
    cbDirection = new QComboBox(this);
    cbDirection->setObjectName(QStringLiteral("cbDirection"));
    cbDirection->addItems({QStringLiteral("Вверх"), QStringLiteral("Вниз")});
    lbDirection = new QLabel(QStringLiteral("&Направление перехода :"), this);
    lbDirection->setObjectName(QStringLiteral("lbDirection"));
    lbePacketSize = new QLineEdit(this);
    lbePacketSize->setObjectName(QStringLiteral("lbePacketSize"));
    lbeHistory = new QLineEdit(this);
    lbeHistory->setObjectName(QStringLiteral("lbeHistory"));
    form->addRow(lbMode, cbMode);
    form->addRow(QStringLiteral("&Уровень запуска :"), lbeStartLevel);
    form->addRow(lbDirection, cbDirection);
    form->addRow(QStringLiteral("&Количество точек :"), lbePacketSize);
    form->addRow(QStringLiteral("&Предыстория :"), lbeHistory);
    layout->addLayout(form);
    // OkCancelRow fills BitBtn1 and BitBtn2, which are null before this call. Naming them and
    // connecting OK must therefore come after it.
    layout->addLayout(OkCancelRow(this, BitBtn1, BitBtn2));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Only OK is connected here, and it accepts the dialog.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    // The tab chain runs through the level, direction, packet size, history and both buttons, then
    // back to the mode list, so focus cycles through the whole form.
    setTabOrder(lbeStartLevel, cbDirection);
    setTabOrder(cbDirection, lbePacketSize);
    setTabOrder(lbePacketSize, lbeHistory);
    setTabOrder(lbeHistory, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, cbMode);
    // activated is emitted only for a user's choice, so the setCurrentIndex below does not run
    // cbModeChange. The trigger fields stay enabled until the user picks a mode or cbModeChange is
    // called directly.
    connect(cbMode, &QComboBox::activated, this, [this] { cbModeChange(); });
    cbMode->setCurrentIndex(0);
}

void TfmS947_Params::cbModeChange()
{
    // Index 0 is the automatic mode. It disables the three trigger fields and paints their
    // background in the palette's button colour; the waiting mode enables them again on white.
    const bool automatic = cbMode->currentIndex() == 0;
    for (QWidget *field : std::initializer_list<QWidget *>{lbeStartLevel, lbeHistory, cbDirection}) {
        field->setEnabled(!automatic);
        QPalette palette = field->palette();
        palette.setColor(QPalette::Base, automatic ? palette.color(QPalette::Button) : QColor(Qt::white));
        field->setPalette(palette);
    }
}
