#pragma once
// The pulse sensor S647: the pulse wave, and the pulse rate in beats per minute.
#include "sensors/calibrated/RateSensor.h"

class TfmS647 : public TfmRateSensor
{
    Q_OBJECT
public:
    explicit TfmS647(QWidget *parent = nullptr);
    static const RateWindowModel &Pulse();
};
