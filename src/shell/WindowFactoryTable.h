#pragma once
// Which measurement window class serves a sensor: one row per class, tested in order; a row
// matches when the model code equals one of its codes exactly (letter case counts), and the
// first matching row wins. A few rows carry a condition:
//  - a class for sensors whose line gives no dotted date (older devices of the same code);
//  - a device name the line's device must report, else the search goes on;
//  - a left-axis caption that one of the row's codes gets on its window's plot.
// A code no row takes gets the hub window when its characters 2 to 4 are not a number (the
// hub codes) and the generic calibrated-sensor window when they are.
#include <QString>
#include <initializer_list>
#include <vector>

struct WindowFactoryRow {
    std::vector<const char *> codes;
    const char *className;
    const char *classWithoutDottedDate = nullptr; // taken when the line's date has no "."
    const char *requiredDeviceName = nullptr;     // the row matches only on such a device
    const char *captionCode = nullptr;            // the code whose plot gets leftAxisCaption
    const char *leftAxisCaption = nullptr;
};

// What the factory knows of a sensor-list line when it opens its window.
struct SensorLineFacts {
    QString code;       // the model code, or a hub's sub-sensor name
    QString date;       // the line's Date text
    QString deviceName; // the INFO name of the line's device
};

struct WindowChoice {
    QString className;
    QString leftAxisCaption; // set on the window's plot after creation when not empty
    bool operator==(const WindowChoice &) const = default;
};

const std::vector<WindowFactoryRow> &WindowFactoryRows();
WindowChoice ChooseWindowClass(const SensorLineFacts &line);

// The classes of codes no row takes.
inline const char *const UnknownSensorClass = "TfmUnknown";
inline const char *const MultiSensorClass = "TfmMultiSensor";
