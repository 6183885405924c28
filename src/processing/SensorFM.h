#pragma once
// The column name of a value of a connected sensor: its value, time or amplitude, under the
// names with which measured points enter the processing table.
#include <QDialog>

class QComboBox;
class QRadioButton;

class TfmSensor : public QDialog
{
    Q_OBJECT
public:
    // `entries`: the model code of every open measurement window and "Camera" for every
    // camera window, in window order.
    TfmSensor(QWidget *owner, const QStringList &entries);

    // "_" + code for a value, "_T_" + code for a time, "_AMP_" + code for an amplitude.
    QString ColumnName() const;

    QComboBox *cbSensor = nullptr;
    QRadioButton *rbValue = nullptr;
    QRadioButton *rbTime = nullptr;
    QRadioButton *rbAmplitude = nullptr;
};
