// The window's volume slider and mute box over the mixer.
#include "generator/GeneratorFM.h"

#include "generator/Mixer.h"
#include "platform/widgets/MessageBox.h"

#include <QCheckBox>
#include <QSlider>

namespace
{

// Shown by readMixer when the mute state or volume cannot be read; kCannotSet goes with a failed
// change.
const QString kCannotRead = QStringLiteral("Невозможно определить текущие установки громкости.");
const QString kCannotSet = QStringLiteral("Невозможно установить новые параметры громкости.");

} // namespace

bool TfmGenerator::GetMute()
{
    return m_mixer->GetMute();
}

void TfmGenerator::SetMute(bool mute)
{
    m_mixer->SetMute(mute);
}

int TfmGenerator::GetVolume()
{
    return m_mixer->GetVolume();
}

void TfmGenerator::SetVolume(int volume)
{
    m_mixer->SetVolume(volume);
}

// Takes the mute box out of use for good: it shows unchecked, is disabled and no longer forwards
// clicks; the flag makes a second call skip the disconnect.
void TfmGenerator::disableMute()
{
    if (m_muteConnected)
        disconnect(chMute, &QCheckBox::clicked, this, &TfmGenerator::chMuteClick);
    m_muteConnected = false;
    chMute->setChecked(false);
    chMute->setEnabled(false);
}

// Fills the volume controls from the mixer's present state; a read failure disables only the
// control that failed.
void TfmGenerator::readMixer()
{
    // Without a mute control the volume is not asked either: one warning is enough.
    try {
        chMute->setChecked(GetMute());
    } catch (const EMixerError &) {
        disableMute();
        ShowMessage(this, kCannotRead, Caption::Error, QMessageBox::Warning);
        return;
    }
    try {
        trVolume->setValue(GetVolume());
    } catch (const EMixerError &) {
        trVolume->setEnabled(false);
        ShowMessage(this, kCannotRead, Caption::Error, QMessageBox::Warning);
    }
}

void TfmGenerator::trVolumeChange()
{
    // A slider disabled after a failure no longer reaches the mixer, so later value changes
    // neither call it again nor repeat the warning.
    if (!trVolume->isEnabled())
        return;
    try {
        SetVolume(trVolume->value());
    } catch (const EMixerError &) {
        trVolume->setEnabled(false);
        ShowMessage(this, kCannotSet, Caption::Error, QMessageBox::Warning);
    }
}

void TfmGenerator::chMuteClick(bool checked)
{
    try {
        SetMute(checked);
    } catch (const EMixerError &) {
        disableMute();
        ShowMessage(this, kCannotSet, Caption::Error, QMessageBox::Warning);
    }
}
