/*
 * Builds the linearization dialog by hand: a combo box of captions with its label, and OK and
 * Cancel buttons. The choice itself lives in a tLinearizationChoice; the combo box only mirrors
 * its captions and passes each index change back to it, so GetFunction answers from the choice and
 * not from the widget.
 */
#include "processing/LinearizationFM.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfmLinearization::TfmLinearization(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fmLinearization"));
    setWindowTitle(QStringLiteral("Тип линеаризации "));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *layout = new QVBoxLayout(this);
    lbLin = new QLabel(QStringLiteral("&Линеаризация :"), this);
    cbLin = new QComboBox(this);
    cbLin->setObjectName(QStringLiteral("cbLin"));
    cbLin->setEditable(false);
    cbLin->setMinimumWidth(240);
    lbLin->setBuddy(cbLin);
    layout->addWidget(lbLin);
    layout->addWidget(cbLin);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    bbOK = new QPushButton(QStringLiteral("OK"), this);
    bbOK->setObjectName(QStringLiteral("bbOK"));
    bbOK->setDefault(true);
    bbCancel = new QPushButton(QStringLiteral("Отмена"), this);
    bbCancel->setObjectName(QStringLiteral("bbCancel"));
    buttons->addWidget(bbOK);
    buttons->addWidget(bbCancel);
    layout->addLayout(buttons);
    // The dialog keeps the size its layout asks for and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(bbOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Each change of the current item reaches the choice at once, so the chosen formula follows
    // the box even before OK is pressed.
    connect(cbLin, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_choice.SetItemIndex(index); });
}

void TfmLinearization::LoadFunctions(const QStringList &lines, const QString &prefix)
{
    m_choice.LoadFunctions(lines, prefix);
    // Signals are blocked while the box is refilled, so clearing and adding items send no passing
    // indexes back into the choice that has just been loaded.
    const QSignalBlocker block(cbLin);
    cbLin->clear();
    cbLin->addItems(m_choice.Captions());
    // The box shows the item the loaded choice already holds.
    cbLin->setCurrentIndex(m_choice.ItemIndex());
}

QString TfmLinearization::GetFunction() const
{
    return m_choice.GetFunction();
}
