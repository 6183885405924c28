#pragma once
// The parameters dialog of the voltage oscilloscope F347: mode, sweep, volts per division,
// trigger edge and level, and the hidden sample count and history. The window fills it
// from the sensor's replies and reads it after OK.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfmF347_Params : public QDialog
{
    Q_OBJECT
public:
    explicit TfmF347_Params(QWidget *owner);

    QComboBox *cbMode = nullptr; // "Автоматический", "Ждущий", "Однократный"
    QComboBox *cbFreq = nullptr; // ms per division
    QComboBox *cbVoltPerDiv = nullptr; // "2", "1", "0.4", "0.2"
    QComboBox *cbDirection = nullptr;  // "Возрастание", "Убывание"
    QLineEdit *edLevel = nullptr;
    QComboBox *cbSample = nullptr;  // hidden
    QLineEdit *edHistory = nullptr; // hidden
    QPushButton *bbOk = nullptr, *bbCancel = nullptr;
};
