#pragma once
// Where the generator's signal sounds: a WAV image played in a loop until stopped.
#include <QByteArray>

class tSoundOutput
{
public:
    virtual ~tSoundOutput() = default;
    // Stops what plays, then plays the PCM frames of the WAV image over and over without a
    // gap. False (refused) when the image's format cannot be played or the output cannot
    // be opened; nothing plays then.
    virtual bool PlayLooped(const QByteArray &image) = 0;
    // Stops the sound and returns once nothing plays any more; nothing happens when
    // nothing plays.
    virtual void Stop() = 0;
};
