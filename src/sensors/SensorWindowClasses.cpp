#include "sensors/SensorWindowClasses.h"

#include "sensors/CalibratedChoiceWindows.h"
#include "sensors/D371FM.h"
#include "sensors/D141FM.h"
#include "sensors/D147FM.h"
#include "sensors/D377FM.h"
#include "sensors/D647FM.h"
#include "sensors/H347FM.h"
#include "sensors/S647FM.h"
#include "sensors/Y847FM.h"
#include "sensors/Y947FM.h"
#include "sensors/DatAMeasureMDIFM.h"
#include "sensors/DatSensorFM.h"
#include "sensors/G547FM.h"
#include "sensors/G847FM.h"
#include "sensors/G881FM.h"
#include "sensors/G886FM.h"
#include "sensors/H888FM.h"
#include "sensors/K347FM.h"
#include "sensors/Y887FM.h"
#include "sensors/E345FM.h"
#include "sensors/S347FM.h"
#include "sensors/S547FM.h"
#include "sensors/G147FM.h"
#include "sensors/G647FM.h"
#include "sensors/R243FM.h"
#include "sensors/R847FM.h"
#include "sensors/R8X1FM.h"
#include "sensors/Y941FM.h"
#include "sensors/H549FM.h"
#include "sensors/J648FM.h"
#include "sensors/R695FM.h"
#include "sensors/R6XXFM.h"
#include "sensors/S447FM.h"
#include "sensors/V846FM.h"
#include "sensors/Y540FM.h"
#include "sensors/H881FM.h"
#include "sensors/N620FM.h"
#include "sensors/N62XFM.h"
#include "sensors/V647FM.h"
#include "sensors/D947FM.h"
#include "sensors/N195FM.h"
#include "sensors/N949FM.h"
#include "sensors/G187FM.h"
#include "sensors/G341FM.h"
#include "sensors/G347FM.h"
#include "sensors/G348FM.h"
#include "sensors/N347FM.h"
#include "sensors/N348FM.h"
#include "sensors/N383FM.h"
#include "sensors/N387FM.h"
#include "sensors/N483FM.h"
#include "sensors/N747FM.h"
#include "sensors/F347FM.h"
#include "sensors/R541FM.h"
#include "sensors/R647FM.h"
#include "sensors/S947V2FM.h"
#include "sensors/S961FM.h"
#include "sensors/UnknownFM.h"
#include "sensors/V547FM.h"
#include "sensors/V627FM.h"
#include "sensors/PD41FM.h"
#include "sensors/D341FM.h"
#include "sensors/R561FM.h"
#include "sensors/S147FM.h"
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
    {"TfmG348", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmG348); }},
    {"TfmG341", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmG341); }},
    {"TfmG347", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmG347); }},
    {"TfmG147", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmG147); }},
    {"TfmG187", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmG187); }},
    {"TfmN347", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmN347); }},
    {"TfmN348", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmN348); }},
    {"TfmN387", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmN387); }},
    {"TfmN383", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmN383); }},
    {"TfmN747", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmN747); }},
    {"TfmN483", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmN483); }},
    {"TfmS941", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmS941); }},
    {"TfmS961", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmS961); }},
    {"TfmF347", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmF347); }},
    {"TfmR541", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmR541); }},
    {"TfmS947V2", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmS947V2); }},
    {"TfmR641", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmR641); }},
    {"TfmV347", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmV347); }},
    {"TfmQ347", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmQ347); }},
    {"TfmH541", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmH541); }},
    {"TfmQ341", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmQ341); }},
    {"TfmO347", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmO347); }},
    {"TfmH547", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmH547); }},
    {"TfmR647", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmR647); }},
    {"TfmG847", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmG847); }},
    {"TfmMagnetSensor", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmMagnetSensor); }},
    {"TfmV847", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmV847); }},
    {"TfmD647", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmD647); }},
    {"TfmS647", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmS647); }},
    {"TfmY847", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmY847); }},
    {"TfmY947", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmY947); }},
    {"TfmD141", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmD141); }},
    {"TfmD147", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmD147); }},
    {"TfmH347", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmH347); }},
    {"TfmV627", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmV627); }},
    {"TfmPD47", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmPD47); }},
    {"TfmK347", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmK347); }},
    {"TfmY887", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmY887); }},
    {"TfmE345", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmE345); }},
    {"TfmPD41", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmPD41); }},
    {"TfmD341", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmD341); }},
    {"TfmR629", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmR629); }},
    {"TfmR561", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmR561); }},
    {"TfmS147", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmS147); }},
    {"TfmG647", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmG647); }},
    {"TfmR243", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmR243); }},
    {"TfmY941", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmY941); }},
    {"TfmR847", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmR847); }},
    {"TfmR807", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmR807); }},
    {"TfmR8X1", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmR8X1); }},
    {"TfmR6XX", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmR6XX); }},
    {"TfmR695", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmR695); }},
    {"TfmH549", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmH549); }},
    {"TfmV846", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmV846); }},
    {"TfmS447", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmS447); }},
    {"TfmY540", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmY540); }},
    {"TfmJ648", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmJ648); }},
    {"TfmH881", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmH881); }},
    {"TfmV647", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmV647); }},
    {"TfmN62X", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmN62X); }},
    {"TfmN620", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmN620); }},
    {"TfmN623", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmN623); }},
    {"TfmD947", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmD947); }},
    {"TfmN949", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmN949); }},
    {"TfmN195", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmN195); }},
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
