/*
 * Builds the reference-temperature sensors on the calibrated base, adding a text EXT_TEMP and, for
 * D147, a SCOPE digit.
 */
#include "emulator/sensors/calibrated/ReferenceTemperatureModels.h"

#include "emulator/sensors/calibrated/CalibratedChoiceModels.h"

namespace emu
{

std::shared_ptr<StatefulSensor> MakeD147(int scope, const QByteArray &room)
{
    auto sensor = MakeCalibratedSensor();
    // SCOPE accepts only "0", "1" or "2", while EXT_TEMP takes free text.
    sensor->Define("SCOPE", QByteArray::number(scope), StatefulSensor::Shape::Letter, {"0", "1", "2"});
    sensor->Define("EXT_TEMP", room, StatefulSensor::Shape::Text);
    return sensor;
}

std::shared_ptr<StatefulSensor> MakeH347()
{
    auto sensor = MakeCalibratedSensor();
    sensor->Define("EXT_TEMP", "25.0", StatefulSensor::Shape::Text);
    return sensor;
}

} // namespace emu
