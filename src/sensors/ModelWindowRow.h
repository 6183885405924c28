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
};

// The row of a window class; null when there is none.
const ModelWindowRow *FindModelWindowRow(const QString &className);
