#pragma once
// What the decimal-stream model windows differ in as data: one row per window class,
// read by TfmModelWindow. Behaviour of its own keeps a model in a small subclass.
#include <QString>

// How a click on the plot reads a point out.
enum class ReadoutForm {
    Short,         // left button, also while measuring: the line marker and x, y
    Full,          // line and reference markers, only while idle; markers are broadcast
    FullWithReset, // Full, and a right click left of the plot hides the reference again
};

// What the text export writes.
enum class ExportForm {
    Plain,   // every point
    Markers, // the points between the markers, or the chosen points
};

// What a window does beyond plotting against time, as flags of its row.
namespace ModelFeature
{
constexpr unsigned KeepsCurve = 1;   // "Продолжить кривую" keeps the points of the last run
constexpr unsigned FollowsModes = 2; // new points placed by the main window's measurement mode
constexpr unsigned NoCrossModePoints = 4; // with FollowsModes: modes 4 and 5 add no point
constexpr unsigned AutoTransfer = 8;      // with automatic transfer on, each new point goes to the table
constexpr unsigned PointButton = 16;      // bb0 sends the marked point, then the other windows store theirs
constexpr unsigned StoresOnSync = 32;     // stores its marked point when another window's bb0 does
} // namespace ModelFeature

struct ModelWindowRow {
    const char *ClassName;
    const char *LeftCaption;  // value axis caption (the sensor's caption and units may replace it)
    double DesignMaxY;        // value axis maximum before a range is set
    const char *ExportHeader; // fixed first export line; null: bottom caption, tab, left caption
    ReadoutForm Readout;
    ExportForm Export;
    bool OwnLimits;    // "MIN_VALUE=?" / "MAX_VALUE=?" replies set the value range
    bool PointMarks;   // crosses on the points
    bool SyncsMarkers; // follows the markers of the other windows
    bool CurrentValue; // offers its last value to other windows (any channel)
    int Period;        // sampling period and its bounds, microseconds; 0: the framework's
    int MinPeriod;
    int MaxPeriod;
    unsigned Features; // ModelFeature flags
};

// The row of a window class; null when there is none.
const ModelWindowRow *FindModelWindowRow(const QString &className);
