#pragma once
// The illuminance sensor G881: the single-value window with a list of the measuring ranges
// the sensor reports. Opening lists them ("MINMAX=i" until the sensor refuses, see
// RangeList), asks which one is active and keeps the value axis at its limits; choosing
// another item switches the sensor's range.
#include "sensors/common/RangeList.h"
#include "sensors/models/DatSensorFM.h"

class QComboBox;

class TfmG881 : public TfmDatSensor
{
    Q_OBJECT
public:
    explicit TfmG881(QWidget *parent = nullptr);

    QComboBox *cbRange = nullptr; // item i = range i, "min..max"
    RangeList Ranges;

    void Init() override;
    void OnReply(const QString &command, const QString &reply, bool showErrors) override;
    virtual void OnMinMax(const QString &command, const QString &reply, bool &handled);
    virtual void OnRange(const QString &command, const QString &reply, bool &handled);
    // Sends "RANGE=" and the chosen item's index.
    void cbRangeChange();

protected:
    TfmG881(const ModelWindowRow &row, QWidget *parent);
    void SetModelControlsEnabled(bool on) override;

private:
    void EnumerateRanges();
    bool m_rangeAnswered = false;
};
