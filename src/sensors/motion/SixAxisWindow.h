#pragma once
// The six-axis motion windows: accelerations (channels 0-2) and angular velocities
// (channels 3-5) against time on two value axes scaled by the limits of the sensor's two
// ranges, relative readings per line, vertical markers for time and horizontal markers
// for levels, and the binding of ranges and lines to a laboratory work.
#include "sensors/motion/MotionSamples.h"
#include "sensors/motion/MotionWindow.h"

class QComboBox;
class QToolButton;

class TfmSixAxisWindow : public TfmMotionWindow
{
    Q_OBJECT
public:
    // rows: the six lines; gyroOnLeft: the angular velocities on the left axis and the
    // accelerations on a blank right axis.
    TfmSixAxisWindow(std::span<const MotionLineRow, 6> rows, bool gyroOnLeft, QWidget *parent = nullptr);

    QComboBox *cbAccRange = nullptr;
    QComboBox *cbGyroRange = nullptr;
    QToolButton *sbMarker = nullptr; // down: horizontal markers
    LineMarker *hLLineMarker0 = nullptr;
    LineMarker *hLStaticMarker0 = nullptr;
    LineMarker *hRLineMarker0 = nullptr;
    LineMarker *hRStaticMarker0 = nullptr;

    double AccMin = 0;
    double AccMax = 0;
    double GyroMin = 0;
    double GyroMax = 0;
    tAxisReading References[6];

    PlotAxis *AccAxis() const;
    PlotAxis *GyroAxis() const;

    void Init() override;
    void StartMeasure() override;
    void StopMeasure() override;
    void InitExperiment(const tMySensor &sensor) override;
    void AddData(const std::vector<double> &values, quint8 channel) override;
    // The value axes follow the sensor's limits only.
    void SetYRange(double min, double max) override;
    void Plot0MouseUp(Qt::MouseButton button, int x, int y) override;

    virtual void OnAccRange(const QString &command, const QString &reply, bool &handled);
    virtual void OnGyroRange(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetAccMinValue(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetAccMaxValue(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetGyroMinValue(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetGyroMaxValue(const QString &command, const QString &reply, bool &handled);

    void cbAccRangeChange();
    void cbGyroRangeChange();

protected:
    // Time of the n-th point of a line.
    virtual double PointTime(int n) const;
    // Binds the work's ranges, value range (when applyValueRange), lines (the keys of
    // `lines`) and marker mode.
    void BindWork(const tMySensor &sensor, bool applyValueRange, const std::vector<int> &lines);
    void AmplitudeMarkers(int line, LineMarker *&hLine, LineMarker *&hStatic) override;
    void ApplyAccLimits();
    void ApplyGyroLimits();

private:
    void HorizontalClick(Qt::MouseButton button, int y);
    void SelectRange(QComboBox *list, const QString &reply);
};
