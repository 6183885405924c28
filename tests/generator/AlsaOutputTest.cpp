// The ALSA sound output and mixer without a sound card: the output plays into an ALSA
// "file" PCM (over the "null" PCM) that the test defines in a configuration of its own,
// so what it wrote can be read back; the mixer asks a card that does not exist.
#include "generator/AlsaMixer.h"
#include "generator/AlsaSoundOutput.h"
#include "generator/WaveImage.h"

#include "common/TempFileTest.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <thread>

namespace
{

class AlsaOutputTest : public TempFileTest
{
protected:
    // A raw file PCM writes no header, so the capture holds only the frame bytes that were played.
    QString capture() const { return m_dir.filePath(QStringLiteral("capture.raw")); }
    // %1 takes the capture path; this configuration text is handed to each output together with
    // the PCM name "captured".
    QString config() const
    {
        return QStringLiteral("pcm.captured {\n"
                              "  type file\n"
                              "  slave.pcm { type null }\n"
                              "  file \"%1\"\n"
                              "  format \"raw\"\n"
                              "}\n")
            .arg(capture());
    }
    // Waits (bounded) until the capture holds at least `bytes`.
    bool waitForCapture(qint64 bytes)
    {
        // Gives up after ten seconds and returns false, so a stalled output fails the test instead
        // of hanging it.
        QElapsedTimer timer;
        timer.start();
        while (QFileInfo(capture()).size() < bytes) {
            if (timer.elapsed() > 10000)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

// Builds a short, non-continuous tone with the given waveform; with these settings the image holds
// 661 frames.
tWaveSettings shortBurst(int waveform)
{
    tWaveSettings s;
    s.Waveform = waveform;
    s.Frequency = 300;
    s.Amplitude = 80;
    s.Continuous = false;
    s.SignalTime = QStringLiteral("10");
    s.Timeout = QStringLiteral("5");
    return s;
}

} // namespace

TEST_F(AlsaOutputTest, WritesTheFramesOverAndOverWithoutAGap)
{
    // Only the bytes after kWaveHeaderSize are frames; those are what the file PCM should receive.
    const QByteArray image = BuildWave(shortBurst(int(Waveform::Sawtooth)));
    const QByteArray frames = image.mid(kWaveHeaderSize);
    ASSERT_EQ(frames.size(), 661 * kBytesPerFrame);
    {
        // The inner scope destroys the output before the capture file is read.
        tAlsaSoundOutput output(QStringLiteral("captured"), config());
        ASSERT_TRUE(output.PlayLooped(image));
        EXPECT_TRUE(output.IsPlaying());
        // Waits for five full repetitions so that the joins between repetitions can be checked.
        ASSERT_TRUE(waitForCapture(5 * frames.size()));
        output.Stop(); // from inside the loop
        EXPECT_FALSE(output.IsPlaying());
    }
    const QByteArray written = read(capture());
    ASSERT_GE(written.size(), 5 * frames.size());
    // Each slice of one repetition's length must equal the frames; the last slice may be cut
    // short, so it is compared with a prefix of the same length.
    for (qint64 at = 0; at < written.size(); at += frames.size()) {
        const QByteArray piece = written.mid(at, frames.size());
        ASSERT_EQ(piece, frames.left(piece.size())) << "repetition " << at / frames.size();
    }
}

TEST_F(AlsaOutputTest, PlayingAgainReplacesTheSound)
{
    const QByteArray first = BuildWave(shortBurst(int(Waveform::Sine)));
    const QByteArray second = BuildWave(shortBurst(int(Waveform::Triangle)));
    tAlsaSoundOutput output(QStringLiteral("captured"), config());
    ASSERT_TRUE(output.PlayLooped(first));
    ASSERT_TRUE(waitForCapture(1));
    // Each play opens the device anew: the capture starts again with the new frames.
    ASSERT_TRUE(output.PlayLooped(second));
    ASSERT_TRUE(waitForCapture(2 * (second.size() - kWaveHeaderSize)));
    output.Stop();
    output.Stop(); // a second stop does nothing
    const QByteArray written = read(capture());
    const QByteArray frames = second.mid(kWaveHeaderSize);
    // The first two repetitions must both be the second sound, with no trace of the first at the
    // start.
    EXPECT_EQ(written.left(2 * frames.size()), frames + frames);
}

TEST_F(AlsaOutputTest, RefusesWhatItCannotPlay)
{
    tAlsaSoundOutput output(QStringLiteral("captured"), config());
    QByteArray eightBit = BuildWave(shortBurst(0));
    // In the standard WAV header, offset 34 holds the bits per sample, so setting it to 8 makes
    // the image an 8-bit one.
    eightBit[34] = 8;
    // Each image must be refused and must leave the output stopped; the last entry is cut to 30
    // bytes, inside the header.
    const std::pair<const char *, QByteArray> images[] = {
        {"no image", QByteArray()},
        {"not a WAV image", QByteArray(200, 'x')},
        {"8-bit samples", eightBit},
        {"header cut short", BuildWave(shortBurst(0)).left(30)},
    };
    for (const auto &[what, image] : images) {
        EXPECT_FALSE(output.PlayLooped(image)) << what;
        EXPECT_FALSE(output.IsPlaying()) << what;
    }
    // An empty signal plays: silence until the stop.
    tWaveSettings none = shortBurst(0);
    // A negative signal time gives an image with no signal, which still plays, as silence.
    none.SignalTime = QStringLiteral("-100");
    EXPECT_TRUE(output.PlayLooped(BuildWave(none)));
    output.Stop();

    // A PCM name the configuration does not define cannot be opened, so play fails.
    tAlsaSoundOutput missing(QStringLiteral("no_such_pcm"), config());
    EXPECT_FALSE(missing.PlayLooped(BuildWave(shortBurst(0))));
    EXPECT_FALSE(missing.IsPlaying());
}

TEST(AlsaMixer, FailuresCarryTheOperationAndTheErrorNumber)
{
    // hw:99 names a card that does not exist, so every mixer call is expected to fail.
    tAlsaMixer mixer(QStringLiteral("hw:99")); // no such card
    // The message must end with the failure text and an error number that is not zero and has no
    // leading zero.
    const QRegularExpression number(QStringLiteral(" failure\\. Multimedia error code #[1-9]\\d*\\.$"));
    const std::pair<const char *, std::function<void()>> operations[] = {
        {"GetMasterMute", [&] { mixer.GetMute(); }},
        {"SetMasterMute", [&] { mixer.SetMute(true); }},
        {"GetMasterVolume", [&] { mixer.GetVolume(); }},
        {"SetMasterVolume", [&] { mixer.SetVolume(100); }},
    };
    // Each operation must throw EMixerError, and its text must begin with the operation's name.
    for (const auto &[name, operation] : operations) {
        try {
            operation();
            ADD_FAILURE() << name << " did not fail";
        } catch (const EMixerError &e) {
            const QString text = QString::fromUtf8(e.what());
            EXPECT_TRUE(text.startsWith(QString::fromLatin1(name))) << text.toStdString();
            EXPECT_TRUE(number.match(text).hasMatch()) << text.toStdString();
        }
    }
}
