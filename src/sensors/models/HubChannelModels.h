#pragma once
// The single-value sensors behind the "V-Trelinka" hub: per model the conversion of a block
// mean into the physical quantity (in the sensor's linear mode), the number pattern, the
// value axis caption, the value range of the linear mode and whether the user may enter a
// volume correction, which the conversion then subtracts.
#include <QString>

struct HubChannelModel {
    const char *Codes[2];
    double (*Convert)(double mean, double correction);
    const char *FormatY;
    const char *Caption;
    double MinY;
    double MaxY;
    bool Correction;
};

// The model of a code (exact comparison); null for any other code.
const HubChannelModel *FindHubChannelModel(const QString &code);
