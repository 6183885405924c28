#pragma once
// The breathing sensor D647: a temperature difference at the nose, and the breathing rate
// found in it.
#include "sensors/calibrated/RateSensor.h"

class TfmD647 : public TfmRateSensor
{
    Q_OBJECT
public:
    explicit TfmD647(QWidget *parent = nullptr);
    static const RateWindowModel &Breathing();
};
