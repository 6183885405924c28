#pragma once
// Emulated calibrated sensors with a setting of their own: the table protocol's answers
// (ADC_REF, ADC_DROP, MODE, TABLE) and the settings of the current, angle, force,
// conductivity and balance sensors, as they answer out of the box.
#include "emulator/sensors/models/SingleValueModels.h"

namespace emu
{

// A sensor converting through its own table (mode letter `mode`, table "B").
std::shared_ptr<StatefulSensor> MakeCalibratedSensor(const QByteArray &mode = "L");
// R641: RANGE (number, two ranges with their limits), VOLTAGE (letters D/A).
std::shared_ptr<StatefulSensor> MakeR641();
// V347 (D/R) and Q347 (N/G): MEASURE letters.
std::shared_ptr<StatefulSensor> MakeMeasureSensor(const QByteArray &letters, const QByteArray &mode = "L");
// H541: RANGE as a digit character.
std::shared_ptr<StatefulSensor> MakeH541();

// G847: "MINMAX i" lists `ranges`, RANGE (a digit) is `active`.
std::shared_ptr<StatefulSensor> MakeG847(const QList<QByteArray> &ranges, int active);
// R647: "0" / "1" choose instantaneous or effective values (kept as "KIND"), "6" answers
// the byte 0xAC or 0xEC; the command held as "REFUSE" is refused; the rest as MakeCalibratedSensor. Installs
// itself on the port.
std::shared_ptr<StatefulSensor> InstallR647(SensorEmulator &engine, int port);

} // namespace emu
