/*
 * Maps window class names to factories that build the sensor windows, and lists those names. Each
 * table row pairs a name with a capture-less lambda that converts to a plain function pointer and
 * creates a window on the heap. CreateSensorWindow scans the table in order and hands ownership of
 * the new window to the caller. SensorWindowClassNames reads the same table, so the names it lists
 * are exactly the ones that can be created. Adding a window takes one row here plus the include
 * for its header.
 */
#include "sensors/SensorWindowClasses.h"

#include "sensors/calibrated/CalibratedChoiceWindows.h"
#include "sensors/calibrated/D141FM.h"
#include "sensors/calibrated/D147FM.h"
#include "sensors/calibrated/D647FM.h"
#include "sensors/calibrated/G847FM.h"
#include "sensors/calibrated/H347FM.h"
#include "sensors/calibrated/R647FM.h"
#include "sensors/calibrated/S647FM.h"
#include "sensors/calibrated/UnknownFM.h"
#include "sensors/calibrated/Y547FM.h"
#include "sensors/calibrated/Y847FM.h"
#include "sensors/calibrated/Y941FM.h"
#include "sensors/calibrated/Y947FM.h"
#include "sensors/gates/G147FM.h"
#include "sensors/gates/G187FM.h"
#include "sensors/gates/G341FM.h"
#include "sensors/gates/G347FM.h"
#include "sensors/gates/G348FM.h"
#include "sensors/ion/R847FM.h"
#include "sensors/ion/R8X1FM.h"
#include "sensors/models/D371FM.h"
#include "sensors/models/D377FM.h"
#include "sensors/models/DatAMeasureMDIFM.h"
#include "sensors/models/DatSensorFM.h"
#include "sensors/models/G547FM.h"
#include "sensors/models/G881FM.h"
#include "sensors/models/G886FM.h"
#include "sensors/models/H888FM.h"
#include "sensors/models/S347FM.h"
#include "sensors/models/S547FM.h"
#include "sensors/models/V547FM.h"
#include "sensors/models/W741FM.h"
#include "sensors/motion/N347FM.h"
#include "sensors/motion/N348FM.h"
#include "sensors/motion/N383FM.h"
#include "sensors/motion/N387FM.h"
#include "sensors/motion/N483FM.h"
#include "sensors/motion/N747FM.h"
#include "sensors/optical/D947FM.h"
#include "sensors/optical/N195FM.h"
#include "sensors/optical/N620FM.h"
#include "sensors/optical/N62XFM.h"
#include "sensors/optical/N949FM.h"
#include "sensors/scopes/F347FM.h"
#include "sensors/scopes/R541FM.h"
#include "sensors/scopes/S947V2FM.h"
#include "sensors/scopes/S961FM.h"
#include "sensors/switches/G647FM.h"
#include "sensors/switches/H549FM.h"
#include "sensors/switches/H881FM.h"
#include "sensors/switches/J648FM.h"
#include "sensors/switches/R243FM.h"
#include "sensors/switches/R695FM.h"
#include "sensors/switches/R6XXFM.h"
#include "sensors/switches/S447FM.h"
#include "sensors/switches/V647FM.h"
#include "sensors/switches/V846FM.h"
#include "sensors/switches/Y540FM.h"
#include "sensors/twochannel/D341FM.h"
#include "sensors/twochannel/E345FM.h"
#include "sensors/twochannel/K347FM.h"
#include "sensors/twochannel/PD41FM.h"
#include "sensors/twochannel/R561FM.h"
#include "sensors/twochannel/S147FM.h"
#include "sensors/twochannel/V627FM.h"
#include "sensors/twochannel/Y887FM.h"

#include <functional>
#include <utility>

namespace
{
using Maker = std::unique_ptr<TfmMeasureMDI> (*)();
// A row's name is the string callers pass to CreateSensorWindow and the string
// SensorWindowClassNames returns, in this order. The lambdas capture nothing, which is what lets
// them convert to the Maker pointer type. Each one constructs its window with no arguments and
// returns it as the common TfmMeasureMDI base. The names are distinct, and every class with a
// model-window row also appears here. A duplicated name would make every row after the first
// unreachable.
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

// A linear scan in table order with an exact, case-sensitive comparison against each row's Latin-1
// name. Every successful call builds a new window, owned by the returned unique_ptr. An unknown
// name returns null, which callers must check before use.
std::unique_ptr<TfmMeasureMDI> CreateSensorWindow(const QString &className)
{
    // The structured binding yields each row's name and factory; the first match is used.
    for (const auto &[name, make] : classes)
        if (className == QLatin1String(name))
            return make();
    // Reached for any name not in the table.
    return nullptr;
}

QStringList SensorWindowClassNames()
{
    // Built anew on every call, so changes to the returned list never touch the table.
    QStringList names;
    // One entry per row, in table order. The names are plain ASCII, so the Latin-1 view converts
    // them unchanged.
    for (const auto &entry : classes)
        names.append(QLatin1String(entry.first));
    // The list has as many entries as the table has rows, each name exactly once.
    return names;
}
