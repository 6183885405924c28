/*
 * Acknowledges the tuning command through the base engine's set answer, then sends the scripted
 * result bytes later on its own. Answer() notes when a tuning starts. Idle() then releases each
 * scripted byte once its delay, counted from that start, has passed. Both methods share m_answers,
 * m_sent, m_tuning and m_start.
 */
#include "emulator/SensorEmulatorTuning.h"

namespace emu
{

TuningSensorEmulator::TuningSensorEmulator() : SensorEmulator(ProtocolForm::Older)
{
    InfoFields info;
    info.name = "T100";
    info.ports = "1";
    SetInfo(info);
    SetPorts({PortConfig::Sensor("T100")});
    // The acknowledgement: status 0, then an empty answer.
    SetConnectAnswer("TUNING", ConnectAnswer({}));
}

void TuningSensorEmulator::SetTuningResult(std::optional<uint8_t> result, int delayMs)
{
    // A nullopt result gives an empty script, so Idle() never sends anything for the tuning.
    SetTuningAnswers(result ? std::vector<std::pair<int, uint8_t>>{{delayMs, *result}}
                            : std::vector<std::pair<int, uint8_t>>{});
}

void TuningSensorEmulator::SetTuningAnswers(const std::vector<std::pair<int, uint8_t>> &answers)
{
    std::lock_guard lock(m_mutex);
    m_answers = answers;
}

int TuningSensorEmulator::TuningCount() const
{
    std::lock_guard lock(m_mutex);
    return m_tunings;
}

int TuningSensorEmulator::AbortCount() const
{
    std::lock_guard lock(m_mutex);
    return m_aborts;
}

QByteArray TuningSensorEmulator::Answer(const Request &request)
{
    const QByteArray answer = SensorEmulator::Answer(request);
    // The base answer is built first, so the acknowledgement is the same as for any set answer. A
    // repeated tuning command restarts the script from its first byte and its clock.
    if (request.word == "C" && request.text.endsWith(" TUNING")) {
        ++m_tunings;
        m_tuning = true;
        m_sent = 0;
        m_start = Clock::now();
    } else if (request.word == "T" && m_tuning) {
        ++m_aborts;
        m_tuning = false;
    }
    return answer;
}

QByteArray TuningSensorEmulator::Idle()
{
    QByteArray output = SensorEmulator::Idle();
    std::lock_guard lock(m_mutex);
    // Delays count from m_start, not from the byte before. With answers {{100, 0xFF}, {300, 5}}
    // and Idle() first called at 350 ms, one call sends 0xFF then 5, and the 5 ends the tuning.
    while (m_tuning && m_sent < m_answers.size() &&
           Clock::now() >= m_start + std::chrono::milliseconds(m_answers[m_sent].first)) {
        const uint8_t byte = m_answers[m_sent++].second;
        output += char(byte);
        if (byte != 0xFF) // the result ends the tuning; "not finished" does not
            m_tuning = false;
    }
    return output;
}

} // namespace emu
