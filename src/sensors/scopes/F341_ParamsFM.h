#pragma once
// The raw settings dialog of the voltage oscilloscope: the sensor's own settings as it
// reports them. The window's reply handlers write into its controls; the window never
// shows it.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class TfmF341_Params : public QDialog
{
    Q_OBJECT
public:
    explicit TfmF341_Params(QWidget *owner);

    QComboBox *cbStartChannel = nullptr; // "Канал 0", "Канал 1", "<Нет>"
    QLineEdit *lbeStartLevel = nullptr;
    QComboBox *cbDirection = nullptr; // "Вверх", "Вниз"
    QLineEdit *lbePacketSize = nullptr;
    QLineEdit *lbeHistory = nullptr;
    QComboBox *cbGain0 = nullptr, *cbGain1 = nullptr; // item = the sensor's gain code
    QComboBox *cbChannel0 = nullptr, *cbChannel1 = nullptr; // "Переменный" (AC), "Постоянный" (DC)
    QCheckBox *chChannel0 = nullptr, *chChannel1 = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr;
};
