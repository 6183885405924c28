/*
 * Builds the source chooser as a fixed-size dialog: a labelled combo box with OK and cancel
 * buttons, where OK accepts and cancel rejects the dialog.
 */
#include "shell/VideoSelectFM.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfmVideoSelect::TfmVideoSelect(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fmVideoSelect"));
    setWindowTitle(QStringLiteral("Источник"));
    // Removes the title bar's help button, which this dialog has no use for.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *label = new QLabel(QStringLiteral("&Выберите источник :"), this);
    cbSource = new QComboBox(this);
    cbSource->setMinimumWidth(260);
    // The ampersand in the label makes its letter a shortcut that moves focus to the combo box.
    label->setBuddy(cbSource);
    bbOK = new QPushButton(QStringLiteral("OK"), this);
    bbOK->setDefault(true);
    bbCancel = new QPushButton(QStringLiteral("Отмена"), this);
    connect(bbOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbOK);
    buttons->addWidget(bbCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(cbSource);
    layout->addLayout(buttons);
    // Fixes the dialog at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
