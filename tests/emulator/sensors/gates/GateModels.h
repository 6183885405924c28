#pragma once
// The gate and pulse sensors G348, G341, G347, G147 and G187 as the emulator plays them:
// the one-byte queries and set commands of the gate models, kept as the sensor's state,
// and a two-state stream made from a script of input edges.
//
// Stream encoding, one unit per sample time:
//  - G348 and G341: a byte of inputs 0 and 1 (bits 2 and 3 set, bit 4 input 0, bit 5
//    input 1) and, for G348, a byte of inputs 2 and 3 (bit 7 set as well); in cooperative
//    mode one byte, bit 4 the combined state (input 0 of the script);
//  - G347, G147, G187: one byte per sample, bit 4; at periods of 100 and 200 us one byte per
//    three samples, oldest first in bits 6, 5, 4.
// Extra bytes (0xF4, 0xF6, 0xF7, unknown ones) can be put before any unit. After the last
// edge the inputs keep their states for as long as the stream runs.
#include "emulator/SensorEmulator.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <memory>
#include <mutex>

namespace emu
{

enum class GateModel { G348, G341, G347, G147, G187 };

// Input `input` takes `state` from the sample at `timeUs` on (a sample at time k * period).
struct GateEdge {
    qint64 timeUs;
    int input;
    int state;
};

struct GateScript {
    int initial = 0;                 // bit i: the state of input i at time 0
    QList<GateEdge> edges;           // in time order
    QMap<qint64, QByteArray> extras; // unit index -> bytes sent before that unit

    // The states of the inputs (bit i = input i) at sample k of the given period.
    int StateAt(qint64 k, qint64 periodUs) const;
};

// The unit of stream bytes at `index`, as described above.
QByteArray GateUnit(GateModel model, const GateScript &script, qint64 periodUs, qint64 index,
                    bool cooperative);
// How many samples one unit carries.
int GateSamplesPerUnit(GateModel model, qint64 periodUs);

// What a gate sensor keeps and answers.
struct GateSensorState {
    char sensors = 0x0F; // "SENSORS=?": bit i = input i connected
    char power = '0';    // "POWER=?"
    char cooperative = 'B';
    char view = 'N';
    char sensorType = '0';
    char autoPower = '0';
};

class GateSensor
{
public:
    GateSensor(GateModel model, const GateScript &script);

    // Makes port `port` of the engine this sensor: its commands, and a stream of the script,
    // one unit every `paceUs` of the stream's time (0: at the sampling period).
    void Attach(SensorEmulator &engine, int port, qint64 paceUs = 0);
    GateSensorState State() const;
    void SetState(const GateSensorState &state);

private:
    bool Answer(const QByteArray &command, QByteArray &answer);

    GateModel m_model;
    GateScript m_script;
    mutable std::mutex m_mutex;
    GateSensorState m_state;
};

} // namespace emu
