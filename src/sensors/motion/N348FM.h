#pragma once
// The three-axis gyroscope N348: angular velocities X, Y, Z and their magnitude, with the
// accelerometer window's scheme but no range, no filter and no relative readings; a
// laboratory work may hide lines.
#include "sensors/motion/ThreeAxisWindow.h"

class TfmN348 : public TfmThreeAxisWindow
{
    Q_OBJECT
public:
    explicit TfmN348(QWidget *parent = nullptr);

    void InitExperiment(const tMySensor &sensor) override;
    void SyncStaticMarker(LineMarker *marker) override;
    void SyncLineMarker(LineMarker *marker) override;

protected:
    void RightClickOnPoint(int index) override;

private:
    // Shows the yellow marker at time 0 when it is hidden, and tells the other windows.
    void ShowLineMarkerAtStart();
};
