/*
 * Implements tAlsaMixer by opening a fresh ALSA mixer for every get or set through MixerSession.
 * The session's destructor closes the mixer whether the operation returns or throws. Each
 * operation finds a playback element, reads or writes its switch or volume, and turns a negative
 * ALSA result into a positive error number. Any failure is thrown as EMixerError with that
 * operation's failure text. Volumes map linearly between the element's [min, max] range and
 * 0..kFullScale.
 */
#include "generator/AlsaMixer.h"

#include <alsa/asoundlib.h>
#include <cerrno>
#include <cmath>

namespace
{

constexpr long kFullScale = 65535;

// One open mixer for one operation, closed when the operation ends.
class MixerSession
{
public:
    ~MixerSession()
    {
        if (m_mixer)
            snd_mixer_close(m_mixer);
    }

    // The playback element with the wanted control ("PCM" first, then "Master"), or
    // nullptr with the error number.
    snd_mixer_elem_t *Open(const QByteArray &card, bool wantSwitch, int *error)
    {
        // Each step runs only if the previous one succeeded, so the first failure is the one
        // reported, negated: an attach that returns -ENOENT gives ENOENT.
        int result = snd_mixer_open(&m_mixer, 0);
        if (result >= 0)
            result = snd_mixer_attach(m_mixer, card.constData());
        if (result >= 0)
            result = snd_mixer_selem_register(m_mixer, nullptr, nullptr);
        if (result >= 0)
            result = snd_mixer_load(m_mixer);
        if (result < 0) {
            *error = -result;
            return nullptr;
        }
        // An existing "PCM" element that lacks the wanted control is skipped in favour of
        // "Master". When neither element has the control, the result is ENOENT.
        for (const char *name : {"PCM", "Master"}) {
            snd_mixer_selem_id_t *id = nullptr;
            // The id is allocated on Open's stack and ends when Open returns.
            snd_mixer_selem_id_alloca(&id);
            snd_mixer_selem_id_set_index(id, 0);
            snd_mixer_selem_id_set_name(id, name);
            snd_mixer_elem_t *element = snd_mixer_find_selem(m_mixer, id);
            if (element && (wantSwitch ? snd_mixer_selem_has_playback_switch(element)
                                       : snd_mixer_selem_has_playback_volume(element)))
                return element;
        }
        *error = ENOENT;
        return nullptr;
    }

private:
    snd_mixer_t *m_mixer = nullptr;
};

} // namespace

tAlsaMixer::tAlsaMixer(const QString &card) : m_card(card.toUtf8()) {}

bool tAlsaMixer::GetMute()
{
    MixerSession session;
    int error = 0;
    snd_mixer_elem_t *element = session.Open(m_card, true, &error);
    int on = 0;
    if (element) {
        // Only the front-left channel is read as the state for the whole element. A switch value
        // of 0 means the sound is off, so GetMute returns true.
        const int result = snd_mixer_selem_get_playback_switch(element, SND_MIXER_SCHN_FRONT_LEFT, &on);
        error = result < 0 ? -result : 0;
    }
    if (!element || error)
        throw EMixerError(GetMuteFailure(error));
    return on == 0;
}

void tAlsaMixer::SetMute(bool mute)
{
    MixerSession session;
    int error = 0;
    snd_mixer_elem_t *element = session.Open(m_card, true, &error);
    if (element) {
        // Writes every channel: mute sets the switch to 0.
        const int result = snd_mixer_selem_set_playback_switch_all(element, mute ? 0 : 1);
        error = result < 0 ? -result : 0;
    }
    if (!element || error)
        throw EMixerError(SetMuteFailure(error));
}

int tAlsaMixer::GetVolume()
{
    MixerSession session;
    int error = 0;
    snd_mixer_elem_t *element = session.Open(m_card, false, &error);
    long min = 0, max = 0, value = 0;
    if (element) {
        int result = snd_mixer_selem_get_playback_volume_range(element, &min, &max);
        // An empty or inverted range is reported as EINVAL, which also keeps the scaling below
        // from dividing by zero.
        if (result >= 0 && max <= min)
            result = -EINVAL;
        if (result >= 0)
            result = snd_mixer_selem_get_playback_volume(element, SND_MIXER_SCHN_FRONT_LEFT, &value);
        error = result < 0 ? -result : 0;
    }
    if (!element || error)
        throw EMixerError(GetVolumeFailure(error));
    // Range 0..31 with value 16 gives 16 × 65535 / 31 ≈ 33824.5, which lround makes 33825; value
    // 31 gives 65535.
    return int(std::lround(double(value - min) * kFullScale / double(max - min)));
}

void tAlsaMixer::SetVolume(int volume)
{
    MixerSession session;
    int error = 0;
    snd_mixer_elem_t *element = session.Open(m_card, false, &error);
    if (element) {
        long min = 0, max = 0;
        int result = snd_mixer_selem_get_playback_volume_range(element, &min, &max);
        if (result >= 0 && max <= min)
            result = -EINVAL;
        if (result >= 0) {
            // The slider's position as an unsigned 16-bit value, like the control takes it.
            const long position = long(quint16(volume));
            // Range 0..31 with position 32768 gives 32768 × 31 / 65535 ≈ 15.5, which rounds to 16.
            // A volume of -1 becomes position 65535, the full value.
            result = snd_mixer_selem_set_playback_volume_all(
                element, min + std::lround(double(position) * double(max - min) / kFullScale));
        }
        error = result < 0 ? -result : 0;
    }
    if (!element || error)
        throw EMixerError(SetVolumeFailure(error));
}
