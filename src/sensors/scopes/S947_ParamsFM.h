#pragma once
// The settings dialog of the fast sensor S947: trigger mode, level and direction, points
// per packet and history. It only holds the values and greys the trigger fields out in the
// automatic mode; the window turns them into the sensor's commands.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfmS947_Params : public QDialog
{
    Q_OBJECT
public:
    explicit TfmS947_Params(QWidget *owner);

    QComboBox *cbMode = nullptr; // "Автоматический", "Ждущий"
    QLabel *lbMode = nullptr;
    QLineEdit *lbeStartLevel = nullptr;
    QComboBox *cbDirection = nullptr; // "Вверх", "Вниз"
    QLabel *lbDirection = nullptr;
    QLineEdit *lbePacketSize = nullptr;
    QLineEdit *lbeHistory = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr;

    // The automatic mode greys out and disables the level, history and direction.
    void cbModeChange();
};
