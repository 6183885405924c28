/*
 * Builds emulated calibrated sensors as StatefulSensor objects. A shared base answers the table
 * protocol's settings, and each maker adds the model's own settings, limits or ranges on top.
 * InstallR647 also wraps the sensor's model in a command filter and installs it on an engine port.
 */
#include "emulator/sensors/calibrated/CalibratedChoiceModels.h"

namespace emu
{

namespace
{
// Sets the answers common to every sensor here. MODE starts at `mode` and TABLE at "B", and each
// accepts only its listed letters.
std::shared_ptr<StatefulSensor> tableSensor(const QByteArray &mode)
{
    using S = StatefulSensor::Shape;
    auto sensor = std::make_shared<StatefulSensor>();
    sensor->SetText("ADC_REF", "3.3");
    sensor->SetText("ADC_DROP", "4096");
    sensor->Define("MODE", mode, S::Letter, {"L", "S", "A"});
    sensor->Define("TABLE", "B", S::Letter, {"B", "U"});
    return sensor;
}
} // namespace

std::shared_ptr<StatefulSensor> MakeCalibratedSensor(const QByteArray &mode)
{
    auto sensor = tableSensor(mode);
    sensor->SetText("MIN_VALUE=?", "0");
    sensor->SetText("MAX_VALUE=?", "100");
    return sensor;
}

std::shared_ptr<StatefulSensor> MakeR641()
{
    using S = StatefulSensor::Shape;
    auto sensor = tableSensor("L"); // the limits follow the active range
    sensor->Define("RANGE", "0", S::Letter, {"0", "1"});
    // RANGE value i picks entry i, so the default "0" gives the limits -300..300.
    sensor->SetRanges({"-300,300", "-3000,3000"});
    sensor->Define("VOLTAGE", "D", S::Letter, {"D", "A"});
    return sensor;
}

std::shared_ptr<StatefulSensor> MakeMeasureSensor(const QByteArray &letters, const QByteArray &mode)
{
    auto sensor = MakeCalibratedSensor(mode);
    // With letters "DR", MEASURE starts as "D" and accepts "D" or "R".
    sensor->Define("MEASURE", letters.left(1), StatefulSensor::Shape::Letter,
                   {letters.left(1), letters.mid(1, 1)});
    return sensor;
}

std::shared_ptr<StatefulSensor> MakeH541()
{
    auto sensor = MakeCalibratedSensor();
    sensor->Define("RANGE", "1", StatefulSensor::Shape::Letter, {"0", "1"});
    return sensor;
}

std::shared_ptr<StatefulSensor> MakeG847(const QList<QByteArray> &ranges, int active)
{
    auto sensor = tableSensor("L");
    QSet<QByteArray> indexes;
    for (int i = 0; i < ranges.size(); ++i)
        indexes.insert(QByteArray::number(i));
    // Every index of `ranges` becomes an accepted RANGE value, so three ranges give "0", "1" and
    // "2".
    sensor->Define("RANGE", QByteArray::number(active), StatefulSensor::Shape::Letter, indexes);
    sensor->SetRanges(ranges);
    return sensor;
}

std::shared_ptr<StatefulSensor> InstallR647(SensorEmulator &engine, int port)
{
    auto sensor = MakeCalibratedSensor();
    sensor->SetText("MIN_VALUE=?", "-25");
    sensor->SetText("MAX_VALUE=?", "25");
    sensor->SetValue("KIND", "0");
    // The lambda holds the shared pointer, so the sensor lives as long as the engine keeps this
    // model. The REFUSE check comes first, so it takes precedence over every other command,
    // including "0" and "1".
    engine.SetSensorModel(port, [sensor](const QByteArray &command) -> std::optional<ModelReply> {
        if (command == sensor->Value("REFUSE"))
            return ModelReply{true, {}};
        if (command == "0" || command == "1") {
            sensor->SetValue("KIND", command);
            return ModelReply{false, {}};
        }
        // Answers the first byte when KIND is "1" and the second otherwise.
        if (command == "6")
            return ModelReply{
                false, SensorEmulator::ConnectAnswer(sensor->Value("KIND") == "1" ? "\xEC" : "\xAC", 1)};
        return sensor->Model()(command);
    });
    return sensor;
}

} // namespace emu
