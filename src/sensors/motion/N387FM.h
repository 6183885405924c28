#pragma once
// The accelerometer-and-gyroscope sensors N387 and N389: the accelerometer window with the
// three angular velocities (channels 3-5) on the right axis; marker readouts go into the
// line legends.
#include "sensors/motion/N347FM.h"

class TfmN387 : public TfmN347
{
    Q_OBJECT
public:
    explicit TfmN387(QWidget *parent = nullptr);

    XYLine *Line_0 = nullptr;
    XYLine *Line_1 = nullptr;
    XYLine *Line_2 = nullptr;
    double GyroAxisMin = -180;
    double GyroAxisMax = 180;

    void Init() override;
    void StartMeasure() override;
    void StopMeasure() override;
    void AddData(const std::vector<double> &values, quint8 channel) override;
    void GetDataAsText(QStringList &lines) override;
    void Plot0MouseUp(Qt::MouseButton button, int x, int y) override;

private:
    XYLine *RateLine(int channel) const;
};
