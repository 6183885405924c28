// The decimal-stream and two-state stream window bases: what ParseData hands on, the big
// readout, the settings and scenario keys, and the averaging count checked at the start.
#include "MeasureWindowFixture.h"
#include "measure/BinMeasureMDIFM.h"
#include "measure/DatMeasureMDIFM.h"
#include "measure/DataFM.h"
#include "platform/IniFile.h"

#include "platform/NumberFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

namespace
{

// Defaulted equality lets EXPECT_EQ compare whole vectors of recorded calls, channel and values
// together.
struct Call {
    int channel;
    std::vector<double> values;
    bool operator==(const Call &) const = default;
};

// Records what the base hands on; the status text lists the last value of each channel.
class RecordingDatWindow : public TfmDatMeasureMDI
{
public:
    // Records each hand-on, then appends the last value and a tab to the status text; the readout
    // test depends on this, since "1\t2\t" becomes its two lines.
    void AddData(const std::vector<double> &values, quint8 channel) override
    {
        calls.push_back({channel, values});
        SetStatusText(StatusText() + QString::number(values.back()) + QLatin1Char('\t'));
    }
    std::vector<Call> calls;
};

class RecordingBinWindow : public TfmBinMeasureMDI
{
public:
    void AddData(const std::vector<double> &values, quint8 channel) override
    {
        calls.push_back({channel, values});
    }
    std::vector<Call> calls;
};

class DatMeasureTest : public MeasureWindowTest
{
protected:
    // The model is stored under host index 3 to match the Tag set below; model and serial together
    // name the settings section, as in "D377_1234".
    std::unique_ptr<RecordingDatWindow> MakeDatWindow(const QString &model = QStringLiteral("D377"))
    {
        // Index 3 is the same value as Tag, so the host reports this model for this window.
        host.models[3] = model;
        auto window = std::make_unique<RecordingDatWindow>();
        window->setWindowTitle(QStringLiteral("3 : ") + model);
        window->SetSerial(QStringLiteral("1234"));
        window->Tag = 3;
        return window;
    }
    // Replaces the whole settings file; the section header comes with the text.
    void WriteIni(const QByteArray &text)
    {
        QFile file(IniPath());
        // ASSERT_TRUE inside a void helper only leaves the helper, so a failed open still lets the
        // test go on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
};

TEST_F(DatMeasureTest, ParseDataHandsOnChannelsInOrderAndKeepsTheChannelUntilStart)
{
    auto window = MakeDatWindow();
    // A count of 1 passes the check StartMeasure makes; without it the start would be refused.
    window->edAVG->setText(QStringLiteral("1"));
    window->StartMeasure();
    // Channel 5 first in the stream, then channel 2; then 0xF6 (unplugged) and filler.
    window->ParseData(QByteArray::fromHex("D512B5C0D2A3C0F6F4"));
    // Channel 2 is handed on before channel 5, though 5 came first in the stream; each call
    // carries one value.
    EXPECT_EQ(window->calls, (std::vector<Call>{{2, {-3}}, {5, {12.5}}}));
    const std::vector<PostedNotice> unplugged = notices.Of(AppMsg::SensorUnplugged);
    // A single notice, carrying the window's Tag 3 as its parameter.
    EXPECT_EQ(unplugged, (std::vector<PostedNotice>{{AppMsg::SensorUnplugged, 3, 0}}));

    // The next block has no channel byte: still channel 2. A number cut between blocks
    // is completed in the next one.
    window->calls.clear();
    window->ParseData(QByteArray::fromHex("4C17"));
    window->ParseData(QByteArray::fromHex("7C"));
    // Three blocks give two calls: the first block finishes one number and starts another, which
    // the second block completes.
    EXPECT_EQ(window->calls, (std::vector<Call>{{2, {4}}, {2, {177}}}));
    EXPECT_EQ(window->CurrentChannel(), 2);

    window->StopMeasure();
    // Restarting resets the remembered channel, so the next number goes to channel 0.
    window->StartMeasure();
    window->calls.clear();
    window->ParseData(QByteArray::fromHex("9CF71C"));
    EXPECT_EQ(window->calls, (std::vector<Call>{{0, {9}}})); // bytes after 0xF7 unread
}

TEST_F(DatMeasureTest, BigReadoutShowsTheStatusTextLineByLine)
{
    auto window = MakeDatWindow();
    window->StartMeasure();
    // The readout is made only on the first click of sbShow, not at start.
    EXPECT_EQ(window->ReadoutWindow, nullptr);
    window->sbShow->click();
    ASSERT_NE(window->ReadoutWindow, nullptr);
    QPointer<TfmData> readout = window->ReadoutWindow;
    EXPECT_TRUE(readout->isVisible());
    EXPECT_EQ(readout->windowTitle(), "3 : D377");
    // The readout uses a bold font 32 pixels high.
    EXPECT_EQ(readout->lbData->font().pixelSize(), 32);
    EXPECT_TRUE(readout->lbData->font().bold());

    // The caption is copied when the readout is made and does not follow later renames.
    window->setWindowTitle(QStringLiteral("renamed"));  // the readout keeps its caption
    window->ParseData(QByteArray::fromHex("D01CD22C")); // "1\t2\t": two lines and an empty one
    // Each tab in the status text becomes a CRLF, so the trailing tab leaves an empty last line.
    EXPECT_EQ(readout->lbData->text(), "1\r\n2\r\n");
    EXPECT_EQ(readout->windowTitle(), "3 : D377");

    // Hidden, it is not updated; shown again it keeps its last text until the next block.
    window->sbShow->click();
    EXPECT_FALSE(readout->isVisible());
    window->SetStatusText(QString());
    window->ParseData(QByteArray::fromHex("D07C"));
    window->sbShow->click();
    // While hidden, the readout's label is not refreshed by the block parsed in the meantime.
    EXPECT_EQ(readout->lbData->text(), "1\r\n2\r\n");
    window->ParseData(QByteArray::fromHex("D08C"));
    EXPECT_EQ(readout->lbData->text(), "7\r\n8\r\n");

    // Destroying the window destroys the readout too; the QPointer then reads null.
    window.reset(); // freed with its window
    EXPECT_TRUE(readout.isNull());
}

TEST_F(DatMeasureTest, InitReadsTheRangeAndAveragingWithFallbacks)
{
    struct Case {
        QByteArray section;
        double minY, maxY;
        bool average;
        QString count;
    };
    // MaxY is MinY plus DeltaY: -10 + 50 gives 40. An unreadable MinY or a non-integer DeltaY
    // falls back to 0 and a width of 100. A missing or bad Average gives "1" over the "5" typed,
    // while a missing or empty IsAverage leaves the box checked.
    const Case cases[] = {
        {"MinY=-10\r\nDeltaY=50\r\nIsAverage=0\r\nAverage=8\r\n", -10, 40, false, "8"},
        {"MinY=x\r\nDeltaY=1.5\r\nIsAverage=\r\nAverage=abc\r\n", 0, 100, true, "1"},
        {"MinY=20\r\n", 20, 120, true, "1"}, // width taken before MinY changed
        {"", 0, 100, true, "1"},
    };
    for (const Case &c : cases) {
        WriteIni("[D377_1234]\r\n" + c.section);
        auto window = MakeDatWindow();
        window->edAVG->setText(QStringLiteral("5"));
        window->chAVG->setChecked(true);
        window->Init();
        EXPECT_EQ(window->MinY, c.minY) << c.section.constData();
        EXPECT_EQ(window->MaxY, c.maxY) << c.section.constData();
        EXPECT_EQ(window->chAVG->isChecked(), c.average) << c.section.constData();
        EXPECT_EQ(window->edAVG->text(), c.count) << c.section.constData();
    }
    // Without a settings file everything stays as constructed.
    QFile::remove(IniPath());
    auto window = MakeDatWindow();
    window->edAVG->setText(QStringLiteral("5"));
    window->Init();
    EXPECT_EQ(window->edAVG->text(), "5");
    // Without a file, the constructed upper limit of 100 is kept.
    EXPECT_EQ(window->MaxY, 100);
}

TEST_F(DatMeasureTest, SaveSettingsWritesIntegerKeysOnlyWithTheSwitch)
{
    WriteIni("[D377_1234]\r\nOther=1\r\n");
    auto window = MakeDatWindow();
    // A span of 1.5 is used to show that DeltaY is written as an integer.
    window->SetYRange(0, 1.5);
    window->edAVG->setText(QStringLiteral("4"));
    window->chAVG->setChecked(false);
    window->SaveSettings();
    // Without the command-line switch, SaveSettings writes nothing at all.
    EXPECT_EQ(IniFile(IniPath()).readString("D377_1234", "MinY"), "");

    SetCommandLine({"-SAVE_SENSOR_SETTINGS"});
    window->SaveSettings();
    IniFile ini(IniPath());
    EXPECT_EQ(ini.readString("D377_1234", "MinY"), "0");
    // The span 1.5 is stored as "1".
    EXPECT_EQ(ini.readString("D377_1234", "DeltaY"), "1");
    EXPECT_EQ(ini.readString("D377_1234", "IsAverage"), "0");
    EXPECT_EQ(ini.readString("D377_1234", "Average"), "4");
    // Keys the window does not own are left in the section.
    EXPECT_EQ(ini.readString("D377_1234", "Other"), "1");
}

TEST_F(DatMeasureTest, StartRefusesAnAveragingCountBelowOneOrNotANumber)
{
    // Zero, negative, non-numeric, empty and fractional counts are each refused.
    for (const char *text : {"0", "-3", "abc", "", "2.5"}) {
        auto window = MakeDatWindow();
        window->edAVG->setText(QString::fromLatin1(text));
        window->Guarded([&] { window->StartMeasure(); });
        ASSERT_FALSE(RecordedBoxes().empty()) << text;
        EXPECT_FALSE(RecordedBoxes().back().text.isEmpty());
        // Both controls stay enabled, which shows the measurement never started.
        EXPECT_TRUE(window->edAVG->isEnabled()) << text; // not started
        EXPECT_TRUE(window->cbChoose->isEnabled()) << text;
        RecordedBoxes().clear();
    }
    auto window = MakeDatWindow();
    // Spaces around the number are accepted.
    window->edAVG->setText(QStringLiteral(" 10 "));
    window->StartMeasure();
    // The countdown starts at the count, and the sum starts at zero.
    EXPECT_EQ(window->AverageCountdown, 10);
    EXPECT_EQ(window->AverageSum, 0);
    EXPECT_FALSE(window->edAVG->isEnabled());
    // Both averaging controls are locked while measuring and unlocked again by StopMeasure.
    EXPECT_FALSE(window->chAVG->isEnabled());
    window->StopMeasure();
    EXPECT_TRUE(window->edAVG->isEnabled());
    EXPECT_TRUE(window->chAVG->isEnabled());
}

TEST_F(DatMeasureTest, ScenarioKeys)
{
    auto window = MakeDatWindow();
    tMySensor sensor;
    sensor.Min = -5;
    sensor.Max = 45.5;
    sensor.FormatY = QStringLiteral("0.0");
    sensor.Params.Add(QStringLiteral("Average"), QStringLiteral("6"));
    // The scenario's Min and Max become the value range, and its "Average" parameter fills the
    // count edit.
    window->InitExperiment(sensor);
    EXPECT_EQ(window->MinY, -5);
    EXPECT_EQ(window->MaxY, 45.5);
    EXPECT_EQ(window->edAVG->text(), "6");

    const QString path = m_dir.filePath(QStringLiteral("work.ini"));
    {
        IniFile ini(path);
        window->SaveExperiment(ini, QStringLiteral("Sensor1"));
    }
    IniFile ini(path);
    EXPECT_EQ(ini.readString("Sensor1", "FormatY"), "0.0");
    // Max is formatted with the sensor's FormatY and the current decimal separator.
    EXPECT_EQ(ini.readString("Sensor1", "Max"), FormatFloat("0.0", 45.5, DecimalSeparator()));
    // Parameters go to a separate section named after the given one plus "_Params".
    EXPECT_EQ(ini.readString("Sensor1_Params", "Average"), "6");
}

TEST_F(DatMeasureTest, TwoStateBlocksGoToAllFourChannelsFromThreeDown)
{
    RecordingBinWindow window;
    window.Tag = 2;
    // The two-state window shows values with no decimals.
    EXPECT_EQ(window.FormatY, "0");
    window.ParseData(QByteArray::fromHex("1C6CF63C05F71C"));
    // Calls go to channels 3, 2, 1, 0 in that order, and a channel may receive several values at
    // once.
    EXPECT_EQ(window.calls, (std::vector<Call>{{3, {1}}, {2, {0}}, {1, {0, 1}}, {0, {1, 1}}}));
    // The unplugged marker in the block yields exactly one notice.
    EXPECT_EQ(notices.Of(AppMsg::SensorUnplugged).size(), 1u);
    window.calls.clear();
    window.ParseData(QByteArray::fromHex("F4F4"));
    // A block with no values still produces one empty call per channel.
    EXPECT_EQ(window.calls, (std::vector<Call>{{3, {}}, {2, {}}, {1, {}}, {0, {}}}));
}

} // namespace
