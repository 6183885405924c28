#pragma once
// Plays a WAV image in a loop on an ALSA PCM ("default" unless told otherwise). A thread
// of ours writes the image's frames over and over, recovers from underruns, and is joined
// by Stop, so the caller may change or free the image once Stop has returned.
#include "generator/SoundOutput.h"

#include <QString>
#include <atomic>
#include <thread>

typedef struct _snd_pcm snd_pcm_t;
typedef struct _snd_config snd_config_t;

class tAlsaSoundOutput : public tSoundOutput
{
public:
    // `configText`, when given, is an ALSA configuration that alone defines `pcmName`
    // (tests define a PCM there that needs no sound card); otherwise the system's
    // configuration is used.
    explicit tAlsaSoundOutput(const QString &pcmName = QStringLiteral("default"),
                              const QString &configText = {});
    ~tAlsaSoundOutput() override;
    tAlsaSoundOutput(const tAlsaSoundOutput &) = delete;
    tAlsaSoundOutput &operator=(const tAlsaSoundOutput &) = delete;

    // Accepts only 16-bit little-endian PCM images, the format the generator builds.
    bool PlayLooped(const QByteArray &image) override;
    void Stop() override;
    bool IsPlaying() const { return m_pcm != nullptr; }

private:
    void playLoop(const char *frames, qint64 frameCount, int frameBytes);

    QByteArray m_pcmName;
    snd_config_t *m_config = nullptr;
    snd_pcm_t *m_pcm = nullptr;
    QByteArray m_image; // the frames the thread reads, kept until it is joined
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
};
