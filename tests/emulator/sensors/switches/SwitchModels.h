#pragma once
// Emulated calibrated sensors with one setting of their own that the windows switch: the
// voltmeters (VOLTAGE D or A), the conductivity meter (RANGE 0 or 1, each with its limits),
// the magnetic-field sensor (SENSOR M or E) and the magnet sensor (MAGNET 0 .. 255). Each
// answers the calibrated window's own queries (ADC_REF, ADC_DROP, MODE, TABLE) as well.
#include "emulator/sensors/models/SingleValueModels.h"

namespace emu
{

// ADC_REF, ADC_DROP, MODE (L, S, A) and TABLE (B, U): what every calibrated sensor answers.
std::shared_ptr<StatefulSensor> MakeCalibratedSensor();
std::shared_ptr<StatefulSensor> MakeVoltageSensor(const QByteArray &voltage);    // "D" or "A"
std::shared_ptr<StatefulSensor> MakeConductivitySensor(const QByteArray &range); // "0" or "1"
std::shared_ptr<StatefulSensor> MakeFieldSensor(const QByteArray &sensor);       // "M" or "E"
std::shared_ptr<StatefulSensor> MakeMagnetSensor(const QByteArray &power);

} // namespace emu
