#pragma once
// What the presentation windows need of the program around them, and of the windows that
// feed them. The main window implements PresentationHost and passes itself to the window it
// makes; a calibrated-sensor window implements PresentationSource; the processing window
// implements PresentationTable. Tests give small versions of their own.
#include "processing/PresentationTable.h"

#include <QList>

class LineMarker;
class TfmMeasureMDI;
class XYLine;

// The measured curve of a sensor window and its two point markers.
class PresentationSource
{
public:
    virtual ~PresentationSource() = default;
    virtual XYLine *SourceLine() = 0;             // the window's first curve
    virtual LineMarker *SourceLineMarker() = 0;   // the yellow marker of the picked point
    virtual LineMarker *SourceStaticMarker() = 0; // the lime reference marker
};

class PresentationHost
{
public:
    virtual ~PresentationHost() = default;
    // The measurement windows among the main window's children, in child order.
    virtual QList<TfmMeasureMDI *> PresentationSources() const = 0;
    // Whether a new measurement continues the curves instead of starting them anew (the
    // continue-the-curve action is checked).
    virtual bool KeepCurvesAtStart() const = 0;
    // The processing window of the current work; null without one.
    virtual PresentationTable *PresentationProcess() const = 0;
};
