// The measurement side of the emulated device: start requests and the stream they begin.
#include "emulator/SensorEmulator.h"

namespace emu
{

void SensorEmulator::SetStream(const StreamConfig &config)
{
    std::lock_guard lock(m_mutex);
    m_stream.Configure(config);
}

StreamConfig SensorEmulator::Stream() const
{
    std::lock_guard lock(m_mutex);
    return m_stream.Config();
}

bool SensorEmulator::IsStreaming() const
{
    std::lock_guard lock(m_mutex);
    return m_stream.Running();
}

qint64 SensorEmulator::FramesStreamed() const
{
    std::lock_guard lock(m_mutex);
    return m_stream.FramesSent();
}

qint64 SensorEmulator::ValuesStreamed() const
{
    std::lock_guard lock(m_mutex);
    return m_stream.ValuesSent();
}

void SensorEmulator::SetPortStream(int port, const PortStream &stream)
{
    std::lock_guard lock(m_mutex);
    m_stream.SetPortStream(port, stream);
}

void SensorEmulator::SetPortPeriod(int port, qint64 periodUs)
{
    std::lock_guard lock(m_mutex);
    m_stream.SetPeriod(port, periodUs);
}

QList<double> SensorEmulator::SentSamples(int port, int channel) const
{
    std::lock_guard lock(m_mutex);
    return m_stream.Sent(port, channel);
}

QByteArray SensorEmulator::AnswerStreamStart(const Request &request)
{
    // The hub's own frequency request sets the period of its port's stream.
    for (auto period = m_frequencies.constBegin(); period != m_frequencies.constEnd(); ++period) {
        bool ok = false;
        const qint64 us = period.value().trimmed().toLongLong(&ok);
        if (ok)
            m_stream.SetPeriod(period.key(), us);
    }
    const uint8_t mask = uint8_t(request.text.mid(request.word.size()).trimmed().toUInt());
    // A start whose answer is faulted stands for a device that refused it: nothing streams.
    const bool refused = m_faults.contains(request.word);
    if (m_form == ProtocolForm::Hub) {
        if (request.word == "O")
            return m_stream.HubStartReply() + m_stream.OnceHubFrame(mask);
        if (!refused)
            m_stream.StartHub(mask);
        return m_stream.HubStartReply();
    }
    const QByteArray ok(1, '\0');
    if (request.word == "O") {
        // Two frames' worth at the speed the INFO reply announces (100 ms each).
        const int frameBytes = int(m_info.speed.trimmed().toLongLong() * 105 / 10000);
        if (!refused)
            m_stream.StartOlderBurst(2 * frameBytes);
        return ok;
    }
    if (!refused)
        m_stream.StartOlder();
    return ok;
}

} // namespace emu
