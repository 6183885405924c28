#include "sensors/SensorWindowClasses.h"

#include "sensors/D371FM.h"
#include "sensors/D377FM.h"
#include "sensors/DatAMeasureMDIFM.h"
#include "sensors/DatSensorFM.h"
#include "sensors/G547FM.h"
#include "sensors/G881FM.h"
#include "sensors/G886FM.h"
#include "sensors/H888FM.h"
#include "sensors/S347FM.h"
#include "sensors/S547FM.h"
#include "sensors/UnknownFM.h"
#include "sensors/V547FM.h"
#include "sensors/W741FM.h"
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
    {"TfmS347", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmS347); }},
    {"TfmG547", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmG547); }},
    {"TfmS547", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmS547); }},
    {"TfmG881", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmG881); }},
    {"TfmG886", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmG886); }},
    {"TfmW741", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmW741); }},
    {"TfmH888", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmH888); }},
    {"TfmDatAMeasureMDI", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmDatAMeasureMDI); }},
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
