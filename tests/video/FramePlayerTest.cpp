// Frame player: play to an end, the commands that end a play and how it is told, stepping
// on the frame grid, positions in milliseconds, the frame at the position.
#include "video/FramePlayer.h"

#include "VideoTestSupport.h"
#include "common/TempFileTest.h"
#include "core/Exceptions.h"
#include "video/AviWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{

using Mode = FramePlayer::Mode;
using NotifyValue = FramePlayer::NotifyValue;

// The fixture writes a short AVI in the temporary directory and opens it. It records every
// Notified value and every FrameShown index in the order they arrive.
class FramePlayerTest : public TempFileTest
{
protected:
    // Opens a video of `frames` IndexedFrame pictures (up to 63) of `periodMs` each.
    void open(int frames, int periodMs)
    {
        // The name encodes frame count and period, so two open calls in one test write separate
        // files, for example v20_1000.avi and v20_10.avi.
        const QString path = m_dir.filePath(QStringLiteral("v%1_%2.avi").arg(frames).arg(periodMs));
        auto writer = AviWriter::Open(path, periodMs);
        ASSERT_TRUE(writer);
        for (int i = 0; i < frames; ++i)
            ASSERT_EQ(writer->AddFrame(IndexedFrame(i, QSize(96, 32))), AviResult::Ok);
        ASSERT_EQ(writer->Close(), AviResult::Ok);
        m_player.FileName = path;
        // The player opens whatever file FileName names.
        m_player.Open();
    }
    void SetUp() override
    {
        QObject::connect(&m_player, &FramePlayer::Notified, [this](NotifyValue v) { m_notes.push_back(v); });
        // Each shown frame is checked against the number drawn in its picture, so a mismatch
        // between the reported frame and the shown frame fails the test.
        QObject::connect(&m_player, &FramePlayer::FrameShown, [this](int frame, const QImage &picture) {
            m_shown.push_back(frame);
            EXPECT_EQ(FrameIndexOf(picture), frame);
        });
    }
    bool waitForNotes(size_t count)
    {
        // The count is cumulative across the test unless m_notes is cleared first.
        return WaitFor([&] { return m_notes.size() >= count; });
    }

    FramePlayer m_player;
    std::vector<NotifyValue> m_notes;
    std::vector<int> m_shown;
};

TEST_F(FramePlayerTest, PlayShowsEachFrameInTurnAndReportsItsEnd)
{
    open(20, 10);
    EXPECT_EQ(m_player.GetMode(), Mode::Stopped);
    EXPECT_EQ(m_player.Length(), 20);
    EXPECT_EQ(m_player.Tracks(), 1);
    m_player.Notify = true;
    // At 10 ms a frame, the play shows frames 3 to 12 in order and stops on 12. The Notify flag
    // set just before makes this play report its end.
    m_player.Play(3, 12);
    EXPECT_FALSE(m_player.Notify); // the command took the flag
    EXPECT_EQ(m_player.GetMode(), Mode::Playing);
    ASSERT_TRUE(waitForNotes(1));
    EXPECT_EQ(m_notes, std::vector<NotifyValue>{NotifyValue::Successful});
    EXPECT_EQ(m_player.GetMode(), Mode::Stopped);
    EXPECT_EQ(m_player.Position(), 12);
    ASSERT_FALSE(m_shown.empty());
    EXPECT_EQ(m_shown.front(), 3);
    EXPECT_EQ(m_shown.back(), 12);
    EXPECT_TRUE(std::is_sorted(m_shown.begin(), m_shown.end()));
    // Without the flag a play tells nothing.
    m_player.Play(0, 5);
    // Waiting for Stopped confirms that the unflagged play ended without adding a note.
    ASSERT_TRUE(WaitFor([&] { return m_player.GetMode() == Mode::Stopped; }));
    EXPECT_EQ(m_notes.size(), 1u);
}

TEST_F(FramePlayerTest, CommandsThatEndAPlayAbortIt)
{
    open(20, 1000); // a play of 20 s is still running when the command comes
    struct Case {
        const char *name;
        std::function<void(FramePlayer &)> command;
        Mode mode;
        int position;
    };
    // Each play starts at 2 with Frames = 3, and the command comes before any advance. Pause and
    // stop stay at 2, step goes to 5, back clamps 2 - 3 to 0, and seek goes to 9.
    const std::vector<Case> cases = {
        {"pause", [](FramePlayer &p) { p.Pause(); }, Mode::Paused, 2},
        {"stop", [](FramePlayer &p) { p.Stop(); }, Mode::Stopped, 2},
        {"seek", [](FramePlayer &p) { p.SetPosition(9); }, Mode::Stopped, 9},
        {"step", [](FramePlayer &p) { p.Step(); }, Mode::Paused, 5},
        {"back", [](FramePlayer &p) { p.Back(); }, Mode::Paused, 0},
        {"close", [](FramePlayer &p) { p.Close(); }, Mode::NotReady, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!m_player.IsOpen())
            m_player.Open();
        // Frames is the stride used by Step and Back.
        m_player.Frames = 3;
        m_notes.clear();
        m_player.Notify = true;
        m_player.Play(2, 19);
        c.command(m_player);
        EXPECT_EQ(m_player.GetMode(), c.mode);
        EXPECT_EQ(m_player.Position(), c.position);
        EXPECT_TRUE(m_notes.empty()); // told through the event loop, after the command
        ASSERT_TRUE(waitForNotes(1));
        EXPECT_EQ(m_notes, std::vector<NotifyValue>{NotifyValue::Aborted});
    }
}

TEST_F(FramePlayerTest, NewPlaySupersedesAndResumeGoesOnToTheSameEnd)
{
    open(20, 1000);
    m_player.Notify = true;
    m_player.Play(0, 19);
    m_player.Notify = true;
    // A second flagged Play while one runs reports the first as Superseded, and the new play keeps
    // running.
    m_player.Play(4, 19);
    ASSERT_TRUE(waitForNotes(1));
    EXPECT_EQ(m_notes, std::vector<NotifyValue>{NotifyValue::Superseded});
    EXPECT_EQ(m_player.GetMode(), Mode::Playing);
    m_player.Notify = true;
    // The running play reports Aborted first, then the flagged pause reports Successful, giving
    // three notes in all.
    m_player.Pause();
    ASSERT_TRUE(waitForNotes(3));
    EXPECT_EQ(m_notes[1], NotifyValue::Aborted);    // the play
    EXPECT_EQ(m_notes[2], NotifyValue::Successful); // the pause
    m_player.Close();

    open(20, 10);
    m_notes.clear();
    // This play is unflagged, so the only note counted afterwards is the resume's.
    m_player.Play(5, 15);
    m_player.Pause();
    const qint64 paused = m_player.Position();
    m_shown.clear();
    m_player.Notify = true;
    // Resume continues to the earlier play's end of 15, and its first shown frame is the paused
    // position.
    m_player.Resume();
    EXPECT_EQ(m_player.GetMode(), Mode::Playing);
    ASSERT_TRUE(waitForNotes(1));
    EXPECT_EQ(m_notes, std::vector<NotifyValue>{NotifyValue::Successful});
    EXPECT_EQ(m_player.Position(), 15);
    EXPECT_EQ(m_shown.front(), paused);
}

TEST_F(FramePlayerTest, StepsStayBetweenZeroAndTheLength)
{
    open(20, 40);
    // Stepping by 7 from 0 gives 7 and 14, then 21 clamps to 20 and stays there. Back gives 13 and
    // 6, then -1 clamps to 0.
    m_player.Frames = 7;
    std::vector<qint64> positions;
    for (int i = 0; i < 4; ++i) {
        m_player.Step();
        positions.push_back(m_player.Position());
    }
    for (int i = 0; i < 4; ++i) {
        m_player.Back();
        positions.push_back(m_player.Position());
    }
    EXPECT_EQ(positions, (std::vector<qint64>{7, 14, 20, 20, 13, 6, 0, 0}));
    // Immediate commands report success through the event loop.
    m_player.Notify = true;
    m_player.Step();
    EXPECT_TRUE(m_notes.empty());
    ASSERT_TRUE(waitForNotes(1));
    EXPECT_EQ(m_notes.back(), NotifyValue::Successful);
}

TEST_F(FramePlayerTest, MillisecondPositionsAndTheFrameAtThePosition)
{
    open(20, 40);
    // 20 frames of 40 ms give a length of 800 ms.
    m_player.Format = FramePlayer::TimeFormat::Milliseconds;
    EXPECT_EQ(m_player.Length(), 800);
    // 250 ms lies inside frame 6 (240 to 279 ms), so the position snaps down to 240.
    m_player.SetPosition(250); // inside frame 6
    EXPECT_EQ(m_player.Position(), 240);
    m_player.Format = FramePlayer::TimeFormat::Frames;
    EXPECT_EQ(m_player.Position(), 6);
    EXPECT_EQ(FrameIndexOf(m_player.CurrentFrame()), 6);
    // At the length the last frame is shown.
    m_player.SetPosition(20);
    EXPECT_EQ(m_player.Position(), 20);
    EXPECT_EQ(FrameIndexOf(m_player.CurrentFrame()), 19);
    m_player.SetPosition(500);
    EXPECT_EQ(m_player.Position(), 20);
}

TEST_F(FramePlayerTest, FailuresAreRaisedAndKept)
{
    // A player that was never opened throws on each command and reports NotOpenError.
    FramePlayer player;
    EXPECT_EQ(player.GetMode(), Mode::NotReady);
    for (const auto &command : std::vector<std::function<void()>>{
             [&] { player.Play(0, 1); }, [&] { player.Step(); }, [&] { player.SetPosition(0); },
             [&] { player.Pause(); }, [&] { player.CurrentFrame(); }}) {
        EXPECT_THROW(command(), Exception);
    }
    EXPECT_EQ(player.Error(), FramePlayer::NotOpenError);
    // Opening a missing file throws and changes the error to FileError.
    player.FileName = m_dir.filePath("none.avi");
    EXPECT_THROW(player.Open(), Exception);
    EXPECT_EQ(player.Error(), FramePlayer::FileError);
    EXPECT_EQ(player.ErrorMessage(), "A disk error occurred while opening the file.");
    EXPECT_FALSE(player.IsOpen());
}

} // namespace
