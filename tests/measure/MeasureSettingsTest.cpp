// The per-sensor settings section: what Init takes from it, what SaveSettings writes, and
// the defaults that replace values the sensor could not use.
#include "MeasureWindowFixture.h"
#include "platform/IniFile.h"

#include <QFile>

namespace
{

class MeasureSettingsTest : public MeasureWindowTest
{
protected:
    void WriteIni(const QByteArray &text)
    {
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QByteArray ReadIni()
    {
        QFile file(IniPath());
        // A missing or unreadable file reads as an empty array.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A sensor that reports limits 100..100000 and the period 1000.
    void ScriptSensor()
    {
        host.replies = {{"MIN_FREQ=?", "100"}, {"MAX_FREQ=?", "100000"}, {"FREQ=?", "1000"}};
    }
};

TEST_F(MeasureSettingsTest, InitTakesTheSectionAndTheNextSaveWritesItBack)
{
    // The switch enables writing back. Section D377_1234 is the one this window reads, and D377_99
    // belongs to another serial number.
    SetCommandLine({"-SAVE_SENSOR_SETTINGS"});
    WriteIni("[D377_1234]\r\nFreq=2000\r\nMinX=5\r\nDeltaX=30\r\nMinY=-3\r\n\r\n[D377_99]\r\nFreq=500\r\n");
    ScriptSensor();
    auto window = MakeWindow("D377");
    window->Init();
    EXPECT_EQ(host.sent.back(), (SentCommand{"FREQ=2000", 0}));
    EXPECT_EQ(window->Period, 2000);
    EXPECT_EQ(window->MinX, 5);
    // The saved 2000 replaces the sensor's 1000 and is sent last. MaxX is MinX plus DeltaX: 5 + 30
    // = 35.
    EXPECT_EQ(window->MaxX, 35);

    window->SetXRange(0, 12.7);
    window->SaveSettings();
    IniFile ini(IniPath());
    EXPECT_EQ(ini.readString("D377_1234", "Freq"), "2000");
    EXPECT_EQ(ini.readString("D377_1234", "MinX"), "0");
    // DeltaX is written as a whole number, dropping the fraction: the width 12.7 is saved as "12",
    // not rounded to 13.
    EXPECT_EQ(ini.readString("D377_1234", "DeltaX"), "12");
    // Other keys and the section of the other serial number stay.
    EXPECT_EQ(ini.readString("D377_1234", "MinY"), "-3");
    EXPECT_EQ(ini.readString("D377_99", "Freq"), "500");
}

TEST_F(MeasureSettingsTest, WithoutTheSwitchTheFileIsLeftAlone)
{
    const QByteArray before = "[D377_1234]\r\nFreq=2000\r\nMinX=5\r\nDeltaX=30\r\n";
    WriteIni(before);
    ScriptSensor();
    auto window = MakeWindow("D377");
    window->Init();
    window->SetXRange(0, 50);
    window->SaveSettings();
    // Without the switch the file keeps its exact bytes, and a missing file is not created.
    EXPECT_EQ(ReadIni(), before);

    QFile::remove(IniPath());
    window->SaveSettings();
    EXPECT_FALSE(QFile::exists(IniPath()));
}

TEST_F(MeasureSettingsTest, WithoutAFileTheSensorsValuesStay)
{
    ScriptSensor();
    auto window = MakeWindow("D377");
    window->SetXRange(2.5, 7);
    window->Init();
    // With no file, the sensor's own period 1000 is sent and the range set before Init stays
    // 2.5..7.
    EXPECT_EQ(host.sent.back(), (SentCommand{"FREQ=1000", 0}));
    EXPECT_EQ(window->MinX, 2.5);
    EXPECT_EQ(window->MaxX, 7);
}

TEST_F(MeasureSettingsTest, UnusableValuesFallBackToTheDefaults)
{
    struct Case {
        const char *section;
        int period;
        double minX, maxX;
    };
    // Sensor: limits 100..100000, period 1000; window range before Init 3.7..10.
    const Case cases[] = {
        {"Freq=abc\r\nMinX=x\r\nDeltaX=1.5\r\n", 1000, 3, 23},
        {"Freq=50\r\nMinX=1\r\nDeltaX=0\r\n", 1000, 1, 21},
        {"Freq=200000\r\nDeltaX=-10\r\n", 1000, 3, 23},
        {"Freq=100\r\nMinX=-4\r\nDeltaX=8\r\n", 100, -4, 4},
        {"Freq=100000\r\n", 100000, 3, 23},
        {"", 1000, 3, 23},
    };
    // A period outside 100..100000 or not a number falls back to the sensor's 1000, while both
    // limits are accepted. An unusable or missing MinX becomes 3 from the 3.7 set before Init. A
    // DeltaX that is zero, negative, fractional or missing becomes 20, so for example 3..23.
    for (const Case &c : cases) {
        WriteIni(QByteArray("[D377_1234]\r\n") + c.section);
        host.sent.clear();
        ScriptSensor();
        auto window = MakeWindow("D377");
        window->SetXRange(3.7, 10);
        window->Init();
        EXPECT_EQ(window->Period, c.period) << c.section;
        EXPECT_EQ(host.sent.back().command, "FREQ=" + QString::number(c.period)) << c.section;
        EXPECT_EQ(window->MinX, c.minX) << c.section;
        EXPECT_EQ(window->MaxX, c.maxX) << c.section;
    }
}

TEST_F(MeasureSettingsTest, SectionNameIsTheCaptionFromItsFifthCharacter)
{
    auto window = MakeWindow("D377", 12, "77");
    window->setWindowTitle("12 : D377");
    // The section takes the caption from its fifth character and appends "_77". "12 : D377" gives
    // " D377" with a leading space, while "1 : D377" gives "D377".
    EXPECT_EQ(window->SettingsSection(), " D377_77");
    window->setWindowTitle("1 : D377");
    EXPECT_EQ(window->SettingsSection(), "D377_77");
}

} // namespace
