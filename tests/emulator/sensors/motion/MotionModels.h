#pragma once
// The motion sensors of the emulator: accelerometers N347/N349, accelerometer-and-gyroscope
// N387/N389, gyroscope N348, six-axis N383/N747 and N483. Each keeps the state its
// commands set (range, mode, two ranges, zero levels) and answers from it:
//  - N347, N349, N387, N389, N348: "ADC_REF", "ADC_DROP" (text); "MODE=?" one character
//    ("N" or "A"), "MODE=N"/"MODE=A" acknowledged; except N348, "RANGE=?" one character
//    (0-3) and "RANGE=<c>" acknowledged; "MIN_VALUE=?"/"MAX_VALUE=?" the limits of the
//    range and mode in force; "ZERO_X=?" .. and "ZERO_X=<v>" ..; "CURRENT_X=?" ..; N387 and
//    N389 also "GYRO_THRESHOLD=?" and "GYRO_NOISE=?".
//  - N383, N747, N483: "ACC_RANGE=?" (0-3) and "GYRO_RANGE=?" (0-4) one character, their
//    settings acknowledged, "ACC_MIN_VALUE=?" .. "GYRO_MAX_VALUE=?" the limits of the
//    range in force.
// Every other command gets the emulator's usual answers (rates, caption, units).
#include "emulator/SensorEmulator.h"

#include <QMap>
#include <memory>
#include <mutex>

namespace emu
{

struct MotionState {
    QByteArray range = "0";     // "RANGE", also "ACC_RANGE"
    QByteArray gyroRange = "0"; // "GYRO_RANGE"
    QByteArray mode = "N";
    QByteArray adcRef = "3.3";
    QByteArray adcDrop = "4096";
    QByteArray gyroThreshold = "15";
    QByteArray gyroNoise = "3";
    QMap<QByteArray, QByteArray> zero = {{"ZERO_X", "2048"}, {"ZERO_Y", "2050"}, {"ZERO_Z", "1990"}};
    QMap<QByteArray, QByteArray> current = {
        {"CURRENT_X", "2051"}, {"CURRENT_Y", "2047"}, {"CURRENT_Z", "2260"}};
};

class MotionSensor
{
public:
    explicit MotionSensor(const QByteArray &model);
    QByteArray Model() const { return m_model; }
    MotionState State() const;
    void SetState(const MotionState &state);
    // The answer area for one command, or nothing when it is not this sensor's.
    std::optional<QByteArray> Answer(const QByteArray &command);

private:
    bool ThreeAxis() const;
    bool SixAxis() const;
    QByteArray m_model;
    mutable std::mutex m_mutex;
    MotionState m_state;
};

// Puts a motion sensor of `model` on the engine's port (LIST shows the model code) and
// answers its commands; the returned sensor shows and changes its state.
std::shared_ptr<MotionSensor> AddMotionSensor(SensorEmulator &engine, int port, const QByteArray &model);

} // namespace emu
