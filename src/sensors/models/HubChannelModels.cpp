/*
 * Maps model codes to their conversion and display settings. FindHubChannelModel checks each
 * entry's codes in table order, skipping null slots, and returns the first exact match, or null if
 * none matches.
 */
#include "sensors/models/HubChannelModels.h"

namespace
{

// A cubic in the mean minus the correction. Entries marked for correction subtract the second
// argument; the others ignore it.
double volumeV627(double x, double c)
{
    return 255.84813 * x + 71.08562 - 34.7351 * x * x + 4.73416 * x * x * x - c;
}

double temperatureV627(double x, double)
{
    return 23.6 * x;
}

double pressureY541(double x, double)
{
    return 30.13718 * x;
}

double volumeV647(double x, double c)
{
    return 37.78543 * x + 6.285 - c;
}

// clang-format off
const HubChannelModel models[] = {
//   codes                 conversion       FormatY caption   min   max   correction
    {{"V627-1", "V6271"}, volumeV627,      "0",    "V, мл",  0,    1000, true},
    {{"V627-2", "V6272"}, temperatureV627, "0.0",  "t, °C",  0,    100,  false},
    {{"Y541", nullptr},   pressureY541,    "0.0",  "P, кПа", -100, 100,  false},
    {{"V647", nullptr},   volumeV647,      "0.0",  "V, мл",  0,    200,  true},
};
// clang-format on

} // namespace

const HubChannelModel *FindHubChannelModel(const QString &code)
{
    for (const HubChannelModel &model : models)
        for (const char *modelCode : model.Codes)
            if (modelCode && code == QLatin1String(modelCode))
                return &model;
    return nullptr;
}
