#include "generator/AlsaSoundOutput.h"

#include "generator/WaveFormat.h"

#include <algorithm>
#include <alsa/asoundlib.h>
#include <cstdio>

namespace
{

constexpr unsigned kLatencyUs = 100000; // the device's buffer: what is heard after a change
constexpr int kWaitMs = 20;             // the longest the thread waits before it sees a stop
constexpr qint64 kChunkFrames = 1024;

snd_config_t *loadConfig(const QByteArray &text)
{
    snd_config_t *config = nullptr;
    snd_input_t *input = nullptr;
    if (snd_config_top(&config) < 0)
        return nullptr;
    if (snd_input_buffer_open(&input, text.constData(), text.size()) < 0) {
        snd_config_delete(config);
        return nullptr;
    }
    const int result = snd_config_load(config, input);
    snd_input_close(input);
    if (result < 0) {
        snd_config_delete(config);
        return nullptr;
    }
    return config;
}

} // namespace

tAlsaSoundOutput::tAlsaSoundOutput(const QString &pcmName, const QString &configText)
    : m_pcmName(pcmName.toUtf8())
{
    if (!configText.isEmpty()) {
        m_config = loadConfig(configText.toUtf8());
        if (!m_config)
            std::fprintf(stderr, "Generator: the sound output's configuration cannot be read\n");
    }
}

tAlsaSoundOutput::~tAlsaSoundOutput()
{
    Stop();
    if (m_config)
        snd_config_delete(m_config);
}

bool tAlsaSoundOutput::PlayLooped(const QByteArray &image)
{
    Stop();
    tWaveFormat format;
    if (!ReadWaveFormat(image, &format) || format.BitsPerSample != 16)
        return false;
    snd_pcm_t *pcm = nullptr;
    // Non-blocking: the thread waits on the device itself, a little at a time, so that it
    // sees a stop promptly.
    const int opened =
        m_config ? snd_pcm_open_lconf(&pcm, m_pcmName.constData(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK,
                                      m_config)
                 : snd_pcm_open(&pcm, m_pcmName.constData(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (opened < 0)
        return false;
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED,
                           unsigned(format.Channels), unsigned(format.SampleRate), 1, kLatencyUs) < 0) {
        snd_pcm_close(pcm);
        return false;
    }
    m_pcm = pcm;
    m_image = image;
    m_stop = false;
    // An empty signal is accepted: the device stays open and silent until the stop.
    if (format.Frames == 0)
        return true;
    const int frameBytes = format.Channels * 2;
    const char *frames = m_image.constData() + format.DataOffset;
    m_thread = std::thread(
        [this, frames, count = format.Frames, frameBytes] { playLoop(frames, count, frameBytes); });
    return true;
}

void tAlsaSoundOutput::playLoop(const char *frames, qint64 frameCount, int frameBytes)
{
    qint64 position = 0;
    while (!m_stop.load()) {
        const qint64 chunk = std::min(kChunkFrames, frameCount - position);
        snd_pcm_sframes_t written =
            snd_pcm_writei(m_pcm, frames + position * frameBytes, snd_pcm_uframes_t(chunk));
        if (written == -EAGAIN) {
            snd_pcm_wait(m_pcm, kWaitMs);
            continue;
        }
        if (written < 0) {
            // An underrun or a suspend: prepare the device again and go on where we were.
            if (snd_pcm_recover(m_pcm, int(written), 1) < 0)
                break;
            continue;
        }
        position = (position + written) % frameCount;
    }
}

void tAlsaSoundOutput::Stop()
{
    if (!m_pcm)
        return;
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    snd_pcm_drop(m_pcm);
    snd_pcm_close(m_pcm);
    m_pcm = nullptr;
    m_image.clear();
}
