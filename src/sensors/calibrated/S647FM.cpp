/*
 * Describes the pulse sensor's window as one constant RateWindowModel and passes it to the
 * rate-sensor base. The pulse wave is plotted on a 0..1 axis over a 5 s window. The pulse rate is
 * plotted from 30 to 200 beats per minute. The rate readout is hidden and the rates are exported.
 */
#include "sensors/calibrated/S647FM.h"

const RateWindowModel &TfmS647::Pulse()
{
    // A function-local static is built once, on the first call. Every window then receives the
    // same object by reference.
    static const RateWindowModel model{
        .signalCaption = "Значение",
        .signalMin = 0,
        .signalMax = 1,
        .signalMaxX = 5,
        .averagingHidden = false,
        .fixedMinY = 0,
        .fixedMaxY = 1,
        .rawLimits = true,
        .centreOnFirstSample = false,
        .rateCaption = "Частота пульса, уд./мин",
        .rateMin = 30,
        .rateMax = 200,
        .rateTicks = 18,
        .startXMin = 5,
        .startXMax = 205,
        .startYMin = 30,
        .startYMax = 200,
        // The pulse wave falls steeply after its peak: the level sits high, every falling
        // crossing closes one beat and opens the next.
        .rules = {.startTime = 5.3,
                  .levelWindow = 5,
                  .levelFraction = 0.7,
                  .inTenths = false,
                  .shortestPeriod = 0.2,
                  .shortestIncluded = false,
                  .chained = true,
                  .firstScanIndex = 0,
                  .scanAlways = true},
        .exportsRates = true,
        .rateReadoutHidden = true,
    };
    return model;
}

TfmS647::TfmS647(QWidget *parent) : TfmRateSensor(Pulse(), parent) {}
