#pragma once
// The window factory: opens the measurement window of a ticked sensor-list line and closes
// it again when the line is cleared. The class a line gets comes from the class table
// (WindowFactoryTable.h); the classes are made through a registry of creators by class
// name, so that the model windows join by registering themselves. A class that has no
// creator yet is served by its nearest base that has one (see BuiltWindowClass).
#include "shell/SensorWindows.h"

#include <QString>
#include <functional>

class QTreeWidgetItem;
class TfmMain;
class TfmMeasureMDI;

// Makes a new, parentless window of one class.
using MeasureWindowCreator = std::function<TfmMeasureMDI *()>;

// Adds or replaces the creator of a class. "TfmMeasureMDI" is always registered.
void RegisterMeasureWindowClass(const QString &className, MeasureWindowCreator creator);
void UnregisterMeasureWindowClass(const QString &className);
bool IsMeasureWindowClassRegistered(const QString &className);
// The class actually made for `className`: the class itself when it is registered, else
// the first registered class on its way to the measurement window base:
//   gate and pulse windows -> the binary-stream base -> TfmMeasureMDI;
//   the hub window -> TfmMeasureMDI;
//   every other model window -> the generic window -> the packed-decimal base -> TfmMeasureMDI.
QString BuiltWindowClass(const QString &className);

class WindowFactory : public SensorWindows
{
public:
    void SensorChecked(TfmMain &main, QTreeWidgetItem *line) override;
    void SensorCleared(TfmMain &main, QTreeWidgetItem *line) override;

    // Creates, places in the main window's MDI area and initialises the window of a line.
    // `subSensor`, when not empty, replaces the line's model code (a hub's sub-sensor).
    static TfmMeasureMDI *CreateMeasureWindow(TfmMain &main, QTreeWidgetItem *line,
                                              const QString &subSensor = QString());
    // The window of list index `index` closed itself to be made anew for another sub-sensor
    // of its hub (ReopenRequested): makes the new window for the sub-sensor its hub combo
    // shows, in the old window's place, and ticks the line again. Null when there is no
    // such window (or no line of that index).
    static TfmMeasureMDI *RecreateWindow(TfmMain &main, int index);
};
