#pragma once
// Makes the model window of a window class name (as the factory's table names it); null
// for a name whose window is not built here.
#include <QString>
#include <QStringList>
#include <memory>

class TfmMeasureMDI;

std::unique_ptr<TfmMeasureMDI> CreateSensorWindow(const QString &className);

// The class names CreateSensorWindow makes.
QStringList SensorWindowClassNames();
