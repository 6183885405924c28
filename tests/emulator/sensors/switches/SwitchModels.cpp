/*
 * Builds the emulated calibrated sensors. MakeCalibratedSensor starts from the MakeH888 sensor and
 * adds the MODE (L, S, A) and TABLE (B, U) settings. Each of the other factories calls it first
 * and then defines one setting of its own, with the caller's start value and the values it
 * accepts. The conductivity sensor also gets one range per RANGE letter.
 */
#include "emulator/sensors/switches/SwitchModels.h"

namespace emu
{

using S = StatefulSensor::Shape;

std::shared_ptr<StatefulSensor> MakeCalibratedSensor()
{
    auto sensor = MakeH888();
    sensor->Define("MODE", "L", S::Letter, {"L", "S", "A"});
    sensor->Define("TABLE", "B", S::Letter, {"B", "U"});
    return sensor;
}

std::shared_ptr<StatefulSensor> MakeVoltageSensor(const QByteArray &voltage)
{
    auto sensor = MakeCalibratedSensor();
    sensor->Define("VOLTAGE", voltage, S::Letter, {"D", "A"});
    return sensor;
}

std::shared_ptr<StatefulSensor> MakeConductivitySensor(const QByteArray &range)
{
    auto sensor = MakeCalibratedSensor();
    // The sensor's range 0 reads up to 2 mS/cm, its range 1 up to 20.
    sensor->Define("RANGE", range, S::Letter, {"0", "1"});
    // The range strings follow the order of the RANGE letters, so "0" pairs with "0,2" and "1"
    // with "0,20".
    sensor->SetRanges({"0,2", "0,20"});
    return sensor;
}

std::shared_ptr<StatefulSensor> MakeFieldSensor(const QByteArray &sensorLetter)
{
    auto sensor = MakeCalibratedSensor();
    sensor->Define("MEASURE", "M", S::Letter, {"M", "G"});
    sensor->Define("SENSOR", sensorLetter, S::Letter, {"M", "E"});
    return sensor;
}

std::shared_ptr<StatefulSensor> MakeMagnetSensor(const QByteArray &power)
{
    auto sensor = MakeCalibratedSensor();
    // The sensor reads a whole number, blanks and leading zeros allowed.
    sensor->Define("MAGNET", power, S::Text, [](const QByteArray &value) {
        bool ok = false;
        const int p = value.trimmed().toInt(&ok);
        return ok && p >= 0 && p <= 255;
    });
    return sensor;
}

} // namespace emu
