// The "debug" switch: the image played is also written to "sample.wav" beside the
// program, and sox, an independent reader, takes it for what it should be.
#include "GeneratorFixture.h"

#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>

namespace
{

// Returns both streams joined, so the caller need not know which one a tool answers on. The
// EXPECTs let the helper return whatever it has even when the tool fails.
QString runTool(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // soxi answers on standard output, sox's "stat" on standard error.
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

// Finds the first "name:" followed by a number; escaping keeps the name's spaces and letters
// literal. With no match, the failed EXPECT reports the whole text and the result is 0.
double statValue(const QString &stat, const QString &name)
{
    const QRegularExpression line(QRegularExpression::escape(name) + QStringLiteral(":\\s+(-?[0-9.]+)"));
    const QRegularExpressionMatch match = line.match(stat);
    EXPECT_TRUE(match.hasMatch()) << stat.toStdString();
    return match.captured(1).toDouble();
}

} // namespace

TEST_F(GeneratorTest, DebugSwitchWritesTheImageForSox)
{
    const QString sample = beside(QStringLiteral("sample.wav"));
    window().bbPlay->click();
    window().bbStop->click();
    // Play and stop without the switch leave no sample file.
    EXPECT_FALSE(QFile::exists(sample)); // only with the switch

    // The switch is given in mixed case and is still recognised.
    SetCommandLine({QStringLiteral("/DeBuG")});
    window().trAmpL->setValue(60); // A = RoundInt(0.6 * 32767) = 19660
    window().trFreqL->setValue(1000);
    window().bbPlay->click();
    ASSERT_TRUE(QFile::exists(sample));
    // 1000 Hz gives a one-second cycle, so the file holds 44100 stereo 16-bit frames at 44100 Hz.
    EXPECT_EQ(runTool(QStringLiteral("soxi"), {QStringLiteral("-c"), sample}).trimmed(), QStringLiteral("2"));
    EXPECT_EQ(runTool(QStringLiteral("soxi"), {QStringLiteral("-r"), sample}).trimmed(),
              QStringLiteral("44100"));
    EXPECT_EQ(runTool(QStringLiteral("soxi"), {QStringLiteral("-b"), sample}).trimmed(),
              QStringLiteral("16"));
    EXPECT_EQ(runTool(QStringLiteral("soxi"), {QStringLiteral("-s"), sample}).trimmed(),
              QStringLiteral("44100"));

    // remix 2 keeps only the right channel, which carries nothing.
    const QString right =
        runTool(QStringLiteral("sox"), {sample, QStringLiteral("-n"), QStringLiteral("remix"),
                                        QStringLiteral("2"), QStringLiteral("stat")});
    EXPECT_EQ(statValue(right, QStringLiteral("Maximum amplitude")), 0.0);
    EXPECT_EQ(statValue(right, QStringLiteral("Minimum amplitude")), 0.0);
    const QString left =
        runTool(QStringLiteral("sox"), {sample, QStringLiteral("-n"), QStringLiteral("remix"),
                                        QStringLiteral("1"), QStringLiteral("stat")});
    // sox stat scales 16-bit samples by 32768, so the peak 19660 appears as 19660/32768.
    EXPECT_NEAR(statValue(left, QStringLiteral("Maximum amplitude")), 19660.0 / 32768, 1e-5);
    EXPECT_NEAR(statValue(left, QStringLiteral("Minimum amplitude")), -19660.0 / 32768, 1e-5);

    // A restart writes the new image over the old one.
    window().cbWaveFormL->setCurrentIndex(2); // silence
    // Changing the waveform while playing restarts the sound and rewrites sample.wav, so the left
    // channel now peaks at 0.
    const QString silent =
        runTool(QStringLiteral("sox"), {sample, QStringLiteral("-n"), QStringLiteral("remix"),
                                        QStringLiteral("1"), QStringLiteral("stat")});
    EXPECT_EQ(statValue(silent, QStringLiteral("Maximum amplitude")), 0.0);
}
