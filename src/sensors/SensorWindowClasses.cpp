#include "sensors/SensorWindowClasses.h"

#include "sensors/D371FM.h"
#include "sensors/D377FM.h"
#include "sensors/DatSensorFM.h"
#include "sensors/F347FM.h"
#include "sensors/R541FM.h"
#include "sensors/S947V2FM.h"
#include "sensors/S961FM.h"
#include "sensors/UnknownFM.h"
#include "sensors/V547FM.h"
#include "sensors/Y547FM.h"

#include <functional>
#include <utility>

namespace
{
using Maker = std::unique_ptr<TfmMeasureMDI> (*)();
const std::pair<const char *, Maker> classes[] = {
    {"TfmD377", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmD377); }},
    {"TfmD371", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmD371); }},
    {"TfmJ547", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmJ547); }},
    {"TfmV547", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmV547); }},
    {"TfmUnknown", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmUnknown); }},
    {"TfmY547", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmY547); }},
    {"TfmDatSensor", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmDatSensor); }},
    {"TfmS941", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmS941); }},
    {"TfmS961", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmS961); }},
    {"TfmF347", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmF347); }},
    {"TfmR541", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmR541); }},
    {"TfmS947V2", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmS947V2); }},
};
} // namespace

std::unique_ptr<TfmMeasureMDI> CreateSensorWindow(const QString &className)
{
    for (const auto &[name, make] : classes)
        if (className == QLatin1String(name))
            return make();
    return nullptr;
}

QStringList SensorWindowClassNames()
{
    QStringList names;
    for (const auto &entry : classes)
        names.append(QLatin1String(entry.first));
    return names;
}
