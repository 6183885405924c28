#pragma once
// Emulated sensors that take a typed reference temperature ("EXT_TEMP"): the temperature
// sensors with three measuring scopes and the pH sensor.
#include "emulator/sensors/models/SingleValueModels.h"

namespace emu
{

// D147/D149: SCOPE a digit 0..2, EXT_TEMP in text (`room`), the limits 0..100.
std::shared_ptr<StatefulSensor> MakeD147(int scope = 0, const QByteArray &room = "22.5");
// H347: EXT_TEMP in text, kept as set.
std::shared_ptr<StatefulSensor> MakeH347();

} // namespace emu
