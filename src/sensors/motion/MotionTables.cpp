/*
 * Holds the static range lists and line tables the motion windows read. A range item's position in
 * its array is both its place in the shown list and the code sent to the sensor. RangeItemTexts
 * and RangeReplyIndex convert between that list and the sensor's texts and replies. The windows
 * keep pointers to the line rows, and the rows live as static arrays for the whole program. The
 * sum rows carry channel -1 and are filled by the window, not by the stream.
 */
#include "sensors/motion/MotionTables.h"

// Four items give codes 0 to 3; the Limit of the chosen item bounds the plotted range.
const MotionRangeItem AccRangeItems[4] = {
    {"±19.6 м/с^2 (2g)", 19.6},
    {"±39.2 м/с^2 (4g)", 39.2},
    {"±78.4 м/с^2 (8g)", 78.4},
    {"±156.8 м/с^2 (16g)", 156.8},
};

// Five items give codes 0 to 4, one more than the acceleration list.
const MotionRangeItem GyroRangeItems[5] = {
    {"±2.18 рад/с", 2.18}, {"±4.36 рад/с", 4.36}, {"±8.72 рад/с", 8.72},
    {"±17.4 рад/с", 17.4}, {"±34.8 рад/с", 34.8},
};

QStringList RangeItemTexts(std::span<const MotionRangeItem> items)
{
    QStringList texts;
    for (const MotionRangeItem &item : items)
        texts.append(QString::fromUtf8(item.Text));
    return texts;
}

// For a reply "2" and 4 items the result is 2. "5" or "12" (two characters) give -1.
int RangeReplyIndex(const QString &reply, int itemCount)
{
    if (reply.size() != 1)
        return -1;
    // Characters below '0' give a negative index, which the range test below rejects like any
    // value at or above itemCount.
    const int index = reply[0].unicode() - u'0';
    return index >= 0 && index < itemCount ? index : -1;
}

namespace
{
// Short aliases that keep the table rows on a few lines each.
constexpr auto A = MotionAxis::Acceleration;
constexpr auto W = MotionAxis::AngularVelocity;
constexpr auto Solid = Qt::SolidLine;
constexpr auto Dotted = Qt::DotLine;
} // namespace

// The status and readout labels of the accelerations carry a Latin "c"; export columns
// and form texts the Cyrillic "с".
const MotionLineRow AccelerometerLines[4] = {
    {"Line0", 0, "X - Координата", "ax, м/c^2 = ", "ax, м/c^2 = ", "ax, м/с^2", "Х - Координате", A,
     PlotColors::Red, Solid},
    {"Line1", 1, "Y - Координата", "ay, м/c^2 = ", "ay, м/c^2 = ", "ay, м/с^2", "Y - Координате", A,
     PlotColors::Blue, Solid},
    {"Line2", 2, "Z - Координата", "az, м/c^2 = ", "az, м/c^2 = ", "az, м/с^2", "Z - Координате", A,
     PlotColors::Fuchsia, Solid},
    {"Line3", -1, "Сумма", "a, м/c^2 = ", "a, м/c^2 = ", "a, м/с^2", "Сумме координат", A, PlotColors::Lime,
     Solid},
};

// Same layout as the accelerometer table: channels 0 to 2 and a sum row at -1, each row with a
// relative-readings item. The labels here carry no units.
const MotionLineRow GyroscopeLines[4] = {
    {"Line0", 0, "X - Координата", "wx = ", "wx = ", "wx", "Х - Координате", W, PlotColors::Red, Solid},
    {"Line1", 1, "Y - Координата", "wy = ", "wy = ", "wy", "Y - Координате", W, PlotColors::Blue, Solid},
    {"Line2", 2, "Z - Координата", "wz = ", "wz = ", "wz", "Z - Координате", W, PlotColors::Fuchsia, Solid},
    {"Line3", -1, "Сумма", "w = ", "w = ", "w", "Сумме координат", W, PlotColors::Lime, Solid},
};

// Channels 3 to 5, dotted. Their labels are empty and their MenuItem is null, so these rows get no
// relative-readings item.
const MotionLineRow RateLines[3] = {
    {"Line_0", 3, "Угл. скорость X", "", "", "", nullptr, W, PlotColors::Red, Dotted},
    {"Line_1", 4, "Угл. скорость Y", "", "", "", nullptr, W, PlotColors::Lime, Dotted},
    {"Line_2", 5, "Угл. скорость Z", "", "", "", nullptr, W, PlotColors::Blue, Dotted},
};

namespace
{
// The acceleration lines of both six-axis windows.
constexpr MotionLineRow SixAxisAcc[3] = {
    {"Line0", 0, "Ускорение X", "ax, м/c^2 = ", "ax, м/c^2 = ", "ax, м/с^2", "Ускорение Х", A,
     PlotColors::Red, Solid},
    {"Line1", 1, "Ускорение Y", "ay, м/c^2 = ", "ay, м/c^2 = ", "ay, м/с^2", "Ускорение Y", A,
     PlotColors::Blue, Solid},
    {"Line2", 2, "Ускорение Z", "az, м/c^2 = ", "az, м/c^2 = ", "az, м/с^2", "Ускорение Z", A,
     PlotColors::Fuchsia, Solid},
};
} // namespace

// The first three rows are copies of SixAxisAcc, so both six-axis tables share their acceleration
// rows. The angular rows use channels 3 to 5 with dotted pens in darker colours. No row is a
// computed sum.
const MotionLineRow SixAxisLines[6] = {
    SixAxisAcc[0],
    SixAxisAcc[1],
    SixAxisAcc[2],
    {"WLine0", 3, "Угл. скорость X", "wx, рад/с = ", "wx, рад/с = ", "wx, рад/с", "Угл. скорость X", W,
     PlotColors::Maroon, Dotted},
    {"WLine1", 4, "Угл. скорость Y", "wy, рад/с = ", "wy, рад/с = ", "wy, рад/с", "Угл. скорость Y", W,
     PlotColors::Navy, Dotted},
    {"WLine2", 5, "Угл. скорость Z", "wz, рад/с = ", "wz, рад/с = ", "wz, рад/с", "Угл. скорость Z", W,
     PlotColors::Purple, Dotted},
};

// Status labels and export columns of the angular velocities with a Latin "c" (the wy
// status label without its comma); readout labels as the six-axis window's.
const MotionLineRow OffsetSixAxisLines[6] = {
    SixAxisAcc[0],
    SixAxisAcc[1],
    SixAxisAcc[2],
    {"WLine0", 3, "Угл. скорость X", "wx, рад/c = ", "wx, рад/с = ", "wx, рад/c", "Угл. скорость X", W,
     PlotColors::Maroon, Dotted},
    {"WLine1", 4, "Угл. скорость Y", "wy рад/c = ", "wy, рад/с = ", "wy, рад/c", "Угл. скорость Y", W,
     PlotColors::Navy, Dotted},
    {"WLine2", 5, "Угл. скорость Z", "wz, рад/c = ", "wz, рад/с = ", "wz, рад/c", "Угл. скорость Z", W,
     PlotColors::Purple, Dotted},
};
