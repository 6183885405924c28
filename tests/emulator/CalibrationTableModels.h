#pragma once
// Sensors that keep calibration tables in their own memory: a base table "B" and a user
// table "U", each a list of points (ADC reading, value) with a value range. Installed on an
// engine's port, the model answers the table commands through CONNECT: "ADC_REF",
// "ADC_DROP", "MODE=?", "MODE=<L|S|A>", "TABLE=?", "TABLE=<U|B>", "OPEN <U|B>", "LENGTH",
// "GET <i>", "RAW", "MIN_VALUE=?", "MAX_VALUE=?" (of the open table, else of the active
// one), "CLEAR", "MIN_VALUE=<v>", "MAX_VALUE=<v>", "POINT=<adc>,<value>" and "CLOSE".
// Faults of a real sensor can be switched on: a silent "LENGTH", a refused "CLEAR", a
// refused point in the middle of a write, and a sensor without tables.
#include "emulator/SensorEmulator.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <memory>
#include <mutex>
#include <optional>

namespace emu
{

struct CalibrationTableData {
    QList<QPair<QByteArray, QByteArray>> points; // ADC text, value text, in table order
    QByteArray min = "0";
    QByteArray max = "100";
    bool operator==(const CalibrationTableData &) const = default;
};

struct CalibrationSensorState {
    CalibrationTableData base;
    CalibrationTableData user;
    char active = 'B'; // table in use: 'B' or 'U'
    char mode = 'L';   // 'L' linear, 'S' spline, 'A' raw ADC
    QByteArray adcRef = "3.3";
    QByteArray adcDrop = "4096";
    QByteArray raw = "1.234"; // the reply to "RAW"
    bool hasTables = true;    // false: "TABLE=?" is refused with error #18
    // Faults.
    bool silentLength = false; // "LENGTH" is acknowledged and never answered
    bool refuseClear = false;  // "CLEAR" is refused
    int refusePoint = 0;       // n > 0: the n-th "POINT=" after a "CLEAR" is refused, once
};

class CalibrationTableSensor
{
public:
    // Answers the table commands of `port` from now on (the port's sensor model).
    CalibrationTableSensor(SensorEmulator &engine, int port, const CalibrationSensorState &state = {});
    ~CalibrationTableSensor();
    CalibrationTableSensor(const CalibrationTableSensor &) = delete;
    CalibrationTableSensor &operator=(const CalibrationTableSensor &) = delete;

    CalibrationSensorState State() const;
    void SetState(const CalibrationSensorState &state);
    // The table that is open now: 0 when none.
    char OpenTable() const;

    // A table's length is one signed byte.
    static constexpr int MaxPoints = 127;

private:
    std::optional<ModelReply> Answer(const QByteArray &command);
    CalibrationTableData *Open();

    SensorEmulator &m_engine;
    int m_port;
    mutable std::mutex m_mutex;
    CalibrationSensorState m_state;
    char m_open = 0;
    int m_pointsSinceClear = 0;
};

} // namespace emu
