#pragma once
// The axis limits of a processing chart: a lower and an upper limit, preset with the
// axis' limits in "0.###", each read with "." or "," as the decimal point.
#include <QDialog>

class QLineEdit;

class ChartLimitsDialog : public QDialog
{
    Q_OBJECT
public:
    // Caption "Ось " + axis ("X" or "Y").
    ChartLimitsDialog(QWidget *parent, const QString &axis, double low, double high);

    QLineEdit *lbeLow = nullptr;  // "&Нижний предел :"
    QLineEdit *lbeHigh = nullptr; // "&Верхний предел :"

    // OK closes only when both are numbers and the lower is below the upper (an empty span
    // leaves an axis with nothing to divide by); otherwise the user is told.
    void accept() override;
    double Low() const { return m_low; }
    double High() const { return m_high; }

    // Shows the dialog; true and the new limits on OK.
    static bool Ask(QWidget *parent, const QString &axis, double &low, double &high);

private:
    double m_low = 0, m_high = 0;
};

// A number typed with "." or "," as its decimal point.
bool ReadLimitText(const QString &text, double &value);
