// The window over a recording sound output and mixer: its start state, playing and
// stopping, the controls' links and limits, the mixer's failures.
#include "GeneratorFixture.h"

#include "generator/WaveImage.h"
#include "platform/widgets/RollOut.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QtEndian>

namespace
{

// These are the exact texts of the mixer's read and write failure messages, compared in the
// failure cases below.
const QString kCannotRead = QStringLiteral("Невозможно определить текущие установки громкости.");
const QString kCannotSet = QStringLiteral("Невозможно установить новые параметры громкости.");

// True only when both the frequency and offset edits are read-only, as they are while the sound
// plays.
bool readOnlyEdits(TfmGenerator &w)
{
    return w.edFreqL->isReadOnly() && w.lbeOffsetL->isReadOnly();
}

} // namespace

TEST_F(GeneratorTest, StartsStoppedWithTheDefaultsWithoutAStartUpFile)
{
    // Set before window() builds the window, so the checked mute box and volume 1234 can only come
    // from the mixer.
    mixer.mute = true;
    mixer.volume = 1234;
    TfmGenerator &w = window();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Генератор"));
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // 209 is the height with the intervals panel folded; unfolding adds RollOutDelta.
    EXPECT_EQ(w.size(), QSize(588, 209));
    EXPECT_EQ(w.cbWaveFormL->currentIndex(), 0);
    EXPECT_EQ(w.cbWaveFormL->count(), 7);
    EXPECT_EQ(w.trAmpL->value(), 25);
    EXPECT_EQ(w.edAmpL->text(), QStringLiteral("25"));
    EXPECT_EQ(w.trFreqL->value(), 1000);
    EXPECT_EQ(w.trFreqL->maximum(), 10000);
    EXPECT_EQ(w.edFreqL->text(), QStringLiteral("1000"));
    EXPECT_EQ(w.lbeLStep->text(), QStringLiteral("1"));
    EXPECT_TRUE(w.chContinuesL->isChecked());
    EXPECT_TRUE(w.jvroTimeoutsL->IsCollapsed());
    EXPECT_EQ(w.lbeOffsetL->text(), QStringLiteral("0"));
    EXPECT_TRUE(w.lbeOffsetL->isHidden());
    EXPECT_EQ(w.lbeSignalL->text(), QStringLiteral("10"));
    EXPECT_EQ(w.lbeTimeoutL->text(), QStringLiteral("1000"));
    EXPECT_TRUE(w.bbPlay->isEnabled());
    EXPECT_FALSE(w.bbStop->isEnabled());
    EXPECT_FALSE(readOnlyEdits(w));
    EXPECT_TRUE(w.chMute->isChecked());
    EXPECT_EQ(w.trVolume->value(), 1234);
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_TRUE(output.images.isEmpty());
    // The picture of the chosen waveform.
    ASSERT_EQ(w.ilWaveFormL.size(), 7);
    // Each of the seven waveform pictures is 100 by 60, and the shown picture follows the combo
    // box. Pictures 5 and 0 differ, so the comparison can tell them apart.
    EXPECT_EQ(w.imWaveFormL->pixmap().size(), QSize(100, 60));
    EXPECT_EQ(w.imWaveFormL->pixmap().toImage(), w.ilWaveFormL[0].toImage());
    w.cbWaveFormL->setCurrentIndex(5);
    EXPECT_EQ(w.imWaveFormL->pixmap().toImage(), w.ilWaveFormL[5].toImage());
    EXPECT_NE(w.ilWaveFormL[5].toImage(), w.ilWaveFormL[0].toImage());
}

TEST_F(GeneratorTest, PlayStopAndRestartWhilePlaying)
{
    TfmGenerator &w = window();
    // Play hands exactly one image to the output: the same bytes BuildWave makes from the current
    // settings and WaveImage returns.
    w.bbPlay->click();
    ASSERT_EQ(output.images.size(), 1);
    EXPECT_TRUE(output.playing);
    EXPECT_EQ(output.images[0], BuildWave(w.Settings()));
    EXPECT_EQ(output.images[0], w.WaveImage());
    EXPECT_TRUE(w.IsPlaying());
    EXPECT_FALSE(w.bbPlay->isEnabled());
    EXPECT_TRUE(w.bbStop->isEnabled());
    EXPECT_TRUE(readOnlyEdits(w));

    // A slider change stops the sound and plays the new image from its start.
    w.trAmpL->setValue(100);
    // The restart counts one stop on the output before the new image.
    ASSERT_EQ(output.images.size(), 2);
    EXPECT_EQ(output.stops, 1);
    EXPECT_TRUE(output.playing);
    EXPECT_EQ(output.images[1], BuildWave(w.Settings()));
    EXPECT_NE(output.images[1], output.images[0]);
    // Each control that shapes the signal restarts it.
    w.trFreqL->setValue(440);
    // Frequency, waveform, continuous box, signal time and timeout each restart once, adding five
    // images to the two already made: 7.
    w.cbWaveFormL->setCurrentIndex(3);
    w.chContinuesL->click();
    w.lbeSignalL->setText(QStringLiteral("20"));
    w.lbeTimeoutL->setText(QStringLiteral("30"));
    ASSERT_EQ(output.images.size(), 7);
    EXPECT_EQ(output.images.last(), BuildWave(w.Settings()));
    EXPECT_EQ(w.Settings().Continuous, false);
    // With continuous off, signal 20 ms plus timeout 30 ms gives a 50 ms cycle, 0.05 × 44100 =
    // 2205 frames. The data size at byte 40 is 4 bytes per frame, 8820.
    EXPECT_EQ(qFromLittleEndian<quint32>(output.images.last().constData() + 40), quint32(4 * 2205));

    w.bbStop->click();
    EXPECT_FALSE(output.playing);
    EXPECT_TRUE(w.bbPlay->isEnabled());
    EXPECT_FALSE(w.bbStop->isEnabled());
    EXPECT_TRUE(w.bbLoad->isEnabled());
    EXPECT_FALSE(readOnlyEdits(w));
    // Stopped, a change plays nothing.
    w.trAmpL->setValue(10);
    // Still 7: a stopped window builds no image.
    EXPECT_EQ(output.images.size(), 7);
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_F(GeneratorTest, RefusedPlaybackStaysStoppedWithoutAMessage)
{
    // The refusing output still receives the image, so the count is 1. The window nevertheless
    // keeps its stopped state and shows no box.
    output.accept = false;
    TfmGenerator &w = window();
    w.bbPlay->click();
    EXPECT_EQ(output.images.size(), 1);
    EXPECT_TRUE(w.bbPlay->isEnabled());
    EXPECT_FALSE(w.bbStop->isEnabled());
    EXPECT_FALSE(readOnlyEdits(w));
    EXPECT_TRUE(boxes().isEmpty());

    // Refused on a restart: the window shows stopped, as nothing plays.
    output.accept = true;
    // Playing is accepted first; then a refused restart from the frequency slider leaves the
    // window stopped.
    w.bbPlay->click();
    ASSERT_TRUE(w.IsPlaying());
    output.accept = false;
    w.trFreqL->setValue(500);
    EXPECT_FALSE(w.IsPlaying());
    EXPECT_TRUE(w.bbPlay->isEnabled());
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_F(GeneratorTest, OffsetThatIsNoWholeNumberWarnsAndPlaysNothing)
{
    TfmGenerator &w = window();
    // "1.5" is checked on Play and refused before any image reaches the output.
    w.lbeOffsetL->setText(QStringLiteral("1.5"));
    w.bbPlay->click();
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("Смещение начала сигнала должно быть целым числом."));
    EXPECT_EQ(boxes()[0].caption, QStringLiteral("Ошибка"));
    EXPECT_EQ(boxes()[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(output.images.isEmpty());
    EXPECT_FALSE(w.IsPlaying());
}

TEST_F(GeneratorTest, CycleBeyondTheLimitIsRefusedWithAMessage)
{
    TfmGenerator &w = window();
    // With continuous off, 60000 + 1000 ms make a 61 s cycle, past the 60 s that the wave builder
    // allows (59000 + 1000 passes there). The message names that limit.
    w.chContinuesL->click();
    w.lbeSignalL->setText(QStringLiteral("60000"));
    w.lbeTimeoutL->setText(QStringLiteral("1000"));
    w.bbPlay->click();
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes()[0].text.contains(QStringLiteral("60 с"))) << boxes()[0].text.toStdString();
    EXPECT_TRUE(output.images.isEmpty());
    EXPECT_FALSE(w.IsPlaying());

    // While playing, a change past the limit stops the sound with the same message.
    w.lbeSignalL->setText(QStringLiteral("100"));
    // 100 + 1000 ms plays. A 90000 ms timeout set while playing stops the sound, shows a second
    // box and builds no new image, so the count stays 1.
    w.bbPlay->click();
    ASSERT_TRUE(w.IsPlaying());
    w.lbeTimeoutL->setText(QStringLiteral("90000"));
    EXPECT_EQ(boxes().size(), 2);
    EXPECT_FALSE(w.IsPlaying());
    EXPECT_FALSE(output.playing);
    EXPECT_EQ(output.images.size(), 1);
}

TEST_F(GeneratorTest, SliderButtonsAtTheirLimits)
{
    TfmGenerator &w = window();
    struct Case {
        QSlider *slider;
        int value;
        QToolButton *dec;
        bool decEnabled;
        QToolButton *inc;
        bool incEnabled;
    };
    // Amplitude runs from 0 to 100 and frequency from 1 to 10000. At each end the button that
    // would pass the limit is disabled; in the middle both buttons work.
    const Case cases[] = {
        {w.trAmpL, 0, w.sbAmpDecL, false, w.sbAmpIncL, true},
        {w.trAmpL, 100, w.sbAmpDecL, true, w.sbAmpIncL, false},
        {w.trAmpL, 50, w.sbAmpDecL, true, w.sbAmpIncL, true},
        {w.trFreqL, 1, w.sbFreqDecL, false, w.sbFreqIncL, true},
        {w.trFreqL, 10000, w.sbFreqDecL, true, w.sbFreqIncL, false},
        {w.trFreqL, 5000, w.sbFreqDecL, true, w.sbFreqIncL, true},
    };
    for (const Case &c : cases) {
        c.slider->setValue(c.value);
        EXPECT_EQ(c.dec->isEnabled(), c.decEnabled) << c.slider->objectName().toStdString() << " " << c.value;
        EXPECT_EQ(c.inc->isEnabled(), c.incEnabled) << c.slider->objectName().toStdString() << " " << c.value;
    }
    // Starting from the 50 left by the last amplitude case, one decrement gives 49 and the edit
    // follows; two increments then give 51.
    w.sbAmpDecL->click();
    EXPECT_EQ(w.trAmpL->value(), 49);
    EXPECT_EQ(w.edAmpL->text(), QStringLiteral("49"));
    w.sbAmpIncL->click();
    w.sbAmpIncL->click();
    EXPECT_EQ(w.trAmpL->value(), 51);
}

TEST_F(GeneratorTest, FrequencyButtonsStepByTheStepOrResetIt)
{
    TfmGenerator &w = window();
    struct Case {
        const char *step;
        QToolButton *button;
        int from;
        int to;
        const char *stepAfter;
    };
    // The frequency buttons move by the step text and stop at the range ends: 9950 + 100 gives
    // 10000, and 50 − 100 gives 1. A step of 0, a negative step, a non-number or an empty text
    // moves nothing and is reset to "1".
    const Case cases[] = {
        {"1", w.sbFreqIncL, 1000, 1001, "1"},      {"100", w.sbFreqDecL, 1000, 900, "100"},
        {"100", w.sbFreqIncL, 9950, 10000, "100"}, {"100", w.sbFreqDecL, 50, 1, "100"},
        {"0", w.sbFreqIncL, 1000, 1000, "1"},      {"-5", w.sbFreqDecL, 1000, 1000, "1"},
        {"abc", w.sbFreqIncL, 1000, 1000, "1"},    {"", w.sbFreqIncL, 1000, 1000, "1"},
    };
    for (const Case &c : cases) {
        w.lbeLStep->setText(QString::fromLatin1(c.step));
        w.trFreqL->setValue(c.from);
        c.button->click();
        EXPECT_EQ(w.trFreqL->value(), c.to) << c.step << " from " << c.from;
        EXPECT_EQ(w.lbeLStep->text(), QString::fromLatin1(c.stepAfter)) << c.step;
    }
}

TEST_F(GeneratorTest, TypedFrequencyMovesTheSliderWithinItsRange)
{
    TfmGenerator &w = window();
    // Typed key by key: each whole number on the way that fits moves the slider.
    const std::pair<const char *, int> cases[] = {{"440", 440},    {"0", 440},    {"12.5", 12},
                                                  {"99999", 9999}, {"abc", 9999}, {"10000", 10000}};
    // selectAll makes the typed keys replace the text, and each key produces a new text. "0" is
    // below 1 and leaves 440. "12.5" moves through 1 and 12, then "12." is no whole number and 12
    // stays. "99999" stops at 9999 because 99999 passes 10000. "abc" moves nothing.
    for (const auto &[text, slider] : cases) {
        w.edFreqL->selectAll();
        QTest::keyClicks(w.edFreqL, QString::fromLatin1(text));
        EXPECT_EQ(w.trFreqL->value(), slider) << text;
    }
    // Playing, the edit takes no typing.
    w.bbPlay->click();
    // While playing, the frequency edit is read-only, so the typed keys are lost and the slider
    // stays at 10000.
    w.edFreqL->selectAll();
    QTest::keyClicks(w.edFreqL, QStringLiteral("250"));
    EXPECT_EQ(w.trFreqL->value(), 10000);
}

TEST_F(GeneratorTest, ContinuousBoxAndIntervalsPanelFollowEachOther)
{
    TfmGenerator &w = window();
    // A positive delta lets the height checks tell folded from unfolded.
    ASSERT_GT(w.RollOutDelta(), 0);
    w.chContinuesL->click(); // off: the intervals unfold
    EXPECT_FALSE(w.jvroTimeoutsL->IsCollapsed());
    EXPECT_EQ(w.height(), 209 + w.RollOutDelta());
    w.chContinuesL->click();
    EXPECT_TRUE(w.jvroTimeoutsL->IsCollapsed());
    EXPECT_EQ(w.height(), 209);

    // The panel's own button sets the box, and the playing sound follows the mode.
    w.bbPlay->click();
    // Clicking the panel's own button while playing unchecks the box, grows the window and
    // restarts the sound with a non-continuous image.
    ASSERT_EQ(output.images.size(), 1);
    w.jvroTimeoutsL->Button()->click();
    EXPECT_FALSE(w.chContinuesL->isChecked());
    EXPECT_EQ(w.height(), 209 + w.RollOutDelta());
    ASSERT_EQ(output.images.size(), 2);
    EXPECT_EQ(output.images[1], BuildWave(w.Settings()));
    EXPECT_FALSE(w.Settings().Continuous);
}

TEST_F(GeneratorTest, ClosingTheWindowStopsTheSound)
{
    TfmGenerator &w = window();
    // Shown first so that isVisible can turn false when Exit hides the window.
    w.show();
    w.bbPlay->click();
    ASSERT_TRUE(output.playing);
    w.bbExit->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(output.playing);
}

TEST_F(GeneratorTest, MixerReadAndWrite)
{
    TfmGenerator &w = window();
    // Each click writes mute to the mixer: two writes for two clicks.
    w.chMute->click();
    EXPECT_TRUE(mixer.mute);
    w.chMute->click();
    EXPECT_FALSE(mixer.mute);
    EXPECT_EQ(mixer.muteWrites, 2);
    w.trVolume->setValue(1000);
    EXPECT_EQ(mixer.volumeWrites, 0); // set by the program, not released by the user
    // Releasing the slider writes its value. A page step counts as a user action and writes too,
    // once processEvents has run the pending events.
    Q_EMIT w.trVolume->sliderReleased();
    EXPECT_EQ(mixer.volume, 1000);
    w.trVolume->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QApplication::processEvents();
    EXPECT_EQ(mixer.volume, w.trVolume->value());
    EXPECT_GT(mixer.volume, 1000);
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_F(GeneratorTest, MixerFailuresDisableTheControlWithOneMessage)
{
    struct Case {
        const char *what;
        std::function<void(FakeMixer &)> failAtStart;
        std::function<void(FakeMixer &, TfmGenerator &)> failLater;
        bool muteEnabled;
        bool volumeEnabled;
        QString message;
    };
    // Read failures happen while the window is built and give the read message. Write failures
    // come from a later user action and give the write message. In each case only the failing
    // control is disabled.
    const Case cases[] = {
        {"no mute control (no sound card)", [](FakeMixer &m) { m.failGetMute = true; }, nullptr, false, true,
         kCannotRead},
        {"volume cannot be read", [](FakeMixer &m) { m.failGetVolume = true; }, nullptr, true, false,
         kCannotRead},
        {"mute cannot be set", nullptr,
         [](FakeMixer &m, TfmGenerator &w) {
             m.failSetMute = true;
             w.chMute->click();
         },
         false, true, kCannotSet},
        {"volume cannot be set", nullptr,
         [](FakeMixer &m, TfmGenerator &w) {
             m.failSetVolume = true;
             Q_EMIT w.trVolume->sliderReleased();
         },
         true, false, kCannotSet},
    };
    for (const Case &c : cases) {
        // Each case gets a fresh mixer that reports mute on, so a failed mute control can be seen
        // unchecked in spite of it.
        FakeMixer failing;
        failing.mute = true;
        if (c.failAtStart)
            c.failAtStart(failing);
        // Cleared before the window is built, so the count covers this case alone, including
        // messages raised in the constructor.
        boxes().clear();
        TfmGenerator w(&output, &failing);
        if (c.failLater)
            c.failLater(failing, w);
        EXPECT_EQ(w.chMute->isEnabled(), c.muteEnabled) << c.what;
        EXPECT_EQ(w.trVolume->isEnabled(), c.volumeEnabled) << c.what;
        if (!c.muteEnabled) {
            EXPECT_FALSE(w.chMute->isChecked()) << c.what;
        }
        ASSERT_EQ(boxes().size(), 1) << c.what;
        EXPECT_EQ(boxes()[0].text, c.message) << c.what;
        EXPECT_EQ(boxes()[0].caption, QStringLiteral("Ошибка"));
        EXPECT_EQ(boxes()[0].icon, QMessageBox::Warning);
    }
}

TEST_F(GeneratorTest, MuteBoxThatFailedNoLongerTalksToTheMixer)
{
    // A failed mute read at start disables the mute box, and the volume slider keeps a value not
    // taken from the mixer.
    mixer.failGetMute = true;
    TfmGenerator &w = window();
    EXPECT_EQ(w.trVolume->value(), 52428); // the volume was not read either
    mixer.failGetMute = false;
    // Re-enabled by hand, the mute box still writes nothing to the mixer when clicked and raises
    // no new box.
    w.chMute->setEnabled(true);
    w.chMute->click();
    EXPECT_EQ(mixer.muteWrites, 0);
    EXPECT_EQ(boxes().size(), 1);
}
