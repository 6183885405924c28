#pragma once
// The master volume and mute of the sound output. Every operation reads or sets the
// mixer as it is now; a failure throws EMixerError with the operation's message.
#include <QString>
#include <stdexcept>

class EMixerError : public std::runtime_error
{
public:
    explicit EMixerError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

class tMixer
{
public:
    virtual ~tMixer() = default;
    virtual bool GetMute() = 0;
    virtual void SetMute(bool mute) = 0;
    virtual int GetVolume() = 0; // 0..65535
    virtual void SetVolume(int volume) = 0;
};

// The messages of the four operations, with the mixer's error number.
QString GetMuteFailure(int error);
QString SetMuteFailure(int error);
QString GetVolumeFailure(int error);
QString SetVolumeFailure(int error);
