#pragma once
// The calibrated-sensor windows whose additions are only rows of CalibratedChoiceModels:
// current (two ranges, direct or alternating), angle units, force or mass, conductivity
// ranges, force with a balance button, power and conductivity, and the magnetic-field
// windows (unit mirrored from the sensor, zero button, V847's two measuring ranges).
#include "sensors/calibrated/CalibratedChoiceSensor.h"

class TfmR641 : public TfmCalibratedChoiceSensor
{
    Q_OBJECT
public:
    explicit TfmR641(QWidget *parent = nullptr)
        : TfmCalibratedChoiceSensor(*FindCalibratedChoiceModel("TfmR641"), parent)
    {
    }
};

class TfmV347 : public TfmCalibratedChoiceSensor
{
    Q_OBJECT
public:
    explicit TfmV347(QWidget *parent = nullptr)
        : TfmCalibratedChoiceSensor(*FindCalibratedChoiceModel("TfmV347"), parent)
    {
    }
};

class TfmQ347 : public TfmCalibratedChoiceSensor
{
    Q_OBJECT
public:
    explicit TfmQ347(QWidget *parent = nullptr)
        : TfmCalibratedChoiceSensor(*FindCalibratedChoiceModel("TfmQ347"), parent)
    {
    }
};

class TfmH541 : public TfmCalibratedChoiceSensor
{
    Q_OBJECT
public:
    explicit TfmH541(QWidget *parent = nullptr)
        : TfmCalibratedChoiceSensor(*FindCalibratedChoiceModel("TfmH541"), parent)
    {
    }
};

class TfmQ341 : public TfmCalibratedChoiceSensor
{
    Q_OBJECT
public:
    explicit TfmQ341(QWidget *parent = nullptr)
        : TfmCalibratedChoiceSensor(*FindCalibratedChoiceModel("TfmQ341"), parent)
    {
    }
};

class TfmO347 : public TfmCalibratedChoiceSensor
{
    Q_OBJECT
public:
    explicit TfmO347(QWidget *parent = nullptr)
        : TfmCalibratedChoiceSensor(*FindCalibratedChoiceModel("TfmO347"), parent)
    {
    }
};

class TfmH547 : public TfmCalibratedChoiceSensor
{
    Q_OBJECT
public:
    explicit TfmH547(QWidget *parent = nullptr)
        : TfmCalibratedChoiceSensor(*FindCalibratedChoiceModel("TfmH547"), parent)
    {
    }
};

class TfmMagnetSensor : public TfmCalibratedChoiceSensor
{
    Q_OBJECT
public:
    explicit TfmMagnetSensor(QWidget *parent = nullptr)
        : TfmCalibratedChoiceSensor(*FindCalibratedChoiceModel("TfmMagnetSensor"), parent)
    {
    }
};

class TfmV847 : public TfmCalibratedChoiceSensor
{
    Q_OBJECT
public:
    explicit TfmV847(QWidget *parent = nullptr)
        : TfmCalibratedChoiceSensor(*FindCalibratedChoiceModel("TfmV847"), parent)
    {
    }
};
