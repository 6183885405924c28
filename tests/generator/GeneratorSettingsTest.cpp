// Signal files and the start-up file: what is written, what is read back (by another
// parser too), and the file dialogs.
#include "GeneratorFixture.h"

#include "generator/WaveImage.h"
#include "platform/widgets/RollOut.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSlider>

namespace
{

// The section "Signal" as Python's configparser reads it, one "key=value" line each.
QStringList readByConfigParser(const QString &fileName)
{
    // Runs python3 with an inline script that reads the file as cp1251, so Cyrillic values such as
    // "шаг" come back intact. configparser turns option names to lower case, which is why the
    // expected keys are lower case. It keeps the order of the section, so comparing whole lists
    // also checks the key order.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import configparser,sys\n"
                                 "c=configparser.ConfigParser()\n"
                                 "c.read(sys.argv[1],encoding='cp1251')\n"
                                 "for k,v in c['Signal'].items(): print(k+'='+v)\n"),
                  fileName});
    EXPECT_TRUE(python.waitForFinished(30000));
    // EXPECT rather than ASSERT lets the helper still return its output. A nonzero exit, as when
    // the file has no section "Signal", prints Python's error text.
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // print ends each pair with a newline, so SkipEmptyParts drops the empty piece after the last
    // one.
    return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// Every value differs from the window's start state (waveform 0, amplitude 25, frequency 1000,
// step "1", continuous on, offset "0", signal "10", timeout "1000"), so a round trip cannot pass
// by reading defaults back.
void setSignal(TfmGenerator &w)
{
    w.cbWaveFormL->setCurrentIndex(4);
    w.trAmpL->setValue(77);
    w.trFreqL->setValue(440);
    w.lbeLStep->setText(QStringLiteral("25"));
    w.chContinuesL->setChecked(false);
    w.lbeOffsetL->setText(QStringLiteral("45"));
    w.lbeSignalL->setText(QStringLiteral("250"));
    w.lbeTimeoutL->setText(QStringLiteral("750"));
}

} // namespace

TEST_F(GeneratorTest, SignalFileRoundTripAndAnotherParserReadsIt)
{
    const QString file = beside(QStringLiteral("signal.mgn"));
    setSignal(window());
    window().SaveSettings(file);
    EXPECT_EQ(readByConfigParser(file),
              (QStringList{"signaltype=4", "amp=77", "freq=440", "step=25", "continuous=0", "offset=45",
                           "signaltime=250", "timeout=750"}));

    // A second window with its own fake output and mixer loads the file, so its values can only
    // come from the file and not from the window that saved it.
    FakeSoundOutput otherOutput;
    FakeMixer otherMixer;
    TfmGenerator other(&otherOutput, &otherMixer);
    other.LoadSettings(file);
    // Offset, signal time and timeout are compared with the saving window's settings rather than
    // with fixed values.
    const tWaveSettings a = window().Settings(), b = other.Settings();
    EXPECT_EQ(b.Waveform, 4);
    EXPECT_EQ(b.Amplitude, 77);
    EXPECT_EQ(b.Frequency, 440);
    EXPECT_EQ(other.lbeLStep->text(), QStringLiteral("25"));
    EXPECT_FALSE(b.Continuous);
    // Continuous=0 in the file unfolds the intervals panel on load.
    EXPECT_FALSE(other.jvroTimeoutsL->IsCollapsed());
    EXPECT_EQ(b.Offset, a.Offset);
    EXPECT_EQ(b.SignalTime, a.SignalTime);
    EXPECT_EQ(b.Timeout, a.Timeout);
    // The waveform picture follows the loaded index 4, not only the combo box.
    EXPECT_EQ(other.imWaveFormL->pixmap().toImage(), other.ilWaveFormL[4].toImage());
}

TEST_F(GeneratorTest, TextsThatAreNoNumbersAreWrittenAsTheirDefaults)
{
    const QString file = beside(QStringLiteral("signal.mgn"));
    TfmGenerator &w = window();
    w.lbeSignalL->setText(QStringLiteral("долго"));
    w.lbeTimeoutL->setText(QStringLiteral("1.5"));
    w.lbeLStep->setText(QStringLiteral("шаг"));
    w.lbeOffsetL->setText(QStringLiteral("x"));
    w.SaveSettings(file);
    const QStringList lines = readByConfigParser(file);
    // Non-numeric signal time and timeout are written as 100 and 900, not as the window's start
    // texts "10" and "1000".
    EXPECT_TRUE(lines.contains(QStringLiteral("signaltime=100"))) << lines.join(' ').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("timeout=900")));
    EXPECT_TRUE(lines.contains(QStringLiteral("continuous=1")));
    // The step and the offset keep their texts; read back, they fall to their defaults.
    EXPECT_TRUE(lines.contains(QStringLiteral("step=шаг")));
    EXPECT_TRUE(lines.contains(QStringLiteral("offset=x")));
    // After loading the file back, the step edit shows "1" while the offset edit shows "x" as
    // written.
    w.LoadSettings(file);
    EXPECT_EQ(w.lbeLStep->text(), QStringLiteral("1"));
    EXPECT_EQ(w.lbeOffsetL->text(), QStringLiteral("x"));
}

// The start-up file must exist before window() first builds the window, as it is read then. Its
// text mixes a lower-case section, an upper-case key, spaces around "=", a quoted value and CRLF
// line ends, and the checks below show each is understood. The keys it lacks, amplitude and
// timeout, keep their defaults 25 and 1000.
TEST_F(GeneratorTest, StartUpFileIsReadAndNeverWritten)
{
    const QString startUp = beside(QStringLiteral("Generator.ini"));
    const QByteArray content =
        "[signal]\r\nSIGNALTYPE=5\r\nFreq = 250\r\nContinuous=0\r\nSignalTime=\"40\"\r\n";
    QFile file(startUp);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    TfmGenerator &w = window();
    EXPECT_EQ(w.cbWaveFormL->currentIndex(), 5);
    EXPECT_EQ(w.trFreqL->value(), 250);
    EXPECT_EQ(w.trAmpL->value(), 25);
    EXPECT_FALSE(w.chContinuesL->isChecked());
    // Continuous=0 unfolds the panel, so the height is 209 plus the panel's delta.
    EXPECT_EQ(w.height(), 209 + w.RollOutDelta());
    EXPECT_EQ(w.lbeSignalL->text(), QStringLiteral("40"));
    EXPECT_EQ(w.lbeTimeoutL->text(), QStringLiteral("1000"));
    // A changed amplitude, a save to another file and destroying the window must all leave the
    // start-up file byte for byte as it was.
    w.trAmpL->setValue(90);
    w.SaveSettings(beside(QStringLiteral("other.mgn")));
    m_window.reset();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), content);
}

// A waveform number the list does not have plays the first waveform, not silence.
TEST_F(GeneratorTest, WaveformOutsideTheListFallsBackToTheFirst)
{
    for (const char *type : {"99", "-1"}) {
        // Both passes share one file name; Truncate makes each write replace what the last pass
        // left.
        const QString file = beside(QStringLiteral("odd.mgn"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(QByteArray("[Signal]\r\nSignalType=") + type + "\r\nFreq=300\r\n");
        out.close();
        // Setting index 2 beforehand shows that index 0 comes from the fallback, not from a
        // control left untouched.
        window().cbWaveFormL->setCurrentIndex(2);
        window().LoadSettings(file);
        EXPECT_EQ(window().cbWaveFormL->currentIndex(), 0) << type;
        // The bad waveform does not stop the rest of the file from loading.
        EXPECT_EQ(window().trFreqL->value(), 300);
    }
}

TEST_F(GeneratorTest, LoadingWhilePlayingRestartsOnceWithTheLoadedSignal)
{
    const QString file = beside(QStringLiteral("signal.mgn"));
    setSignal(window());
    window().SaveSettings(file);
    // With the defaults playing, loading the saved file changes many controls, and each of them
    // alone restarts the sound. The image count going from 1 to exactly 2 shows one restart for
    // the whole load.
    window().LoadSettings(beside(QStringLiteral("missing.mgn"))); // the defaults
    window().bbPlay->click();
    ASSERT_EQ(output.images.size(), 1);
    window().LoadSettings(file);
    ASSERT_EQ(output.images.size(), 2);
    EXPECT_EQ(output.images[1], BuildWave(window().Settings()));
    EXPECT_EQ(window().Settings().Frequency, 440);
    EXPECT_TRUE(window().IsPlaying());
}

TEST_F(GeneratorTest, FileThatCannotBeWrittenIsReported)
{
    TfmGenerator &w = window();
    const QString folder = beside(QStringLiteral("folder.mgn"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // folder.mgn is a directory, so a file under its missing subfolders cannot be created. The
    // handler answers the save dialog that bbSave opens.
    OnNextModal([folder](QWidget *modal) {
        TypeAndAccept(qobject_cast<QFileDialog *>(modal), folder + QStringLiteral("/no/such/place.mgn"));
    });
    w.bbSave->click();
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_EQ(boxes()[0].icon, QMessageBox::Critical);
    EXPECT_FALSE(boxes()[0].text.isEmpty());
}

TEST_F(GeneratorTest, SaveDialogAddsTheExtensionAndAsksBeforeReplacing)
{
    TfmGenerator &w = window();
    // The save dialog appends "mgn" to names typed without it, and the open dialog takes only
    // existing files.
    EXPECT_EQ(w.sdFile->defaultSuffix(), QStringLiteral("mgn"));
    EXPECT_EQ(w.sdFile->nameFilters().first(), QStringLiteral("Конфигурации геренатора (*.mgn)"));
    EXPECT_EQ(w.odFile->fileMode(), QFileDialog::ExistingFile);

    // A name typed without an extension gets "mgn".
    w.sdFile->setDirectory(m_dir.path());
    // The save dialog's directory is the test folder, so the bare name "first" becomes first.mgn
    // there.
    OnNextModal(
        [](QWidget *modal) { TypeAndAccept(qobject_cast<QFileDialog *>(modal), QStringLiteral("first")); });
    w.trAmpL->setValue(60);
    w.bbSave->click();
    const QString saved = beside(QStringLiteral("first.mgn"));
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_TRUE(readByConfigParser(saved).contains(QStringLiteral("amp=60")));

    // Saving over it asks first; "No" keeps the file as it was.
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        // The outer handler answers the save dialog. Before accepting, it registers the inner
        // handler, which answers the replace question the dialog raises. On "No" the inner handler
        // also rejects the dialog, so nothing is saved: amplitude 70 never reaches the file, which
        // keeps 60. On "Yes", 80 is written.
        bool asked = false;
        OnNextModal([&asked, answer, saved](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            ASSERT_NE(dialog, nullptr);
            OnNextModal([&asked, answer, dialog](QWidget *question) {
                auto *box = qobject_cast<QMessageBox *>(question);
                ASSERT_NE(box, nullptr);
                asked = true;
                box->button(answer)->click();
                if (answer == QMessageBox::No)
                    dialog->reject();
            });
            TypeAndAccept(dialog, saved);
        });
        w.trAmpL->setValue(answer == QMessageBox::No ? 70 : 80);
        w.bbSave->click();
        EXPECT_TRUE(asked);
        EXPECT_TRUE(readByConfigParser(saved).contains(answer == QMessageBox::No ? QStringLiteral("amp=60")
                                                                                 : QStringLiteral("amp=80")));
    }

    // The open dialog loads the chosen file.
    OnNextModal([saved](QWidget *modal) { TypeAndAccept(qobject_cast<QFileDialog *>(modal), saved); });
    // Amplitude 5 before loading shows that the 80 read back comes from the file.
    w.trAmpL->setValue(5);
    w.bbLoad->click();
    EXPECT_EQ(w.trAmpL->value(), 80);
}
