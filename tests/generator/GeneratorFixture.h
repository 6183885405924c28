/*
 * GeneratorTest builds the TfmGenerator window lazily over a FakeSoundOutput and a FakeMixer,
 * which record plays, stops and mixer writes, and can be made to refuse or throw. SetUp points the
 * program path into a temporary folder, clears the command line and sends message boxes to a
 * static list. TearDown destroys the window before it undoes those settings, so the window never
 * outlives the hook or the path. OnNextModal lets a test act on a dialog that a blocking call
 * opens.
 */
#pragma once
// What the window tests share: a sound output and a mixer that record what the window
// asks of them, message boxes recorded instead of shown, and a program folder of the
// test's own (the start-up file and "sample.wav" live there).
#include "common/FileDialogAnswer.h"
#include "core/AppParams.h"
#include "generator/GeneratorFM.h"
#include "generator/Mixer.h"
#include "generator/SoundOutput.h"
#include "platform/ProgramPath.h"
#include "platform/widgets/MessageBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class FakeSoundOutput : public tSoundOutput
{
public:
    bool PlayLooped(const QByteArray &image) override
    {
        // Stopping first means that replacing a playing sound counts one stop before the new image
        // is recorded.
        Stop();
        images.append(image);
        // With accept false the image is still recorded, but the play reports failure and nothing
        // is playing.
        playing = accept;
        return accept;
    }
    void Stop() override
    {
        // A stop when nothing is playing counts nothing, so a second stop never adds to the count.
        if (playing)
            ++stops;
        playing = false;
    }

    bool accept = true;
    bool playing = false;
    int stops = 0; // stops of a sound that played
    QList<QByteArray> images;
};

class FakeMixer : public tMixer
{
public:
    bool GetMute() override
    {
        // Each fail flag makes its call throw before any state changes, so a failed set leaves the
        // value and the write count as they were.
        if (failGetMute)
            throw EMixerError(GetMuteFailure(2));
        return mute;
    }
    void SetMute(bool value) override
    {
        if (failSetMute)
            throw EMixerError(SetMuteFailure(5));
        mute = value;
        ++muteWrites;
    }
    int GetVolume() override
    {
        if (failGetVolume)
            throw EMixerError(GetVolumeFailure(2));
        return volume;
    }
    void SetVolume(int value) override
    {
        if (failSetVolume)
            throw EMixerError(SetVolumeFailure(5));
        volume = value;
        ++volumeWrites;
    }

    bool mute = false;
    int volume = 30000;
    int muteWrites = 0;
    int volumeWrites = 0;
    bool failGetMute = false, failSetMute = false, failGetVolume = false, failSetVolume = false;
};

struct ShownBox {
    QString text;
    QString caption;
    QMessageBox::Icon icon;
};

class GeneratorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        SetProgramFileName(m_dir.filePath(QStringLiteral("Generator")));
        SetCommandLine({});
        // The list is static and outlives each test, so it is emptied here to keep earlier tests'
        // boxes out.
        boxes().clear();
        SetMessageBoxHook(&GeneratorTest::hook);
    }
    void TearDown() override
    {
        // The window goes first, while the hook and program path it may use are still set.
        m_window.reset();
        SetMessageBoxHook(nullptr);
        SetProgramFileName(QString());
        ResetCommandLine();
    }

    TfmGenerator &window()
    {
        // The window is made on first use, so a test can prepare files and fakes before
        // construction.
        if (!m_window)
            m_window = std::make_unique<TfmGenerator>(&output, &mixer);
        return *m_window;
    }
    QString beside(const QString &name) const { return m_dir.filePath(name); }
    // A function-local static, so the static hook can append to it without a fixture instance.
    static QList<ShownBox> &boxes()
    {
        static QList<ShownBox> list;
        return list;
    }

    FakeSoundOutput output;
    FakeMixer mixer;
    QTemporaryDir m_dir;
    std::unique_ptr<TfmGenerator> m_window;

private:
    static QMessageBox::StandardButton hook(const QString &text, const QString &caption,
                                            QMessageBox::Icon icon, QMessageBox::StandardButtons)
    {
        boxes().append({text, caption, icon});
        // Every box is answered with Ok.
        return QMessageBox::Ok;
    }
};

// Runs `action` on the modal dialog the next call opens, once it is up.
inline void OnNextModal(const std::function<void(QWidget *)> &action)
{
    // The timer and the elapsed clock are on the heap because they must outlive this call; the
    // timer checks every 10 ms.
    auto *timer = new QTimer;
    timer->setInterval(10);
    auto *elapsed = new QElapsedTimer;
    elapsed->start();
    QObject::connect(timer, &QTimer::timeout, [timer, elapsed, action] {
        QWidget *modal = QApplication::activeModalWidget();
        // Keeps waiting for up to five seconds for a modal widget to appear.
        if (!modal && elapsed->elapsed() < 5000)
            return;
        // Stops and frees itself once a modal widget is found or the wait runs out; the action
        // runs only if a modal widget appeared.
        timer->stop();
        timer->deleteLater();
        delete elapsed;
        if (modal)
            action(modal);
    });
    // Started before the blocking call, whose own event loop then fires the timer.
    timer->start();
}
