// The sub-sensor settings frames: the lines they ask the hub to send, how replies and a
// work's parameters set their controls, and Cancel bringing back what the dialog opened with.
#include "catalogue/NameValueList.h"
#include "core/Exceptions.h"
#include "multisensor/MultiSensorInfo.h"
#include "multisensor/N383SettingsFR.h"
#include "multisensor/N62XSettingsFR.h"
#include "multisensor/R6XXSettingsFR.h"
#include "multisensor/RangeSettingsFR.h"
#include "multisensor/SettingsFM.h"
#include "platform/NumberFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>

namespace
{
// Builds a frame from an info with only Model set. CreateSettingsFrame returns a raw pointer or
// null, which unique_ptr takes over; the factory test expects the frame to have no parent.
std::unique_ptr<TfrSettings> Frame(const char *model)
{
    tMultiSensorInfo info;
    info.Model = QString::fromLatin1(model);
    return std::unique_ptr<TfrSettings>(CreateSettingsFrame(info));
}

QStringList Queries(TfrSettings &frame)
{
    // Seeded with "stale" to show whether the frame replaced the list. N627 is expected to leave
    // it untouched, so its query list stays {"stale"}.
    QStringList lines{QStringLiteral("stale")};
    frame.GetQueryCommands(&lines);
    return lines;
}

QStringList Sets(TfrSettings &frame)
{
    // Same seeding for set lines. N627 is expected to replace it with an empty list, and a frame
    // that throws leaves it as it was.
    QStringList lines{QStringLiteral("stale")};
    frame.GetSetCommands(&lines);
    return lines;
}

QComboBox *List(TfrSettings &frame, const char *name)
{
    // Looks up a combo by object name, giving null when the frame has none.
    return frame.findChild<QComboBox *>(QLatin1String(name));
}
} // namespace

// Matching is by the whole model code. R68 and R6811 get no frame, and neither does N621, though
// N627 does. Each new frame has no parent and Channel -1.
TEST(SettingsFrameFactory, PicksTheFrameByWholeModelCode)
{
    const struct {
        const char *Model;
        const char *Frame; // object name; null for no frame
    } cases[] = {
        {"R681", "TfrR6XXSettings"},
        {"R687", "TfrR6XXSettings"},
        {"R661", "TfrR6XXSettings"},
        {"R667", "TfrR6XXSettings"},
        {"R668", "TfrR6XXSettings"},
        {"R683", "TfrR683Settings"},
        {"G881", "TfrG881Settings"},
        {"V847", "TfrV847Settings"},
        {"V886", "TfrV886Settings"},
        {"Y580", "TfrY580Settings"},
        {"N627", "TfrN62XSettings"},
        {"D147", "TfrD147Settings"},
        {"H541", "TfrH541Settings"},
        {"N383", "TfrN383Settings"},
        {"H589", "TfrH589Settings"},
        {"N621", nullptr},
        {"R68", nullptr},
        {"R6811", nullptr},
        {"", nullptr},
        {"SENSOR", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Model);
        auto frame = Frame(c.Model);
        if (!c.Frame) {
            EXPECT_EQ(frame, nullptr);
            continue;
        }
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->objectName(), QLatin1String(c.Frame));
        EXPECT_EQ(frame->parent(), nullptr);
        EXPECT_EQ(frame->Channel, -1);
    }
}

// Lines have the form "prefix,command". R687, H541 and D147 start with a choice and produce set
// lines at once. The others throw until a reply chooses something, except N627, which gives an
// empty set list.
TEST(SettingsFrames, QueryAndSetLinesOfEveryFrameAtStart)
{
    // Set lines at start; an empty entry means the frame refuses because nothing is chosen.
    const struct {
        const char *Model;
        QStringList Query;
        QStringList Set;
    } cases[] = {
        {"R687", {"1,VOLTAGE=?"}, {"0,VOLTAGE=D", "39,MIN_VALUE=?", "39,MAX_VALUE=?"}},
        {"R683", {"1,VOLTAGE=?", "1,RANGE=?"}, {}},
        {"H541", {"1,RANGE=?"}, {"0,RANGE=0", "39,MIN_VALUE=?", "39,MAX_VALUE=?"}},
        {"D147", {"1,SCOPE=?"}, {"0,SCOPE=0", "39,MIN_VALUE=?", "39,MAX_VALUE=?"}},
        {"N627", {"stale"}, {}},
        {"Y580", {"1,RANGE=?"}, {}},
        {"H589", {"1,RANGE=?"}, {}},
        {"G881", {"1,RANGE=?"}, {}},
        {"V886", {"1,RANGE=?"}, {}},
        {"V847", {"1,RANGE=?"}, {}},
        {"N383", {"1,ACC_RANGE=?", "1,GYRO_RANGE=?"}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Model);
        auto frame = Frame(c.Model);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(Queries(*frame), c.Query);
        if (QLatin1String(c.Model) == QLatin1String("N627"))
            EXPECT_EQ(Sets(*frame), QStringList());
        else if (c.Set.isEmpty())
            EXPECT_THROW(Sets(*frame), Exception);
        else
            EXPECT_EQ(Sets(*frame), c.Set);
    }
}

// Once an item is chosen, a later reply that is out of range or not a number ("12", "x", "DA")
// leaves the earlier choice in place. A reply to another frame's command is ignored. R683 writes
// its voltage block and then its range block, each followed by min and max reads. N383 writes both
// ranges before its four min and max reads, and throws until both ranges are known.
TEST(SettingsFrames, RepliesChooseItemsAndSetLinesFollow)
{
    const struct {
        const char *Model;
        std::vector<std::pair<const char *, const char *>> Replies; // command, reply
        QStringList Set;
    } cases[] = {
        {"G881", {{"RANGE=?", "2"}}, {"0,RANGE=2", "39,MIN_VALUE=?", "39,MAX_VALUE=?"}},
        {"G881", {{"RANGE=?", "7"}}, {}}, // beyond the items: nothing chosen
        {"G881", {{"RANGE=?", "1"}, {"RANGE=?", "12"}}, {"0,RANGE=1", "39,MIN_VALUE=?", "39,MAX_VALUE=?"}},
        {"G881", {{"RANGE=?", "x"}}, {}},
        {"G881", {{"SCOPE=?", "1"}}, {}}, // not its command
        {"H541", {{"RANGE=?", "1"}, {"RANGE=?", "x"}}, {"0,RANGE=0", "39,MIN_VALUE=?", "39,MAX_VALUE=?"}},
        {"D147", {{"SCOPE=?", "2"}}, {"0,SCOPE=2", "39,MIN_VALUE=?", "39,MAX_VALUE=?"}},
        {"D147", {{"RANGE=?", "2"}}, {"0,SCOPE=0", "39,MIN_VALUE=?", "39,MAX_VALUE=?"}},
        {"R687", {{"VOLTAGE=?", "A"}}, {"0,VOLTAGE=A", "39,MIN_VALUE=?", "39,MAX_VALUE=?"}},
        {"R687",
         {{"VOLTAGE=?", "A"}, {"VOLTAGE=?", "DA"}},
         {"0,VOLTAGE=A", "39,MIN_VALUE=?", "39,MAX_VALUE=?"}},
        {"R683",
         {{"VOLTAGE=?", "A"}, {"RANGE=?", "3"}},
         {"0,VOLTAGE=A", "39,MIN_VALUE=?", "39,MAX_VALUE=?", "0,RANGE=3", "39,MIN_VALUE=?",
          "39,MAX_VALUE=?"}},
        {"N383",
         {{"ACC_RANGE=?", "3"}, {"GYRO_RANGE=?", "4"}},
         {"0,ACC_RANGE=3", "0,GYRO_RANGE=4", "39,ACC_MIN_VALUE=?", "39,ACC_MAX_VALUE=?",
          "39,GYRO_MIN_VALUE=?", "39,GYRO_MAX_VALUE=?"}},
        {"N383", {{"ACC_RANGE=?", "1"}}, {}}, // angular rate still unknown
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Model);
        auto frame = Frame(c.Model);
        for (auto [command, reply] : c.Replies)
            frame->ParseReply(QString::fromLatin1(command), QString::fromLatin1(reply));
        if (c.Set.isEmpty())
            EXPECT_THROW(Sets(*frame), Exception);
        else
            EXPECT_EQ(Sets(*frame), c.Set);
    }
}

TEST(SettingsFrames, OddVoltageReplyAndRefusedChoicesNameTheFault)
{
    auto r687 = Frame("R687");
    try {
        r687->ParseReply(QStringLiteral("VOLTAGE=?"), QStringLiteral("X"));
        FAIL() << "no error";
    } catch (const Exception &e) {
        // The messages are compared exactly.
        EXPECT_EQ(e.message(), QStringLiteral("Invalid voltage response"));
    }
    // With no signal item selected, R687 refuses, and the caller's list is left as it was.
    List(*r687, "cbSignal")->setCurrentIndex(-1);
    QStringList lines{QStringLiteral("kept")};
    try {
        r687->GetSetCommands(&lines);
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unknown signal type"));
    }
    EXPECT_EQ(lines, QStringList{QStringLiteral("kept")});

    // A fresh G881 has no start choice, so it refuses with its own message.
    auto g881 = Frame("G881");
    try {
        g881->GetSetCommands(&lines);
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unknown range"));
    }
}

// A missing or non-numeric parameter falls back to the first item. Y580 accepts the lower-case key
// "range". H541 ignores Range and keeps its start choice, and R687 ignores an unknown voltage
// letter. N383 given only GyroRange writes ACC_RANGE=0.
TEST(SettingsFrames, LoadSettingsFromWorkParameters)
{
    const struct {
        const char *Model;
        QStringList Params;
        QStringList Set;
    } cases[] = {
        {"G881", {}, {"0,RANGE=0", "39,MIN_VALUE=?", "39,MAX_VALUE=?"}},
        {"G881", {"Range=2"}, {"0,RANGE=2", "39,MIN_VALUE=?", "39,MAX_VALUE=?"}},
        {"G881", {"Range=abc"}, {"0,RANGE=0", "39,MIN_VALUE=?", "39,MAX_VALUE=?"}},
        {"Y580", {"range=1"}, {"0,RANGE=1", "39,MIN_VALUE=?", "39,MAX_VALUE=?"}},
        {"H541", {"Range=1"}, {"0,RANGE=0", "39,MIN_VALUE=?", "39,MAX_VALUE=?"}}, // no key: start choice
        {"R687", {"Voltage=A"}, {"0,VOLTAGE=A", "39,MIN_VALUE=?", "39,MAX_VALUE=?"}},
        {"R687", {"Voltage=Q"}, {"0,VOLTAGE=D", "39,MIN_VALUE=?", "39,MAX_VALUE=?"}},
        {"R683",
         {"Voltage=A", "Range=2"},
         {"0,VOLTAGE=A", "39,MIN_VALUE=?", "39,MAX_VALUE=?", "0,RANGE=2", "39,MIN_VALUE=?",
          "39,MAX_VALUE=?"}},
        {"N383",
         {"GyroRange=3"},
         {"0,ACC_RANGE=0", "0,GYRO_RANGE=3", "39,ACC_MIN_VALUE=?", "39,ACC_MAX_VALUE=?",
          "39,GYRO_MIN_VALUE=?", "39,GYRO_MAX_VALUE=?"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Model);
        auto frame = Frame(c.Model);
        frame->LoadSettings(tNameValueList(c.Params));
        EXPECT_EQ(Sets(*frame), c.Set);
    }
}

TEST(SettingsDialog, PagesCaptionsAndCancelRestoresEveryFrame)
{
    // An empty dialog has no frames and finds none for channel -1.
    TfmSettings dialog(nullptr);
    EXPECT_FALSE(dialog.HasFrames());
    EXPECT_EQ(dialog.FindFrame(-1), nullptr);

    tMultiSensorInfo pressure;
    pressure.Name = QStringLiteral("Давление");
    pressure.Model = QStringLiteral("Y580");
    TfrSettings *y580 = CreateSettingsFrame(pressure);
    y580->Assign(pressure, pressure.Model, 5);
    dialog.AddFrame(y580);
    tMultiSensorInfo zero;
    zero.Name = QStringLiteral("Поле");
    zero.Model = QStringLiteral("V886");
    TfrSettings *v886 = CreateSettingsFrame(zero);
    v886->Assign(zero, zero.Model, 1);
    dialog.AddFrame(v886);
    tMultiSensorInfo tuning;
    tuning.Model = QStringLiteral("N627");
    TfrSettings *n627 = CreateSettingsFrame(tuning);
    n627->Assign(tuning, tuning.Model, 2);
    dialog.AddFrame(n627);

    EXPECT_TRUE(dialog.HasFrames());
    // Tab 0 is hidden once frames are added, so the first frame's page is tab 1. Its caption reads
    // "channel: name(model)".
    EXPECT_EQ(dialog.pcMain->tabText(1), QStringLiteral("5: Давление(Y580)"));
    EXPECT_FALSE(dialog.pcMain->isTabVisible(0));
    EXPECT_EQ(dialog.FindFrame(5), y580);
    EXPECT_EQ(dialog.FindFrame(1), v886);
    // FindFrame looks frames up by the channel given to Assign, so channel 3 finds nothing.
    EXPECT_EQ(dialog.FindFrame(3), nullptr);

    y580->ParseReply(QStringLiteral("RANGE=?"), QStringLiteral("1"));
    v886->ParseReply(QStringLiteral("RANGE=?"), QStringLiteral("0"));
    // show is called after the replies so the remembered state holds the replied choices.
    dialog.show(); // every frame remembers its controls
    List(*y580, "cbRange")->setCurrentIndex(0);
    v886->findChild<QCheckBox *>(QStringLiteral("chSetZero"))->setChecked(true);
    // Checking the zero box appends "0,ZERO" after the range lines.
    EXPECT_EQ(Sets(*v886).last(), QStringLiteral("0,ZERO"));
    n627->findChild<QCheckBox *>(QStringLiteral("chNeedSetup"))->setChecked(true);
    EXPECT_EQ(Sets(*n627), QStringList{QStringLiteral("-1,TUNING")});
    // Cancel restores every frame: Y580's range index returns to 1, V886's zero box is cleared,
    // and N627 again sends nothing.
    dialog.bbCancelClick();

    EXPECT_EQ(List(*y580, "cbRange")->currentIndex(), 1);
    EXPECT_EQ(Sets(*v886), (QStringList{"0,RANGE=0", "39,MIN_VALUE=?", "39,MAX_VALUE=?"}));
    EXPECT_EQ(Sets(*n627), QStringList());

    // Tab 2 is the second added frame, V886. The grab is saved under the test build folder and
    // must succeed.
    dialog.pcMain->setCurrentIndex(2); // the magnetic-field page, for the picture
    const QString folder = QStringLiteral(VELTRIN_TEST_BIN_DIR "/screenshots");
    QDir().mkpath(folder);
    ASSERT_TRUE(dialog.grab().save(folder + QStringLiteral("/hub-settings-dialog.png")));

    // Reopening clears the one-shot boxes again, so each OK with the box checked zeroes once.
    v886->findChild<QCheckBox *>(QStringLiteral("chSetZero"))->setChecked(true);
    dialog.show();
    EXPECT_FALSE(v886->findChild<QCheckBox *>(QStringLiteral("chSetZero"))->isChecked());
}

TEST(MultiSensorInfo, Labels)
{
    tMultiSensorInfo info;
    info.Name = QStringLiteral("Температура");
    // The name label adds ", units" only when units are set.
    EXPECT_EQ(GetNameLabel(info), QStringLiteral("Температура"));
    info.Units = QStringLiteral("°C");
    EXPECT_EQ(GetNameLabel(info), QStringLiteral("Температура, °C"));

    info.Min = -20;
    info.Max = 110;
    // The range label begins with a space and brackets min and max with " .. ". The fraction uses
    // DecimalSeparator, so -20 and 0.5 give "[-20 .. 0" + separator + "5]".
    EXPECT_EQ(GetRangeLabel(info), QStringLiteral(" Температура [-20 .. 110]"));
    info.Max = 0.5;
    const QString expected = QStringLiteral(" Температура [-20 .. 0") + DecimalSeparator() + u'5' + u']';
    EXPECT_EQ(GetRangeLabel(info), expected);
}
