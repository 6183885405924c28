/*
 * Tests the emulator's pseudo-terminal front end and its command-line program from the host's
 * side. Each test opens the reported /dev/pts path in raw mode, writes requests through the file
 * descriptor and compares the replies byte for byte with padded answers. ReadFor bounds every read
 * by a deadline, so a silent emulator fails the comparison instead of hanging the test. The checks
 * cover reopening after the host closes the terminal, dropping stream data still queued when a
 * stop arrives, and the program's help text and exit codes.
 */
#include "emulator/PtyEmulator.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace
{

// Reads exactly `count` bytes or until the deadline passes.
QByteArray ReadFor(int fd, int count, int timeoutMs)
{
    QByteArray data;
    // The deadline is fixed once, so the whole call takes at most timeoutMs however many polls and
    // partial reads happen.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (data.size() < count) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        if (left <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        // A poll that times out or is interrupted goes back to the top, where the remaining time
        // is worked out again; once it reaches zero the loop ends with whatever bytes were
        // gathered.
        if (poll(&p, 1, int(left)) <= 0)
            continue;
        char buffer[512];
        // Asks only for the bytes still wanted, so later bytes stay in the terminal for the next
        // read; for example, with count 39 and 30 bytes already read it asks for min(512, 9) = 9.
        const ssize_t n = read(fd, buffer, std::min<size_t>(sizeof buffer, size_t(count - data.size())));
        // A read of 0 or -1 adds nothing, and the loop keeps trying until the count or the
        // deadline is reached.
        if (n > 0)
            data.append(buffer, int(n));
    }
    return data;
}

int OpenRaw(const QString &path)
{
    // O_NOCTTY stops the test process from taking the pseudo-terminal as its controlling terminal.
    const int fd = open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (fd >= 0) {
        termios mode{};
        tcgetattr(fd, &mode);
        // Raw mode turns off echo and line translation, so NUL and 0xFF bytes pass through in both
        // directions unchanged.
        cfmakeraw(&mode);
        tcsetattr(fd, TCSANOW, &mode);
    }
    return fd;
}

} // namespace

TEST(PtyEmulator, ServesTheEngineOnThePseudoTerminal)
{
    emu::PtyEmulator pty;
    QString error;
    ASSERT_TRUE(pty.Start(&error)) << error.toStdString();
    ASSERT_TRUE(pty.Path().startsWith("/dev/pts/"));

    // Two opens in a row: the terminal stays usable after the host closes it.
    for (int round = 0; round < 2; ++round) {
        const int fd = OpenRaw(pty.Path());
        ASSERT_GE(fd, 0);
        // Five bytes sends "INFO" together with its terminating NUL, which is what completes the
        // request in the engine.
        ASSERT_EQ(write(fd, "INFO", 5), 5);
        // Pad39 yields the 39-byte reply, so reading exactly 39 bytes takes the whole answer and
        // nothing after it.
        EXPECT_EQ(ReadFor(fd, 39, 2000), emu::SensorEmulator::Pad39("EMUHUB,1.0,01.01.2024,4,00000001,0"));
        close(fd);
    }
    // A count of two shows that both opens reached the same engine.
    EXPECT_EQ(pty.Engine().RequestCount("INFO"), 2);
    const QString path = pty.Path();
    pty.Stop();
    EXPECT_FALSE(pty.IsRunning());
    // O_NONBLOCK keeps this open from waiting; after Stop the path must no longer open, so a
    // negative descriptor is expected.
    EXPECT_LT(open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK), 0);
}

// A hub told to stop sends nothing more of its stream, however much the host had left
// unread: after the host empties its input, the next reply is the first thing it reads.
TEST(PtyEmulator, AStopDropsTheStreamTheHostHasNotTakenYet)
{
    emu::PtyEmulator pty;
    QString error;
    ASSERT_TRUE(pty.Start(&error)) << error.toStdString();
    const int fd = OpenRaw(pty.Path());
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "START 1\r\n", 9), 9);
    // Receiving the first 39 bytes of the stream confirms that streaming has started before the
    // host stops reading.
    ASSERT_EQ(ReadFor(fd, 39, 2000).size(), 39);
    // The host reads nothing while the stream fills the terminal and the link's own queue.
    const auto unread = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    // Waits up to 300 ms, or until 4000 frames have been produced, without reading, so a backlog
    // builds in the terminal and in the link.
    while (std::chrono::steady_clock::now() < unread && pty.Engine().FramesStreamed() < 4000)
        usleep(10000);
    // The single 0xFF byte is the stop request; it gets no reply of its own.
    ASSERT_EQ(write(fd, "\xff", 1), 1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polls every millisecond for up to five seconds until the engine has counted the stop.
    while (pty.Engine().StopCount() == 0 && std::chrono::steady_clock::now() < deadline)
        usleep(1000);
    ASSERT_EQ(pty.Engine().StopCount(), 1);
    // Discards what already sits in the terminal's input; any stream data the link still held
    // would arrive after this, and the next check would then see it.
    tcflush(fd, TCIFLUSH);
    ASSERT_EQ(write(fd, "INFO", 5), 5);
    // The first 39 bytes read must be the INFO answer and not leftover frames.
    EXPECT_EQ(ReadFor(fd, 39, 2000), emu::SensorEmulator::Pad39("EMUHUB,1.0,01.01.2024,4,00000001,0"));
    close(fd);
}

TEST(PtyEmulator, CommandLineProgramPrintsItsPathAndHelp)
{
    // VELTRIN_BIN_DIR is a compile-time definition giving the build's output directory.
    const QString program = QStringLiteral(VELTRIN_BIN_DIR "/sensor-emulator");
    QProcess help;
    help.start(program, {"--help"});
    ASSERT_TRUE(help.waitForFinished(5000));
    EXPECT_EQ(help.exitCode(), 0);
    const QString helpText = QString::fromLocal8Bit(help.readAllStandardOutput());
    // Each option name must appear somewhere in the help output; a missing one is reported by
    // name.
    for (const char *option : {"--form", "--info", "--ports", "--connect", "--fault", "SerialPorts"})
        EXPECT_TRUE(helpText.contains(option)) << option;

    QProcess bad;
    bad.start(program, {"--form", "sideways"});
    ASSERT_TRUE(bad.waitForFinished(5000));
    // An unknown value for --form must end the program with exit code 2.
    EXPECT_EQ(bad.exitCode(), 2);

    QProcess run;
    run.start(program, {"--form", "older", "--info", "S007,1,2,1,00000077,38400"});
    // The first line the running program prints is the pseudo-terminal path that the host should
    // open.
    ASSERT_TRUE(run.waitForReadyRead(5000));
    const QString path = QString::fromLocal8Bit(run.readLine()).trimmed();
    const int fd = OpenRaw(path);
    ASSERT_GE(fd, 0) << path.toStdString();
    // "I" with its NUL is the older form's info request, two bytes long.
    ASSERT_EQ(write(fd, "I", 2), 2);
    // The older form answers with a status byte of 0 followed by the 39-byte padded info text, 40
    // bytes in all.
    EXPECT_EQ(ReadFor(fd, 40, 2000),
              QByteArray(1, '\0') + emu::SensorEmulator::Pad39("S007,1,2,1,00000077,38400"));
    close(fd);
    // terminate sends SIGTERM; a normal exit with code 0 is expected afterwards.
    run.terminate();
    ASSERT_TRUE(run.waitForFinished(5000));
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0);
}
