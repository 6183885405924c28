#pragma once
// The sampling period dialog: a fixed list of periods in milliseconds, of which it offers
// those within the sensor's limits, with the window's current period selected.
#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;

class TfmSetFreq : public QDialog
{
    Q_OBJECT
public:
    // Periods in microseconds. Nothing is selected when the period is not in the list.
    TfmSetFreq(QWidget *owner, int period, int maxPeriod, int minPeriod);

    QLabel *Label1;
    QComboBox *cbTimeout;
    QPushButton *bbOK;
    QPushButton *bbCancel;

    // The chosen period in microseconds. With nothing chosen there is no period: throws
    // EConvertError with the user's message, and the caller keeps its period.
    int GetPeriod() const;

    // Every period the dialog knows, in milliseconds as shown.
    static const QStringList &Periods();
    // An item's period in microseconds; the text may use "." or "," as its separator.
    static int Microseconds(const QString &milliseconds);
};
