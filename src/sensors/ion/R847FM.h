#pragma once
// The two-channel ion-selective electrode window (R847) and its nitrate/chloride kin
// (R807): per channel the voltage or, for one of the electrode types, the activity
// exponent or the activity, as the sensor converts it through the table chosen.
#include "sensors/ion/IonSelectiveWindow.h"

class TfmR847_Choose;

class TfmR847 : public TfmIonSelective
{
    Q_OBJECT
public:
    explicit TfmR847(QWidget *parent = nullptr);

    void Init() override;
    void GetDataAsText(QStringList &lines) override;

    // Reply handlers; n is the protocol channel index.
    void OnGetRange(int n, bool isMax, const QString &command, const QString &reply, bool &handled);
    void OnGetTable(int n, const QString &reply, bool &handled);
    void OnGetSensor(int n, const QString &reply, bool &handled);
    void OnGetChannelCaption(int n, const QString &reply, bool &handled);
    void OnGetChannelUnits(int n, const QString &reply, bool &handled);

    void acToolsCalibrateExecute();

protected:
    void QuantityChanged(int n) override;
    void TableClicked(int n, QChar letter) override;
    void ShowStatus() override;
    void ShowLineReadout(int n, int index) override;
    void TableRangeWritten(double min, double max) override;
    // The chooser before it is shown; R807 puts its own electrodes in.
    virtual void PrepareChooser(TfmR847_Choose &) {}
    void QueryChannel(int n);

private:
    int m_calibrated = 0; // channel of the table being rewritten
};

class TfmR807 : public TfmR847
{
    Q_OBJECT
public:
    explicit TfmR807(QWidget *parent = nullptr);

protected:
    void PrepareChooser(TfmR847_Choose &chooser) override;
};
