// The current-voltage window R561 against the emulated sensor through the program's relay:
// Init with gains, captions and units, the range dialog, range replies out of bounds, and
// the work's parameters written and read back.
#include "sensors/RelayedSensor.h"

#include "emulator/sensors/twochannel/SubChannelModels.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"
#include "platform/plot/XYPlot.h"
#include "sensors/common/ModalDialog.h"
#include "sensors/twochannel/R561FM.h"
#include "sensors/twochannel/R561_ParamsFM.h"

#include <QComboBox>
#include <QDialog>
#include <QStackedWidget>
#include <QTemporaryDir>

namespace
{

// Same layout as the PD41 rig: the model is declared, and so built, before the sensor whose lambda
// installs it.
struct R561Rig {
    R561Rig()
        : model(emu::MakeSubChannelSensor("R561")),
          sensor("R561", nullptr, {}, "EMUHUB",
                 [this](emu::SensorEmulator &engine) { engine.SetSensorModel(0, model->Model()); })
    {
    }
    std::shared_ptr<emu::SubChannelSensor> model;
    RelayedSensor sensor;
};

// R561 selects sub-channels with SUB_CHANNEL, unlike PD41's SRC_CHANNEL.
Wire sw(int n)
{
    return {"SUB_CHANNEL=" + QByteArray::number(n), 0};
}

const QList<Wire> limits = {{"MIN_VALUE=?", 39}, {"MAX_VALUE=?", 39}};
const QList<Wire> frequencies = {{"MIN_FREQ=?", 39}, {"MAX_FREQ=?", 39}, {"FREQ=?", 39}};

// The traffic a MODE=? reply causes: first the other channel's bounds, then the shown channel's
// bounds and frequencies. For shown = 0 that is SUB_CHANNEL=1, limits, SUB_CHANNEL=0, limits,
// frequencies.
QList<Wire> modeRereads(int shown)
{
    return QList<Wire>{sw(1 - shown)} + limits + QList<Wire>{sw(shown)} + limits + frequencies;
}

// The range dialog as a user answers it: the ranges to choose and the button.
struct DialogAnswer {
    // A value of -1 leaves that range group as the window set it. `shown` counts how often the
    // hook ran.
    int current = -1, voltage = -1;
    int result = QDialog::Accepted;
    int shown = 0;
};
// Global because the modal hook is a plain function pointer with no context. Tests fill it before
// triggering the dialog.
DialogAnswer answer;

int answerDialog(QDialog *dialog)
{
    auto *params = qobject_cast<TfmR561_Params *>(dialog);
    // Counted before the type check, so even a dialog of another kind shows up in `shown`.
    ++answer.shown;
    // Any dialog other than the range dialog is rejected untouched.
    if (!params)
        return QDialog::Rejected;
    if (answer.current >= 0)
        params->rgbCh0->SetItemIndex(answer.current);
    if (answer.voltage >= 0)
        params->rgbCh1->SetItemIndex(answer.voltage);
    return answer.result;
}

TEST(R561Window, InitReadsGainsCaptionsAndUnitsOfBothChannels)
{
    R561Rig rig;
    auto *window = rig.sensor.Get<TfmR561>();
    ASSERT_NE(window, nullptr);
    QList<Wire> expected = {{"ADC_REF", 39}, {"ADC_DROP", 39}};
    for (int n : {0, 1}) {
        expected += QList<Wire>{sw(n), {"MODE=?", 1}};
        expected += modeRereads(n);
        // Unlike PD41, each channel's tail also reads GAIN=?. That reply sets the range groups: 1
        // for current, 2 for voltage.
        expected += limits + QList<Wire>{{"TABLE=?", 1}, {"GAIN=?", 1}, {"CAPTION=?", 39}, {"UNITS=?", 39}};
    }
    EXPECT_EQ(ModelPart(rig.sensor.Take()), expected);
    EXPECT_EQ(window->cbChannel->currentText(), QStringLiteral("Напряжение"));
    EXPECT_EQ(window->Params->rgbCh0->ItemIndex(), 1);
    EXPECT_EQ(window->Params->rgbCh1->ItemIndex(), 2);
    EXPECT_EQ(window->PlotF->LeftAxis()->Caption(), QStringLiteral("Ток, мкА"));
    EXPECT_EQ(window->PlotFX->LeftAxis()->Caption(), QStringLiteral("Ток, мкА"));
    EXPECT_EQ(window->PlotX->LeftAxis()->Caption(), QStringLiteral("Напряжение, В"));
    EXPECT_EQ(window->PlotFX->BottomAxis()->Caption(), QStringLiteral("Напряжение, В"));
    // Bounds taken from the emulated R561 during Init.
    EXPECT_DOUBLE_EQ(window->MaxY, 3);
    EXPECT_DOUBLE_EQ(window->XMin, -5);
    EXPECT_EQ(window->nb->currentIndex(), 0);

    // A channel change asks the mode first, which re-reads both channels.
    window->cbChannel->setCurrentIndex(0);
    window->cbChannelChange();
    EXPECT_EQ(rig.sensor.Take(),
              (QList<Wire>{sw(0), {"MODE=?", 1}} + modeRereads(0) + limits + QList<Wire>{{"TABLE=?", 1}}));
}

TEST(R561Window, RangeDialogSendsBothRangesOnOkAndNothingOnCancel)
{
    // Installed before the dialog is triggered and removed at the end, so other tests get real
    // dialogs.
    SetModalDialogHook(&answerDialog);
    R561Rig rig;
    auto *window = rig.sensor.Get<TfmR561>();
    ASSERT_NE(window, nullptr);
    window->cbChannel->setCurrentIndex(0);
    window->cbChannelChange();
    rig.sensor.Take();

    // Only the current range changes; both are sent, the sensor is left on channel 1.
    answer = {3, -1, QDialog::Accepted, 0};
    window->acToolsParams->trigger();
    EXPECT_EQ(answer.shown, 1);
    EXPECT_EQ(rig.sensor.Take(),
              (QList<Wire>{sw(0), {"GAIN=3", 0}} + limits + QList<Wire>{sw(1), {"GAIN=2", 0}} + limits));
    EXPECT_EQ(rig.model->Extras(0).gain, 3);
    EXPECT_DOUBLE_EQ(window->MinY, -30);
    EXPECT_DOUBLE_EQ(window->MaxY, 30);
    EXPECT_EQ(window->cbChannel->currentIndex(), 1);

    // The hook moves the groups to 4 and 0 but cancels. No wire is sent, and the groups read 3 and
    // 2 again, so a cancel undoes the dialog's choices.
    answer = {4, 0, QDialog::Rejected, 0};
    window->acToolsParams->trigger();
    EXPECT_TRUE(rig.sensor.Take().isEmpty());
    EXPECT_EQ(window->Params->rgbCh0->ItemIndex(), 3);
    EXPECT_EQ(window->Params->rgbCh1->ItemIndex(), 2);
    SetModalDialogHook(nullptr);
}

TEST(R561Window, GainRepliesOutsideTheFiveRangesKeepTheLastRange)
{
    const struct {
        QByteArray reply;
        int expected;
        bool logged;
    } cases[] = {{"3", 3, false}, {"7", 2, true}, {"x", 2, true}};
    R561Rig rig;
    auto *window = rig.sensor.Get<TfmR561>();
    ASSERT_NE(window, nullptr);
    // Channel 1 is current after Init, so the GAIN=? reply lands on the voltage group (rgbCh1).
    ASSERT_EQ(window->Channel, 1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reply.constData());
        // Reset to 2 for each case, so a rejected reply is seen as still being 2.
        window->Params->rgbCh1->SetItemIndex(2);
        rig.model->SetGainReply(1, c.reply);
        // Cleared so that only this case's log lines are searched.
        rig.sensor.log.Clear();
        window->SendCommand(QStringLiteral("GAIN=?"), 1);
        EXPECT_EQ(window->Params->rgbCh1->ItemIndex(), c.expected);
        // The current group keeps its Init value in every case.
        EXPECT_EQ(window->Params->rgbCh0->ItemIndex(), 1);
        bool logged = false;
        for (const QString &line : rig.sensor.log.Texts())
            logged = logged || line.startsWith(QStringLiteral("TfmR561::OnGetGain"));
        EXPECT_EQ(logged, c.logged);
    }
}

// The "_Params" section as a plain reader of the file sees it: key=value lines under the
// section header, nothing interpreted.
QMap<QString, QString> sectionOf(const QString &fileName, const QString &section)
{
    QString text;
    EXPECT_TRUE(ReadCp1251File(fileName, text));
    QMap<QString, QString> values;
    bool inside = false;
    for (const QString &line : SplitLines(text)) {
        if (line.startsWith(u'[')) {
            // Only an exact header match opens the section. Any other header closes it, so
            // same-named keys from other sections are ignored.
            inside = line == u'[' + section + u']';
            continue;
        }
        const int eq = line.indexOf(u'=');
        // `eq > 0` skips lines with no '=' and lines with an empty key.
        if (inside && eq > 0)
            values.insert(line.left(eq), line.mid(eq + 1));
    }
    return values;
}

TEST(R561Window, WorkParametersAreSentWrittenAndReadBack)
{
    R561Rig rig;
    auto *window = rig.sensor.Get<TfmR561>();
    ASSERT_NE(window, nullptr);
    tMySensor work;
    work.Name = "R561";
    work.Params.Add("Gain0", "2");
    work.Params.Add("Gain1", "9"); // no such range: range 1
    work.Params.Add("X_MIN", "-4");
    work.Params.Add("X_MAX", "6");
    work.Params.Add("Page", "1");
    // Drops the Init wires and log, so only InitExperiment's traffic and messages are checked.
    rig.sensor.Take();
    rig.sensor.log.Clear();
    window->InitExperiment(work);
    const QList<Wire> wires = rig.sensor.Take();
    ASSERT_GE(wires.size(), 4);
    // Gain1=9 is sent as GAIN=0, and the model's sub-channel 1 gain becomes 0.
    EXPECT_EQ(wires.mid(0, 4), (QList<Wire>{sw(0), {"GAIN=2", 0}, sw(1), {"GAIN=0", 0}}));
    EXPECT_EQ(rig.model->Extras(1).gain, 0);
    bool logged = false;
    for (const QString &line : rig.sensor.log.Texts())
        logged = logged || line.contains(QStringLiteral("Gain1=9"));
    // The rejected value is reported in the log with its key.
    EXPECT_TRUE(logged);
    EXPECT_DOUBLE_EQ(window->XMin, -4);
    EXPECT_DOUBLE_EQ(window->XMax, 6);
    EXPECT_DOUBLE_EQ(window->PlotFX->BottomAxis()->Max(), 6);
    // Page 1 selects the second page of the notebook.
    EXPECT_EQ(window->nb->currentIndex(), 1);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("work.ini"));
    {
        IniFile ini(file); // every write goes to the file at once
        window->SaveExperiment(ini, QStringLiteral("Sensor1"));
    }
    const QMap<QString, QString> saved = sectionOf(file, QStringLiteral("Sensor1_Params"));
    EXPECT_EQ(saved.value("Page"), "1");
    EXPECT_EQ(saved.value("Gain0"), "2");
    // The saved value is the range actually in use (0), not the 9 that was given.
    EXPECT_EQ(saved.value("Gain1"), "0");
    EXPECT_EQ(saved.value("X_MIN"), "-4");
    EXPECT_EQ(saved.value("X_MAX"), "6");
    EXPECT_FALSE(saved.contains("FormatY1"));

    // Another window takes the same choices from what was written.
    R561Rig second;
    auto *other = second.sensor.Get<TfmR561>();
    ASSERT_NE(other, nullptr);
    tMySensor reread;
    reread.Name = "R561";
    for (auto it = saved.cbegin(); it != saved.cend(); ++it)
        reread.Params.Add(it.key(), it.value());
    other->InitExperiment(reread);
    EXPECT_EQ(other->Params->rgbCh0->ItemIndex(), 2);
    EXPECT_EQ(other->Params->rgbCh1->ItemIndex(), 0);
    EXPECT_DOUBLE_EQ(other->XMin, -4);
    EXPECT_DOUBLE_EQ(other->XMax, 6);
    EXPECT_EQ(other->nb->currentIndex(), 1);
}

} // namespace
