#pragma once
// One channel of a hub window: what the sub-sensor reported about itself, the channel's
// averaging state, and the plot line and readout label that belong to it (shared
// references, never owned by the record). Copied by value.
#include <QString>

class QLabel;
class TfrSettings;
class XYLine;

struct tMultiSensorInfo {
    QString Name;
    bool Enabled = true; // has a calibration table (false for the six channels of an N383)
    QString Model;
    QString Units;
    QString Caption;
    QString ExperimentKey;
    QString Format = QStringLiteral("0.###");
    double Min = 0;
    double Max = 100;
    char TableKind = '?'; // 'U', 'B' or '?'
    double Sum = 0;
    double Last = 0;
    qint32 Countdown = 0;
    XYLine *Line = nullptr;
    QLabel *Label = nullptr;
    bool PointTaken = false;
};

// " name [min .. max]" with the record's format and the system's decimal separator; the
// legend of the channel's line.
QString GetRangeLabel(const tMultiSensorInfo &info);
// "name" or "name, units"; the rows of the value table.
QString GetNameLabel(const tMultiSensorInfo &info);
// A new settings frame without a parent for the record's model code, or null when the
// sub-sensor has no settings page.
TfrSettings *CreateSettingsFrame(const tMultiSensorInfo &info);
