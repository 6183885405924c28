#pragma once
// The oscilloscope sensors as the emulator plays them: S941, S981, S961 (two channels of
// 12-bit codes), F341, F541, R541 (two channels with ranges and coupling), F547, R547 (one
// channel), F347 (one channel of volts) and S947 (one channel, packet or integration mode).
// Every command of their windows is answered with its reply kind: 0 an acknowledgement,
// 1 one character (LEVEL=? as a byte or a digit), 39 a text ("MINMAX n" answers "min,max"
// or "None.", F347's FREQ=? is padded with blanks to 39 characters). Settings that a
// command changes are answered back by the matching query.
//
// The stream: sweeps of PACKET_SIZE samples per channel at the commanded period, each
// channel's samples in one block (its channel byte, then the values). Sweep k is a known
// waveform whose first sample carries k; F347 sends volts (k itself first). A fault switch
// makes channel 1 run one sweep behind channel 0.
#include "emulator/SensorEmulator.h"

#include <QByteArray>
#include <memory>

namespace emu
{

struct ScopeOptions {
    bool levelAsByte = false; // LEVEL=? answered with the byte 0 or 1 instead of a digit
    bool lagChannel1 = false; // channel 1 sends each sweep one sweep late
    bool plainSweeps = false; // sample 0 follows the waveform instead of carrying the sweep
    bool integrating = false; // S947, S961: LEVEL starts at 1
    int period = 10;          // FREQ=? before any FREQ=
    int packetSize = 101;     // PACKET_SIZE=? before any PACKET_SIZE=
};

class ScopeModel;

// Puts the model on a port of the emulator (INFO/LIST code, replies, stream); one
// oscilloscope per emulator, since it takes the emulator's connect hook. The returned
// object stays valid as long as the emulator uses it.
std::shared_ptr<ScopeModel> InstallScope(SensorEmulator &engine, int port, const QByteArray &model,
                                         const ScopeOptions &options = {});

// The value of sample j of sweep k on a channel, as the model sends it; `countSweeps`:
// sample 0 carries k.
double ScopeSample(const QByteArray &model, qint64 sweep, int channel, int j, int packetSize,
                   bool countSweeps = true);

class ScopeModel
{
public:
    ScopeModel(QByteArray model, const ScopeOptions &options);
    std::optional<QByteArray> Answer(const QByteArray &command);
    void Generate(qint64 index, QByteArray &bytes, QList<QPair<int, double>> &samples);

    int PacketSize() const;
    int Channels() const; // mask
    bool TwoChannels() const;
    bool IsF347() const { return m_model == "F347"; }
    QByteArray Setting(const QByteArray &key) const;

private:
    void EmitSweep(qint64 sweep, int channel, int n, QByteArray &bytes,
                   QList<QPair<int, double>> &samples) const;

    QByteArray m_model;
    ScopeOptions m_options;
    mutable std::mutex m_mutex;
    QMap<QByteArray, QByteArray> m_settings; // key -> value of the last "KEY=value"
    qint64 m_sweepStart = 0;                 // sample index where the current sweep began
    qint64 m_sweep = 0;
};

} // namespace emu
