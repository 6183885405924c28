#pragma once
// The mixer of the sound card through ALSA's simple-mixer interface: the playback volume
// and switch of the element "PCM", or of "Master" where "PCM" lacks the control. The
// volume is scaled from the element's own range to 0..65535; mute is the playback
// switch turned off. Failures carry ALSA's error number (positive).
#include "generator/Mixer.h"

#include <QByteArray>

class tAlsaMixer : public tMixer
{
public:
    explicit tAlsaMixer(const QString &card = QStringLiteral("default"));

    bool GetMute() override;
    void SetMute(bool mute) override;
    int GetVolume() override;
    void SetVolume(int volume) override;

private:
    QByteArray m_card;
};
