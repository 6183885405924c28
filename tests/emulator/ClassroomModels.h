#pragma once
// Sensors of a classroom set as the command-line emulator plays them for a lesson without
// hardware: they answer their windows' queries as the real sensors do (Russian captions and
// units in code page 1251) and stream believable values.
#include "emulator/SensorEmulator.h"

namespace emu
{

// A text as a sensor sends it: code page 1251 (Cyrillic letters, the degree sign, ASCII).
QByteArray SensorText(const QString &text);

// The room temperature a thermometer reads `us` microseconds after the start of a run:
// 22.5 °C drifting by up to 1.5 °C over a two-minute cycle, with a little sensor noise.
double RoomTemperature(qint64 us);

// The sensor on a hub port answers as a thermometer ("Температура", "°C", -20 to 120 °C)
// and streams RoomTemperature in packed decimal with two decimals, one value per period.
void InstallThermometer(SensorEmulator &engine, int port);

} // namespace emu
