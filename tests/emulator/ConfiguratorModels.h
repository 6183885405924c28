#pragma once
// A sensor with a configurable parameter set, as the configurator of every sensor window
// meets it: it answers "KEY=?" for the keys it has (refusing the others), takes "KEY=value"
// for those keys, and names parameters of its own through "PARAM_COUNT" and "PARAM=i"
// whose values come length-prefixed.
#include "emulator/SensorEmulator.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <mutex>
#include <optional>
#include <utility>

namespace emu
{

class ConfigurableSensor
{
public:
    // A key of the fixed list with its value; an empty value is answered as an empty text.
    void SetKey(const QByteArray &key, const QByteArray &value);
    // The parameters the sensor names itself, in "PARAM=i" order. Without any, the sensor
    // refuses "PARAM_COUNT".
    void SetOwnParams(const QList<std::pair<QByteArray, QByteArray>> &params);
    QByteArray Value(const QByteArray &key) const;
    SensorModel Model();

private:
    std::optional<ModelReply> Answer(const QByteArray &command);

    mutable std::mutex m_mutex;
    QMap<QByteArray, QByteArray> m_values;
    QList<QByteArray> m_own; // names of the own parameters, in order
    bool m_hasOwn = false;
};

// Hooks the sensor into the engine's port; the hook keeps it alive.
void InstallConfigurable(SensorEmulator &engine, int port, const std::shared_ptr<ConfigurableSensor> &sensor);

} // namespace emu
