#pragma once
// The sensor N747: the six-axis window showing the angular velocity wz on the left axis
// with a zero line; the laboratory work's value range scales that axis.
#include "sensors/motion/N383FM.h"

class TfmN747 : public TfmN383
{
    Q_OBJECT
public:
    explicit TfmN747(QWidget *parent = nullptr);

    LineMarker *LZeroLine = nullptr;

    void SetYRange(double min, double max) override;
};
