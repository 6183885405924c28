/*
 * TfmGenerator is the generator window. Its controls describe a signal: waveform, frequency,
 * amplitude, continuous or interval mode, and offset. Settings gathers them, BuildWave turns them
 * into the WAV image m_waveImage, and the tSoundOutput plays that image in a loop. Playing has no
 * flag of its own; it is the Play button being disabled. While playing, each change to a signal
 * control calls Restart, which stops, rebuilds and plays again, and falls back to the stopped
 * state on failure. The volume slider and mute box act on the tMixer.
 */
#include "generator/GeneratorFM.h"

#include "core/AppParams.h"
#include "generator/Mixer.h"
#include "generator/SoundOutput.h"
#include "generator/WaveImage.h"
#include "platform/ProgramPath.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/RollOut.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <algorithm>
#include <cstdio>

namespace
{

constexpr int kClientWidth = 588;
constexpr int kClientHeight = 209;
constexpr int kMaxFrequency = 10000;

void warn(QWidget *parent, const QString &text)
{
    ShowMessage(parent, text, Caption::Error, QMessageBox::Warning);
}

} // namespace

TfmGenerator::TfmGenerator(tSoundOutput *output, tMixer *mixer, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      m_output(output), m_mixer(mixer)
{
    setObjectName(QStringLiteral("fmGenerator"));
    setWindowTitle(QStringLiteral("Генератор"));
    QFont tahoma = font();
    tahoma.setFamily(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    setFont(tahoma);

    // m_waveImage holds WaveHeader(0) until the first build.
    m_waveImage = WaveHeader(0);
    createControls();
    // How much the window grows when the intervals unfold: the height of their content.
    m_rollOutDelta = jvroTimeoutsL->Content()->sizeHint().height();
    jvroTimeoutsL->SetCollapsed(true);
    // The collapsed height is the fixed client height, so the expanded height is 209 +
    // m_rollOutDelta.
    m_collapsedHeight = kClientHeight;
    setFixedSize(kClientWidth, kClientHeight);

    // Connections come after every control exists. The waveform handler is called once here to
    // show the first picture; its Restart returns at once, since nothing is playing yet.
    connectControls();
    trFreqL->setMaximum(kMaxFrequency);
    cbWaveFormLChange();
    readMixer();
    // The settings file has the program's name with ".ini". A failure to read it is shown, and the
    // window is still built.
    try {
        LoadSettings(ProgramFileWithExtension(QStringLiteral(".ini")));
    } catch (const std::exception &e) {
        ShowError(this, QString::fromUtf8(e.what()));
    }
    // Called last, so the edits' read-only state matches whatever the settings left.
    UpdateEditState();
}

TfmGenerator::~TfmGenerator()
{
    // The output is not owned, but it is stopped so that playback does not go on after the window
    // is gone.
    m_output->Stop();
}

void TfmGenerator::connectControls()
{
    connect(bbPlay, &QPushButton::clicked, this, &TfmGenerator::bbPlayClick);
    connect(bbStop, &QPushButton::clicked, this, &TfmGenerator::bbStopClick);
    connect(bbLoad, &QPushButton::clicked, this, &TfmGenerator::bbLoadClick);
    connect(bbSave, &QPushButton::clicked, this, &TfmGenerator::bbSaveClick);
    connect(bbExit, &QPushButton::clicked, this, &QWidget::close);
    connect(cbWaveFormL, &QComboBox::currentIndexChanged, this, &TfmGenerator::cbWaveFormLChange);
    connect(trAmpL, &QSlider::valueChanged, this, &TfmGenerator::trAmpLChange);
    connect(trFreqL, &QSlider::valueChanged, this, &TfmGenerator::trFreqLChange);
    connect(sbAmpDecL, &QToolButton::clicked, this, [this] { trAmpL->setValue(trAmpL->value() - 1); });
    connect(sbAmpIncL, &QToolButton::clicked, this, [this] { trAmpL->setValue(trAmpL->value() + 1); });
    connect(sbFreqDecL, &QToolButton::clicked, this, [this] { frequencyButtonClick(-1); });
    connect(sbFreqIncL, &QToolButton::clicked, this, [this] { frequencyButtonClick(+1); });
    connect(edFreqL, &QLineEdit::textEdited, this, &TfmGenerator::edFreqLChange);
    connect(chContinuesL, &QCheckBox::toggled, this, &TfmGenerator::chContinuesLClick);
    connect(jvroTimeoutsL, &tRollOut::Collapsed, this, &TfmGenerator::timeoutsToggled);
    connect(jvroTimeoutsL, &tRollOut::Expanded, this, &TfmGenerator::timeoutsToggled);
    // The panel's own button changes the mode as the check box does, so the sound follows.
    connect(jvroTimeoutsL, &tRollOut::ButtonClicked, this, &TfmGenerator::Restart);
    connect(lbeSignalL, &QLineEdit::textChanged, this, &TfmGenerator::Restart);
    connect(lbeTimeoutL, &QLineEdit::textChanged, this, &TfmGenerator::Restart);
    connect(trVolume, &QSlider::sliderReleased, this, &TfmGenerator::trVolumeChange);
    // A click on the groove or a key moves the slider without a release.
    connect(trVolume, &QSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderMove)
            QMetaObject::invokeMethod(this, &TfmGenerator::trVolumeChange, Qt::QueuedConnection);
    });
    connect(chMute, &QCheckBox::clicked, this, &TfmGenerator::chMuteClick);
    m_muteConnected = true;
}

// The window counts as playing exactly when Play is disabled.
bool TfmGenerator::IsPlaying() const
{
    return !bbPlay->isEnabled();
}

tWaveSettings TfmGenerator::Settings() const
{
    tWaveSettings settings;
    settings.Waveform = cbWaveFormL->currentIndex();
    settings.Frequency = trFreqL->value();
    settings.Amplitude = trAmpL->value();
    settings.Continuous = chContinuesL->isChecked();
    settings.SignalTime = lbeSignalL->text();
    settings.Timeout = lbeTimeoutL->text();
    settings.Offset = lbeOffsetL->text();
    return settings;
}

// Only ECycleTooLong is caught here; it becomes a warning and a false result, and other exceptions
// pass to the caller. With the "debug" switch, each built image is also written next to the
// program.
bool TfmGenerator::buildWave()
{
    try {
        m_waveImage = BuildWave(Settings());
    } catch (const ECycleTooLong &e) {
        warn(this, QString::fromUtf8(e.what()));
        return false;
    }
    if (FindCmdLineSwitch(QStringLiteral("debug")))
        writeDebugImage();
    return true;
}

void TfmGenerator::writeDebugImage() const
{
    const QString fileName = QDir(ProgramFolder()).filePath(QStringLiteral("sample.wav"));
    QFile::remove(fileName);
    QFile file(fileName);
    // A failed open or short write is reported only on stderr; playback does not depend on this
    // file.
    if (!file.open(QIODevice::WriteOnly) || file.write(m_waveImage) != m_waveImage.size())
        std::fprintf(stderr, "Generator: %s cannot be written\n", qPrintable(fileName));
}

void TfmGenerator::bbPlayClick()
{
    int offset = 0;
    // The offset is checked before building, so a text that is not a whole number stops the click
    // without touching the output.
    if (!TryWholeNumber(lbeOffsetL->text(), &offset)) {
        // The edit is hidden and cannot take the focus: the warning ends the click.
        warn(this, QStringLiteral("Смещение начала сигнала должно быть целым числом."));
        lbeOffsetL->setFocus();
        return;
    }
    // If building or starting fails, the buttons stay as they were, in the stopped state.
    if (!buildWave() || !m_output->PlayLooped(m_waveImage))
        return;
    bbPlay->setEnabled(false);
    bbStop->setEnabled(true);
    UpdateEditState();
}

// bbPlay is enabled before UpdateEditState, which reads IsPlaying from it, so the edits become
// writable again.
void TfmGenerator::enterStopped()
{
    bbStop->setEnabled(false);
    bbLoad->setEnabled(true);
    bbPlay->setEnabled(true);
    UpdateEditState();
}

void TfmGenerator::bbStopClick()
{
    enterStopped();
    m_output->Stop();
}

void TfmGenerator::Restart()
{
    // Does nothing while stopped or while m_loading is set, so changes to the controls in those
    // states do not start sound.
    if (!IsPlaying() || m_loading)
        return;
    m_output->Stop();
    // The window shows playing only while something plays.
    if (!buildWave() || !m_output->PlayLooped(m_waveImage))
        enterStopped();
}

void TfmGenerator::closeEvent(QCloseEvent *event)
{
    m_output->Stop();
    QWidget::closeEvent(event);
}

void TfmGenerator::UpdateEditState()
{
    const bool readOnly = IsPlaying();
    for (QLineEdit *edit : {edFreqL, lbeOffsetL}) {
        edit->setReadOnly(readOnly);
        QPalette palette = edit->palette();
        // A read-only edit takes the button colour as its background and a writable one the
        // window's base colour, so the state can be seen.
        palette.setColor(QPalette::Base,
                         readOnly ? palette.color(QPalette::Button) : this->palette().color(QPalette::Base));
        edit->setPalette(palette);
    }
}

void TfmGenerator::updateButtons(QSlider *slider, QToolButton *dec, QToolButton *inc)
{
    // Decrease is disabled at the minimum and increase at the maximum.
    dec->setEnabled(slider->value() > slider->minimum());
    inc->setEnabled(slider->value() < slider->maximum());
}

void TfmGenerator::cbWaveFormLChange()
{
    imWaveFormL->clear();
    const int index = cbWaveFormL->currentIndex();
    // An index of -1, when nothing is selected, leaves the picture cleared.
    if (index >= 0 && index < ilWaveFormL.size())
        imWaveFormL->setPixmap(ilWaveFormL[index]);
    Restart();
}

void TfmGenerator::trAmpLChange()
{
    edAmpL->setText(QString::number(trAmpL->value()));
    Restart();
    updateButtons(trAmpL, sbAmpDecL, sbAmpIncL);
}

void TfmGenerator::trFreqLChange()
{
    // setText does not emit textEdited, so this update does not loop back into edFreqLChange.
    edFreqL->setText(QString::number(trFreqL->value()));
    Restart();
    updateButtons(trFreqL, sbFreqDecL, sbFreqIncL);
}

void TfmGenerator::edFreqLChange(const QString &text)
{
    int value = 0;
    // Only whole numbers inside the slider's range move it: with the maximum at 10000, "20000" is
    // ignored and the slider keeps its value.
    if (TryWholeNumber(text, &value) && value >= trFreqL->minimum() && value <= trFreqL->maximum())
        trFreqL->setValue(value);
}

void TfmGenerator::frequencyButtonClick(int direction)
{
    int step = 0;
    // A step that is not a positive whole number is reset to "1", and that click does not move the
    // slider.
    if (!TryWholeNumber(lbeLStep->text(), &step) || step <= 0) {
        lbeLStep->setText(QStringLiteral("1"));
        return;
    }
    // qint64 keeps the sum from overflowing int before the clamp: 9990 plus a step of 50 gives
    // 10040, which is clamped to 10000.
    const qint64 target = qint64(trFreqL->value()) + qint64(direction) * step;
    trFreqL->setValue(int(std::clamp<qint64>(target, trFreqL->minimum(), trFreqL->maximum())));
}

void TfmGenerator::chContinuesLClick()
{
    // timeoutsToggled sets the box to match the panel; without this guard that change would
    // collapse the panel again and restart the sound.
    if (m_settingContinues)
        return;
    jvroTimeoutsL->SetCollapsed(chContinuesL->isChecked());
    Restart();
}

void TfmGenerator::timeoutsToggled()
{
    const bool collapsed = jvroTimeoutsL->IsCollapsed();
    // Collapsed gives a height of 209; expanded adds m_rollOutDelta. A checked "continuous" box
    // means the panel is collapsed.
    setFixedSize(kClientWidth, m_collapsedHeight + (collapsed ? 0 : m_rollOutDelta));
    m_settingContinues = true;
    chContinuesL->setChecked(collapsed);
    m_settingContinues = false;
}

void TfmGenerator::bbLoadClick()
{
    // A cancelled dialog or an empty selection leaves the current settings unchanged.
    if (odFile->exec() != QDialog::Accepted || odFile->selectedFiles().isEmpty())
        return;
    try {
        LoadSettings(odFile->selectedFiles().first());
    } catch (const std::exception &e) {
        ShowError(this, QString::fromUtf8(e.what()));
    }
}

void TfmGenerator::bbSaveClick()
{
    // Errors while saving are shown, and the window keeps its current settings.
    if (sdFile->exec() != QDialog::Accepted || sdFile->selectedFiles().isEmpty())
        return;
    try {
        SaveSettings(sdFile->selectedFiles().first());
    } catch (const std::exception &e) {
        ShowError(this, QString::fromUtf8(e.what()));
    }
}
