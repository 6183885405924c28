#pragma once
// The flow sensors Y947, Y987 and Y967: a run may start from zero (the first value taken
// as the zero), and the flow integrated between the markers gives the volume, drawn as the
// running integral with the total in the legend.
#include "sensors/calibrated/Y547FM.h"

class QAction;
class QToolBar;
class QToolButton;

class TfmY947 : public TfmY547
{
    Q_OBJECT
public:
    explicit TfmY947(QWidget *parent = nullptr);

    double ZeroOffset = 0;         // the value taken as zero (0 when none)
    QToolButton *sbZero = nullptr; // " > 0 < ", down: each run starts at zero
    QToolBar *tbIntegral = nullptr;
    QAction *acToolsIntegral = nullptr;

    void StartMeasure() override;
    void StopMeasure() override;
    void InitExperiment(const tMySensor &sensor) override;
    void AddData(const std::vector<double> &values, quint8 channel) override;
    void Plot0MouseUp(Qt::MouseButton button, int x, int y) override;
    void SyncStaticMarker(LineMarker *marker) override;
    void SyncLineMarker(LineMarker *marker) override;
    // Enabled exactly when the window is idle and both markers are shown.
    void acToolsIntegralUpdate();
    void acToolsIntegralExecute();

protected:
    double ConvertSample(double raw) const override;
};
