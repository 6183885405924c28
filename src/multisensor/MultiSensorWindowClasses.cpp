/*
 * Keeps one fixed table of window class names with their makers, so both the lookup and the name
 * list read the same entries.
 */
#include "multisensor/MultiSensorWindowClasses.h"

#include "multisensor/L347FM.h"
#include "multisensor/MultiSensorFM.h"

#include <utility>

namespace
{
using Maker = std::unique_ptr<TfmMeasureMDI> (*)();
const std::pair<const char *, Maker> classes[] = {
    {"TfmMultiSensor", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmMultiSensor); }},
    {"TfmL347", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmL347); }},
    {"TfmL341", [] { return std::unique_ptr<TfmMeasureMDI>(new TfmL341); }},
};
} // namespace

std::unique_ptr<TfmMeasureMDI> CreateMultiSensorWindow(const QString &className)
{
    // Names are compared exactly, case included, and the first matching entry makes the window.
    for (const auto &[name, make] : classes)
        if (className == QLatin1String(name))
            return make();
    return nullptr;
}

QStringList MultiSensorWindowClassNames()
{
    QStringList names;
    // Names come out in the table's order.
    for (const auto &entry : classes)
        names << QString::fromLatin1(entry.first);
    return names;
}
