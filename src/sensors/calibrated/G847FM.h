#pragma once
// The illuminance sensor G847 on the calibrated base: its measuring ranges are listed by the
// sensor ("MINMAX i", see RangeList), the list shows only when it holds a range, and the
// sensor's current range is read after the listing.
#include "sensors/calibrated/CalibratedChoiceSensor.h"
#include "sensors/common/RangeList.h"

class TfmG847 : public TfmCalibratedChoiceSensor
{
    Q_OBJECT
public:
    explicit TfmG847(QWidget *parent = nullptr);

    QComboBox *cbRange = nullptr;
    RangeList Ranges{QStringLiteral("MINMAX ")};

    void Init() override;
    void OnReply(const QString &command, const QString &reply, bool showErrors) override;
    virtual void OnMinMax(const QString &command, const QString &reply, bool &handled);
    virtual void OnRange(const QString &command, const QString &reply, bool &handled);
    void cbRangeChange();

private:
    bool m_rangeAnswered = false;
};
