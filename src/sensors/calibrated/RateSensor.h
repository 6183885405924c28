#pragma once
// The breathing-rate and pulse-rate windows: the calibrated sensor's signal on top and,
// under a splitter, the rates found in it while measuring, each period's rate (kept, not
// drawn) and their means over a chosen interval (drawn). The two sensors differ only in
// the constants of RateWindowModel.
#include "measure/CalibratedSensorFM.h"
#include "sensors/calibrated/RateDetector.h"
#include "sensors/common/BoundedEntry.h"

class QSplitter;

struct RateWindowModel {
    const char *signalCaption;
    double signalMin, signalMax; // design range of the signal axis
    double signalMaxX;           // stored X range maximum; 0 keeps the base's
    bool averagingHidden;        // edAVG hidden and set to 2
    // Signal Y limits: fixed, or (rawLimits) the sensor's in the raw converter mode.
    double fixedMinY, fixedMaxY;
    bool rawLimits;
    bool centreOnFirstSample; // the signal axis goes to first sample ± 4 at a run's start
    const char *rateCaption;
    double rateMin, rateMax;                           // design range of the rate axis
    int rateTicks;                                     // 0: the plot's default
    double startXMin, startXMax, startYMin, startYMax; // rate plot ranges at a start
    RateRules rules;
    bool exportsRates; // the export lists the averaged rates instead of the signal
    bool rateReadoutHidden;
};

class TfmRateSensor : public TfmCalibratedSensor
{
    Q_OBJECT
public:
    TfmRateSensor(const RateWindowModel &model, QWidget *parent = nullptr);

    const RateWindowModel &Model;
    tRateDetector Detector;
    double AverageInterval = 10; // seconds of rates averaged into Line2

    XYPlot *Plot1 = nullptr;
    XYLine *Line1 = nullptr; // rate of each period, at its opening time; not drawn
    XYLine *Line2 = nullptr; // rates averaged over AverageInterval
    LineMarker *LineMarker1 = nullptr;
    LineMarker *StaticMarker1 = nullptr;
    QSplitter *slV = nullptr;
    QLabel *lbData1 = nullptr;
    QLabel *lbRate = nullptr; // status panel of the last rate
    QToolButton *sbAVG = nullptr;

    static BoundedEntry IntervalEntry(); // 1..120 s

    void StartMeasure() override;
    void StopMeasure() override;
    void OnGetMinValue(const QString &command, const QString &reply, bool &handled) override;
    void OnGetMaxValue(const QString &command, const QString &reply, bool &handled) override;
    void AddData(const std::vector<double> &values, quint8 channel) override;
    void GetDataAsText(QStringList &lines) override;
    void Plot1MouseUp(Qt::MouseButton button, int x, int y);
    void Plot1DblClick();
    void sbAVGClick();

private:
    void AddBlockMeans(const std::vector<double> &values);
    void AddRate(const tRateDetector::Rate &rate);
    void OnLimit(double &limit, double fixed, const QString &reply);
    QString Fx(double value) const { return Marks->Fx(value); }
    QString Fy(double value) const { return Marks->Fy(value); }
};
