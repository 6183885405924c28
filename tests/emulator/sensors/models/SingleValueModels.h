#pragma once
// Emulated single-value sensors whose replies depend on what they were told: the syringe,
// rotation, position, illuminance, heater and dust sensors and the channels behind the
// "V-Trelinka" hub. Each keeps settings that "KEY=?" reads and "KEY=v" changes, fixed text
// answers, and a list of measuring ranges for "MINMAX=i"; SensorModel() hooks it into a
// SensorEmulator port (SensorEmulator::SetSensorModel).
#include "emulator/SensorEmulator.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <functional>
#include <memory>
#include <mutex>

namespace emu
{

class StatefulSensor
{
public:
    enum class Shape {
        Text,   // in the 39-byte text area
        Letter, // one byte, the value's first character
        Number, // one byte holding the value's number (the active range 0, 1, 2, ...)
    };

    // "KEY=?" answers the value; "KEY=v" sets it when v is accepted (any v when the list is
    // empty); with `echo` the set is answered with the value the sensor now holds (in the
    // key's shape), so a value it did not take echoes the old one; without `echo` the set is
    // acknowledged alone and a value not accepted is refused.
    void Define(const QByteArray &key, const QByteArray &value, Shape shape,
                const QSet<QByteArray> &accepted = {}, bool echo = false);
    // The same with a test of the values the sensor takes.
    using Accepts = std::function<bool(const QByteArray &value)>;
    void Define(const QByteArray &key, const QByteArray &value, Shape shape, Accepts accepts,
                bool echo = false);
    void SetValue(const QByteArray &key, const QByteArray &value);
    QByteArray Value(const QByteArray &key) const;

    // The answer to a whole command, in the text area ("ADC_REF" -> "3.3").
    void SetText(const QByteArray &command, const QByteArray &text);
    void Refuse(const QByteArray &command);
    void Accept(const QByteArray &command);

    // "MINMAX=i" answers pair i ("0,1000"); past the list it is refused, or answered with
    // the last pair when the sensor never refuses. With ranges and a "RANGE" key,
    // "MIN_VALUE=?" and "MAX_VALUE=?" answer the limits of the active range.
    void SetRanges(const QList<QByteArray> &pairs, bool neverRefuses = false);

    // Every command the sensor was given, in order.
    QList<QByteArray> Commands() const;
    void ClearCommands();

    SensorModel Model();

private:
    struct Setting {
        QByteArray value;
        Shape shape = Shape::Text;
        Accepts accepts; // empty: any value
        bool echo = false;
    };
    std::optional<ModelReply> Answer(const QByteArray &command);
    static QByteArray Shaped(const Setting &setting);

    mutable std::mutex m_mutex;
    QMap<QByteArray, Setting> m_settings;
    QMap<QByteArray, QByteArray> m_texts;
    QSet<QByteArray> m_refused;
    QList<QByteArray> m_ranges;
    bool m_neverRefuses = false;
    QList<QByteArray> m_commands;
};

// The models, as their sensors answer out of the box.
std::shared_ptr<StatefulSensor> MakeS347(); // ZERO, DIAMETER=, UP, DOWN
std::shared_ptr<StatefulSensor> MakeG547(); // MEASURE, TYPE (letters)
std::shared_ptr<StatefulSensor> MakeS547(); // INIT, READY, STEP, ZERO
std::shared_ptr<StatefulSensor> MakeRangeSensor(const QList<QByteArray> &ranges, int active); // G881, G886
std::shared_ptr<StatefulSensor> MakeW741();                             // POWER, TIME, STOP, COOLING
std::shared_ptr<StatefulSensor> MakeH888();                             // ADC_REF, ADC_DROP
std::shared_ptr<StatefulSensor> MakeHubChannel(const QByteArray &mode); // ADC_*, MODE (L or A)

// Hooks the model into the engine's port and keeps it alive with the hook.
void InstallModel(SensorEmulator &engine, int port, const std::shared_ptr<StatefulSensor> &model);

} // namespace emu
