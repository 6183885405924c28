#pragma once
// A sensor of the older protocol that tunes itself: "C 6 TUNING" is acknowledged at once
// (status 0 and an empty answer), and the result byte follows on its own after a delay, or
// never; a sensor still busy may send 0xFF ("not finished") before it. "T" ends a tuning in
// progress, after which nothing more comes.
#include "emulator/SensorEmulator.h"

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

namespace emu
{

class TuningSensorEmulator : public SensorEmulator
{
public:
    TuningSensorEmulator();

    // The byte the sensor sends `delayMs` after the tuning command; nullopt: none ever.
    void SetTuningResult(std::optional<uint8_t> result, int delayMs);
    // The bytes the sensor sends after the tuning command, each at its delay (ms).
    void SetTuningAnswers(const std::vector<std::pair<int, uint8_t>> &answers);
    int TuningCount() const; // tuning commands received
    int AbortCount() const;  // "T" requests received during a tuning

    QByteArray Idle() override;

protected:
    QByteArray Answer(const Request &request) override;

private:
    using Clock = std::chrono::steady_clock;
    std::vector<std::pair<int, uint8_t>> m_answers; // delay after the command, byte
    std::size_t m_sent = 0;                         // answers of this tuning sent
    bool m_tuning = false;
    Clock::time_point m_start;
    int m_tunings = 0;
    int m_aborts = 0;
};

} // namespace emu
