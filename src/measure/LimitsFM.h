#pragma once
// The axis limits dialog: a lower and an upper limit, each read with the program's
// decimal separator; OK closes it only when both are numbers and the lower is below the
// upper (a zero or negative span would leave an axis with nothing to divide by).
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfmLimits : public QDialog
{
    Q_OBJECT
public:
    explicit TfmLimits(QWidget *owner);

    // The caption is "Ось " followed by the axis name the caller gives.
    void SetCaptionSuffix(const QString &suffix);

    QGroupBox *GroupBox1;
    QLabel *lbLow;
    QLineEdit *lbeLow; // "&Нижний предел :"
    QLabel *lbHigh;
    QLineEdit *lbeHigh; // "&Верхний предел :"
    QPushButton *bbOK;
    QPushButton *bbCancel;

    // Checks both edits; tells the user what is wrong (and focuses that edit) or closes
    // the dialog with OK.
    void bbOKClick();
    // The limits read by the last successful OK.
    double Low() const { return m_low; }
    double High() const { return m_high; }

private:
    bool refuse(QLineEdit *edit, int textId);

    double m_low = 0;
    double m_high = 0;
};
