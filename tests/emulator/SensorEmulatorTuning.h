#pragma once
// A sensor of the older protocol that tunes itself: "C 6 TUNING" is acknowledged at once
// (status 0 and an empty answer), and the result byte follows on its own after a delay, or
// never. "T" ends a tuning in progress, after which no result comes.
#include "emulator/SensorEmulator.h"

#include <chrono>
#include <optional>

namespace emu
{

class TuningSensorEmulator : public SensorEmulator
{
public:
    TuningSensorEmulator();

    // The byte the sensor sends `delayMs` after the tuning command; nullopt: none ever.
    void SetTuningResult(std::optional<uint8_t> result, int delayMs);
    int TuningCount() const; // tuning commands received
    int AbortCount() const;  // "T" requests received during a tuning

    QByteArray Idle() override;

protected:
    QByteArray Answer(const Request &request) override;

private:
    using Clock = std::chrono::steady_clock;
    std::optional<uint8_t> m_result;
    int m_delayMs = 0;
    bool m_tuning = false;
    Clock::time_point m_due;
    int m_tunings = 0;
    int m_aborts = 0;
};

} // namespace emu
