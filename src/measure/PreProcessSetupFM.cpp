/*
 * Builds the abscissa dialog: a labelled combo box above an OK/Cancel row, held at a fixed size by
 * the layout's size constraint.
 */
#include "measure/PreProcessSetupFM.h"

#include "measure/DialogButtons.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfmPreProcessSetup::TfmPreProcessSetup(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fmPreProcessSetup"));
    setWindowTitle(QStringLiteral("Настройка"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint);
    auto *layout = new QVBoxLayout(this);
    auto *panel = new QHBoxLayout;
    // The & marks the mnemonic, and through setBuddy that key moves focus to cbX.
    auto *label = new QLabel(QStringLiteral("&Абсцисса : "), this);
    cbX = new QComboBox(this);
    cbX->setObjectName(QStringLiteral("cbX"));
    cbX->setMinimumWidth(200);
    label->setBuddy(cbX);
    panel->addWidget(label);
    panel->addWidget(cbX, 1);
    layout->addLayout(panel);
    layout->addLayout(OkCancelRow(this, bbOK, bbCancel));
    // Only OK is connected here, to accept; Cancel gets no connection in this file.
    connect(bbOK, &QPushButton::clicked, this, &QDialog::accept);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
