#pragma once
// Data of the motion-sensor windows: the range codes the sensors take ("RANGE" and
// "ACC_RANGE" 0-3, "GYRO_RANGE" 0-4) with their item texts, and the line tables (channel,
// legend, labels, export column, relative-readings item, axis, pen) of each window family.
// The hub's frame of the six-axis sub-sensor shows the same range codes.
#include "platform/plot/PlotColor.h"

#include <QString>
#include <QStringList>
#include <span>

struct MotionRangeItem {
    const char *Text; // item of the range list; its index is the code sent
    double Limit;     // the range is -Limit .. Limit (m/s^2 or rad/s)
};

extern const MotionRangeItem AccRangeItems[4];
extern const MotionRangeItem GyroRangeItems[5];

QStringList RangeItemTexts(std::span<const MotionRangeItem> items);
// The item a range reply names: a reply of exactly one character c gives c - '0' when that
// is an item of the list; -1 for any other reply, which then selects nothing.
int RangeReplyIndex(const QString &reply, int itemCount);

enum class MotionAxis { Acceleration, AngularVelocity };

struct MotionLineRow {
    const char *Name;         // object name of the line
    int Channel;              // stream channel that feeds it; -1 for a computed line
    const char *Legend;       // legend text (also the coordinate-choice item)
    const char *StatusLabel;  // before the last value in the status line
    const char *ReadoutLabel; // before the value in marker readouts
    const char *ExportColumn; // column title of the export
    const char *MenuItem;     // relative-readings item; null when the line has none
    MotionAxis Axis;
    PlotColor Color;
    Qt::PenStyle Style;
};

// The three-axis accelerometers N347/N349 (and the accelerations of N387/N389).
extern const MotionLineRow AccelerometerLines[4];
// The three-axis gyroscope N348.
extern const MotionLineRow GyroscopeLines[4];
// The angular-velocity lines the accelerometer-and-gyroscope window adds.
extern const MotionLineRow RateLines[3];
// The six-axis windows N383 and N747.
extern const MotionLineRow SixAxisLines[6];
// The six-axis window with a time offset, N483 (its labels differ in the letter "c").
extern const MotionLineRow OffsetSixAxisLines[6];
