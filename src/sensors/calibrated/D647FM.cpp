#include "sensors/calibrated/D647FM.h"

const RateWindowModel &TfmD647::Breathing()
{
    static const RateWindowModel model{
        .signalCaption = "dT, °C",
        .signalMin = 24,
        .signalMax = 26,
        .signalMaxX = 0,
        .averagingHidden = true,
        .fixedMinY = 16,
        .fixedMaxY = 24,
        .rawLimits = false,
        .centreOnFirstSample = true,
        .rateCaption = "Частота дыхания",
        .rateMin = 0,
        .rateMax = 30,
        .rateTicks = 0,
        .startXMin = 25,
        .startXMax = 225,
        .startYMin = 0,
        .startYMax = 30,
        // Breaths are slow and the sensor's noise is about a tenth of a degree: the level
        // sits halfway, values are compared in tenths, and a new period starts afresh.
        .rules = {.startTime = 25,
                  .levelWindow = 25,
                  .levelFraction = 0.5,
                  .inTenths = true,
                  .shortestPeriod = 0.5,
                  .shortestIncluded = true,
                  .chained = false,
                  .firstScanIndex = 2,
                  .scanAlways = false},
        .exportsRates = false,
        .rateReadoutHidden = false,
    };
    return model;
}

TfmD647::TfmD647(QWidget *parent) : TfmRateSensor(Breathing(), parent) {}
