#pragma once
// The hub windows this library makes, by window class name, for the main window's factory.
#include <QString>
#include <QStringList>
#include <memory>

class TfmMeasureMDI;

// "TfmMultiSensor", "TfmL347", "TfmL341"; null for any other name.
std::unique_ptr<TfmMeasureMDI> CreateMultiSensorWindow(const QString &className);
QStringList MultiSensorWindowClassNames();
