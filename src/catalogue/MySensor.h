#pragma once
// One sensor that a laboratory work needs, with the settings the work gives it.
// A value class: copies are deep (the parameter list and the alternatives are held by value).
#include "catalogue/NameValueList.h"

#include <QString>
#include <vector>

class tMySensor
{
public:
    int ID = -1;       // the scenario section's number; stored, not interpreted
    QString Name;      // model code; "CAMERA" stands for the camera window
    QString AltSensor; // section of the first alternative (used while reading)
    int Freq = 10000;  // sampling period, microseconds
    double Min = 0;    // value (Y) range
    double Max = 0;
    QString FormatY = QStringLiteral("0.###");
    double MinX = 0; // abscissa (X) range
    double MaxX = 20;
    QString FormatX = QStringLiteral("0.0###");
    tNameValueList Params;               // read by the window bound to the sensor
    std::vector<tMySensor> Alternatives; // entries that may take this one's place

    bool operator==(const tMySensor &other) const = default;

    // True when this entry's Name, or the Name of one of its alternatives, is the model
    // code (exact comparison). A measurement window accepts the entry then.
    bool AcceptsModel(const QString &modelCode) const;
    // The entry a window of that model takes: a copy of this entry when its Name is the
    // code, else of the first alternative with that Name, else a default entry.
    tMySensor BindTo(const QString &modelCode) const;
};
