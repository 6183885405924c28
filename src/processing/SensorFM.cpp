/*
 * A dialog where the user picks a sensor entry and whether its value, time or amplitude is wanted;
 * ColumnName turns the choice into a column name. The entries fill the combo box in their given
 * order, the value button starts checked, and OK is enabled only when there is at least one entry.
 */
#include "processing/SensorFM.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfmSensor::TfmSensor(QWidget *owner, const QStringList &entries) : QDialog(owner)
{
    setObjectName(QStringLiteral("fmSensor"));
    setWindowTitle(QStringLiteral("Настройки поля датчика"));
    cbSensor = new QComboBox(this);
    cbSensor->setObjectName(QStringLiteral("cbSensor"));
    cbSensor->addItems(entries);
    // With no entries no item is selected, and currentText is then empty.
    cbSensor->setCurrentIndex(entries.isEmpty() ? -1 : 0);
    auto *kind = new QGroupBox(this);
    rbValue = new QRadioButton(QStringLiteral("Значение"), kind);
    rbTime = new QRadioButton(QStringLiteral("Время"), kind);
    rbAmplitude = new QRadioButton(QStringLiteral("Амплитуда"), kind);
    // The three buttons share one group box, so exactly one stays checked.
    rbValue->setChecked(true);
    auto *kindLayout = new QVBoxLayout(kind);
    for (QRadioButton *button : {rbValue, rbTime, rbAmplitude})
        kindLayout->addWidget(button);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    // Without a sensor window there is no name to give.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!entries.isEmpty());
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cbSensor);
    layout->addWidget(kind);
    layout->addWidget(buttons);
}

QString TfmSensor::ColumnName() const
{
    // For example, code "X" with Time checked gives "_T_X"; with Value checked it gives "_X".
    const QString code = cbSensor->currentText();
    if (rbTime->isChecked())
        return QStringLiteral("_T_") + code;
    if (rbAmplitude->isChecked())
        return QStringLiteral("_AMP_") + code;
    return QStringLiteral("_") + code;
}
