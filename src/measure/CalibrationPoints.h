#pragma once
// A calibration table as text, the way the editor shows it and the sensor sends it: points
// (ADC reading, value) and the value range. Checks a table before it is written into a
// sensor, and reads and writes the table file: one "ADC=value" line per point, then
// "Min=..." and "Max=..." (each only when given).
#include <QList>
#include <QString>
#include <QStringList>

struct CalibrationPoint {
    QString Adc;
    QString Value;
    bool operator==(const CalibrationPoint &) const = default;
};

struct CalibrationTableText {
    QList<CalibrationPoint> Points;
    QString Min;
    QString Max;
    bool operator==(const CalibrationTableText &) const = default;
};

namespace CalibrationLimits
{
// What a sensor's table can count: its length is one signed byte.
constexpr int MaxPoints = 127;
// The editor adds points one by one only up to this many; loaded and read tables may hold
// more.
constexpr int AddablePoints = 63;
} // namespace CalibrationLimits

// Why the table cannot be written into a sensor, or empty when it can: the range must be
// two numbers, the lower below the upper; every point two numbers; at most 127 points; no
// ADC reading twice; no points at all only when allowEmpty (the user table).
QString CheckTableForWrite(const CalibrationTableText &table, bool allowEmpty);

// Lines "ADC=value" of the points, in order.
QStringList CalibrationLines(const QList<CalibrationPoint> &points);
// The points of "ADC=value" lines; a line without "=" is an ADC text with an empty value.
QList<CalibrationPoint> CalibrationPointsOf(const QStringList &lines);

// The table file's text (CR LF line ends).
QString CalibrationFileText(const CalibrationTableText &table);
// Reads a table file's text. A file that is not lines of two numbers (blank lines aside),
// holds more than 127 points, gives an ADC reading twice or a range that is no number is
// refused whole: false with the reason in `error`, and `table` left alone.
bool ParseCalibrationFile(const QString &text, CalibrationTableText &table, QString &error);
