#pragma once
// The radiation sensor G147: its counter output as a two-state signal in the upper plot, for
// the current 40-second interval, and in the main plot one dose-rate point per interval (the
// pulses counted in it), with its own Y range, automatic Y limits and the limits dialog.
#include "sensors/gates/CountWindow.h"

class LineMarker;
class QAction;
class QLabel;
class QSplitter;
class XYLine;
class XYPlot;

class TfmG147 : public TfmCountWindow
{
    Q_OBJECT
public:
    static constexpr double Interval = 40; // seconds per dose-rate point

    explicit TfmG147(QWidget *parent = nullptr);

    QAction *acFixMinY = nullptr;
    QAction *acChangeYLimits = nullptr;
    QAction *acFixMaxY = nullptr;

    bool AutoMinY = false;
    bool AutoMaxY = false;
    double MaxY = 100;
    double MinY = 0;

    void StartMeasure() override;
    void StopMeasure() override;
    void AddData(const std::vector<double> &values, quint8 channel) override;
    void GetDataAsText(QStringList &lines) override;
    void SetXRange(double min, double max) override;
    virtual void SetYRange(double min, double max);
    virtual void FitYAxis(XYLine *series, double y);

    void acFixMinYExecute();
    void acFixMaxYExecute();
    void acChangeYLimitsExecute();

private:
};
