#pragma once
// The ion-selective electrode sensors as the emulator plays them: R847 (two channels, five
// electrode types), R807 (two channels, nitrate and chloride), R881 and R861 (one chloride
// or nitrate electrode). Per channel the sensor keeps the chosen quantity ("SENSORn=") and
// table ("TABLEn=B|U"); its range, caption and units follow the quantity and, for the
// quantities it converts, the active table of the quantity's electrode. Tables are kept per
// channel, table letter and electrode, opened with "OPEN=<channel>,<letter>,<electrode>"
// (two channels) or "OPEN <letter>" (one channel), read with "LENGTH", "GET i",
// "MIN_VALUE=?", "MAX_VALUE=?", rewritten with "CLEAR", "MIN_VALUE=", "MAX_VALUE=",
// "POINT=" and closed with "CLOSE"; "RAW" answers the open channel's live reading.
#include "emulator/CalibrationTableModels.h"
#include "emulator/SensorEmulator.h"

#include <QByteArray>
#include <QList>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace emu
{

struct IonChannelState {
    int sensor = 0;   // quantity index
    char table = 'B'; // active table
    QByteArray raw = "57.3";
};

// Where a table lives: channel, letter, electrode (1-based).
using IonTableKey = std::tuple<int, char, int>;

class IonSensor
{
public:
    explicit IonSensor(const QByteArray &model);

    const QByteArray &ModelCode() const { return m_model; }
    int Channels() const { return m_channels; }
    SensorModel Model();

    IonChannelState Channel(int n) const;
    void SetChannel(int n, const IonChannelState &state);
    CalibrationTableData Table(int channel, char letter, int electrode) const;
    void SetTable(int channel, char letter, int electrode, const CalibrationTableData &table);
    // The table open now: nothing while none is.
    std::optional<IonTableKey> OpenKey() const;
    // Every "OPEN…" the sensor took, in order.
    QList<QByteArray> Opened() const;

    // Faults of a real sensor; a test sets them while the emulator's thread serves.
    std::atomic<int> RefusePoint = 0;       // n > 0: the n-th "POINT=" after a "CLEAR" is refused, once
    std::atomic<bool> SilentLength = false; // "LENGTH" acknowledged and never answered

private:
    std::optional<ModelReply> Answer(const QByteArray &command);
    std::optional<ModelReply> AnswerChannel(int n, const QByteArray &query);
    // The electrode whose table converts quantity q (0: none, the voltage).
    int ElectrodeOf(int quantity) const;
    int Quantities() const;
    CalibrationTableData &TableAt(const IonTableKey &key);

    QByteArray m_model;
    int m_channels = 1;
    QList<IonChannelState> m_state;
    std::map<IonTableKey, CalibrationTableData> m_tables;
    std::optional<IonTableKey> m_open;
    QList<QByteArray> m_opened;
    int m_pointsSinceClear = 0;
    mutable std::mutex m_mutex;
};

std::shared_ptr<IonSensor> MakeIonSensor(const QByteArray &model);

} // namespace emu
