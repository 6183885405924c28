#pragma once
// What the main window does when a line of its sensor list is checked or cleared: the
// window factory opens the sensor's measurement window for a checked line and closes it for
// a cleared one. The main window calls these on the user-interface thread, with the line
// (caption = list index; texts 1..4: model code, version, date, serial number).
class QTreeWidgetItem;
class TfmMain;

class SensorWindows
{
public:
    virtual ~SensorWindows() = default;
    virtual void SensorChecked(TfmMain &main, QTreeWidgetItem *line) = 0;
    virtual void SensorCleared(TfmMain &main, QTreeWidgetItem *line) = 0;
};
