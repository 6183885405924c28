#pragma once
// The amplifier calculator: two stage lists (128 first-stage gains 4 x 1.6^(i/127), eight
// second-stage gains), the wanted total gain and the offset. Typing a gain selects the
// pair of stages whose product comes closest to it.
#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

// Item texts of the two stage lists, in list order.
QStringList FirstStageGains();
QStringList SecondStageGains();

// The pair of stage indexes whose product is closest to `wanted`; on a tie the earlier
// pair (first stage, then second stage in list order) wins.
struct GainPair {
    int first = 0;
    int second = 0;
    double error = 0;
};
GainPair FindGainPair(double wanted);

class TfmGain : public QDialog
{
    Q_OBJECT
public:
    explicit TfmGain(QWidget *owner);

    QComboBox *cbFirstGain = nullptr;
    QComboBox *cbSecondGain = nullptr;
    QLineEdit *lbeCoeff = nullptr;
    QLineEdit *edError = nullptr;
    QSpinBox *udOffset = nullptr; // shown as lbeOffset with its up-down control
    QToolButton *sbCalcGain = nullptr;
    QPushButton *BitBtn1 = nullptr; // OK
    QPushButton *BitBtn2 = nullptr; // Cancel

    // Runs the search on the text of lbeCoeff. A text that is not a number or lies outside
    // 70..1280 changes nothing; it is reported in a warning box unless lbeCoeff has the
    // focus (the user is still typing).
    void sbCalcGainClick();
    // Product of the two selected gains.
    double SelectedProduct() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
