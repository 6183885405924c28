#pragma once
// The generator's one window: the signal's waveform, amplitude, frequency and mode, the
// mixer's volume and mute, playing and stopping, and the signal files. The window fills a
// settings record from its controls; the image is built from that record and handed to
// the sound output, which plays it in a loop.
#include "generator/WaveSettings.h"

#include <QByteArray>
#include <QList>
#include <QPixmap>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QToolButton;
class tMixer;
class tRollOut;
class tSoundOutput;

class TfmGenerator : public QWidget
{
    Q_OBJECT
public:
    // The output and the mixer stay the caller's and must outlive the window.
    TfmGenerator(tSoundOutput *output, tMixer *mixer, QWidget *parent = nullptr);
    ~TfmGenerator() override;

    // Reads the section "Signal" of an ini file into the controls; a missing file or key
    // gives the defaults. Throws IniFileError when the file cannot be read.
    void LoadSettings(const QString &fileName);
    // Writes the controls to the section "Signal"; throws IniFileError on failure.
    void SaveSettings(const QString &fileName);
    // The signal the controls describe.
    tWaveSettings Settings() const;
    // The WAV image last built (the header alone before the first).
    const QByteArray &WaveImage() const { return m_waveImage; }
    bool IsPlaying() const;
    int RollOutDelta() const { return m_rollOutDelta; }

    // Stops what plays, rebuilds the image and plays it again; nothing when not playing.
    void Restart();

    // Mixer operations; each throws EMixerError on failure.
    bool GetMute();
    void SetMute(bool mute);
    int GetVolume();
    void SetVolume(int volume);

    QWidget *pnChannels = nullptr;
    QGroupBox *gbChannelL = nullptr;
    QLabel *lbWaveFormL = nullptr;
    QComboBox *cbWaveFormL = nullptr;
    QFrame *pnWaveFormL = nullptr;
    QLabel *imWaveFormL = nullptr;
    QList<QPixmap> ilWaveFormL;
    QLabel *lbAmpL = nullptr;
    QToolButton *sbAmpDecL = nullptr;
    QLineEdit *edAmpL = nullptr;
    QToolButton *sbAmpIncL = nullptr;
    QSlider *trAmpL = nullptr;
    QLabel *lbFreqL = nullptr;
    QToolButton *sbFreqDecL = nullptr;
    QLineEdit *edFreqL = nullptr;
    QToolButton *sbFreqIncL = nullptr;
    QSlider *trFreqL = nullptr;
    QCheckBox *chContinuesL = nullptr;
    QLineEdit *lbeLStep = nullptr;
    QLineEdit *lbeOffsetL = nullptr;
    tRollOut *jvroTimeoutsL = nullptr;
    QLineEdit *lbeSignalL = nullptr;
    QLineEdit *lbeTimeoutL = nullptr;
    QWidget *pnVolume = nullptr;
    QLabel *lbVolume = nullptr;
    QSlider *trVolume = nullptr;
    QCheckBox *chMute = nullptr;
    QWidget *pnButtons = nullptr;
    QPushButton *bbPlay = nullptr;
    QPushButton *bbStop = nullptr;
    QPushButton *bbLoad = nullptr;
    QPushButton *bbSave = nullptr;
    QPushButton *bbExit = nullptr;
    QFileDialog *odFile = nullptr;
    QFileDialog *sdFile = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    QWidget *createChannel();
    QWidget *createVolume();
    QWidget *createButtons();
    void createDialogs();
    void connectControls();
    void readMixer();

    void bbPlayClick();
    void bbStopClick();
    void bbLoadClick();
    void bbSaveClick();
    void cbWaveFormLChange();
    void trAmpLChange();
    void trFreqLChange();
    void edFreqLChange(const QString &text);
    void frequencyButtonClick(int direction);
    void chContinuesLClick();
    void timeoutsToggled();
    void trVolumeChange();
    void chMuteClick(bool checked);
    void disableMute();

    // Builds the image from the controls; false, after saying why, when the cycle is too
    // long.
    bool buildWave();
    void writeDebugImage() const;
    void enterStopped();
    void UpdateEditState();
    void updateButtons(QSlider *slider, QToolButton *dec, QToolButton *inc);

    tSoundOutput *m_output;
    tMixer *m_mixer;
    QByteArray m_waveImage;
    int m_rollOutDelta = 0;
    int m_collapsedHeight = 0;
    bool m_loading = false;          // restarts held off while a file is read into the controls
    bool m_settingContinues = false; // the check box's handler held off
    bool m_muteConnected = false;
};
