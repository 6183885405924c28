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
    std::lock_guard lock(m_mutex);
    m_result = result;
    m_delayMs = delayMs;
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
    if (request.word == "C" && request.text.endsWith(" TUNING")) {
        ++m_tunings;
        m_tuning = true;
        m_due = Clock::now() + std::chrono::milliseconds(m_delayMs);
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
    if (m_tuning && m_result && Clock::now() >= m_due) {
        m_tuning = false;
        output += char(*m_result);
    }
    return output;
}

} // namespace emu
