// The hub window against an emulated SY47 hub through the program's relay: the commands of
// Init with the per-channel discovery, the channel records it builds, the channel query,
// the display kind, the settings dialog and the binding to a laboratory work.
#include "HubRig.h"

#include "multisensor/SettingsFM.h"
#include "multisensor/SettingsFR.h"
#include "sensors/common/ModalDialog.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QListWidget>

namespace
{

// Builds the expected traffic for one channel's discovery. It selects the channel, then reads the
// name and hardware name, then the frame's own queries, then the range reads, then TABLE=?. The
// tests compare whole lists with EXPECT_EQ, so this order is part of what they check.
QList<Wire> discovery(int channel, const QList<Wire> &frameQueries, const QList<Wire> &ranges, bool table)
{
    QList<Wire> wires = {
        {"SRC_CHANNEL=" + QByteArray::number(channel), 0}, {"NAME=?", 39}, {"HW_NAME=?", 39}};
    wires += frameQueries;
    wires += ranges;
    // A channel with a table expects TABLE=? answered with 1. Without a table, the same query is
    // marked refused (the third field) and is followed by the ADC_REF and ADC_DROP reads.
    wires += table ? Wire{"TABLE=?", 1} : Wire{"TABLE=?", 0, true};
    if (!table)
        wires += QList<Wire>{{"ADC_REF", 39}, {"ADC_DROP", 39}};
    return wires;
}

// Range, caption and units reads for a single-value sub-sensor.
const QList<Wire> plainRanges = {
    {"MIN_VALUE=?", 39}, {"MAX_VALUE=?", 39}, {"CAPTION=?", 39}, {"UNITS=?", 39}};
// Min and max reads for the accelerometer and the gyro of the six-axis sub-sensor, with no caption
// or units reads.
const QList<Wire> sixAxisRanges = {
    {"ACC_MIN_VALUE=?", 39}, {"ACC_MAX_VALUE=?", 39}, {"GYRO_MIN_VALUE=?", 39}, {"GYRO_MAX_VALUE=?", 39}};

// Full Init traffic for the rig built with 3, covering channels 0 to 3 in order. Channels 0 and 1
// have tables and 2 and 3 do not. The list stops at channel 3, so the six-axis channels 4 to 7 get
// no SRC_CHANNEL selection of their own.
QList<Wire> initDiscovery()
{
    QList<Wire> wires;
    wires += discovery(0, {{"VOLTAGE=?", 1}}, plainRanges, true);
    wires += discovery(1, {{"RANGE=?", 1}}, plainRanges, true);
    wires += discovery(2, {{"SCOPE=?", 1}}, plainRanges, false);
    wires += discovery(3, {{"ACC_RANGE=?", 1}, {"GYRO_RANGE=?", 1}}, sixAxisRanges, false);
    return wires;
}

TEST(HubWindowRelay, InitDiscoversEveryChannelAndSkipsTheSixAxisGroup)
{
    HubRig rig(3);
    TfmMultiSensor *window = rig.Window();
    ASSERT_NE(window, nullptr);
    // After filtering through ModelPart, the traffic must equal initDiscovery wire for wire.
    // Discovery must raise no message box.
    EXPECT_EQ(ModelPart(rig.sensor.Take()), initDiscovery());
    EXPECT_TRUE(rig.sensor.boxes.boxes().isEmpty());

    // Three ports and the five extra channels of the hub model.
    ASSERT_EQ(window->Channels.size(), 8u);
    // Expected record per channel, indexed 0 to 7. Only the first six-axis row (channel 3) carries
    // the model N383, and the rows after it have an empty model. Only channels 0 and 1, the two
    // with tables, are enabled.
    const struct {
        const char *name, *model, *caption, *units;
        double min, max;
        bool enabled;
        char table;
        PlotColor color;
    } expected[] = {
        {"Напряжение", "R687", "U", "В", -5, 5, true, 'B', PlotColors::Red},
        {"Освещенность", "G881", "E", "лк", 0, 100000, true, 'U', PlotColors::Blue},
        {"Расстояние", "D147", "L", "см", 0, 200, false, '?', PlotColors::Green},
        {"Ускорение X", "N383", "ax", "м/c^2", -20, 20, false, '?', PlotColors::Red},
        {"Ускорение Y", "", "ay", "м/c^2", -20, 20, false, '?', PlotColors::Blue},
        {"Ускорение Z", "", "az", "м/c^2", -20, 20, false, '?', PlotColors::Fuchsia},
        {"Угл. скорость X", "", "wx", "рад/c", -35, 35, false, '?', PlotColors::Maroon},
        {"Угл. скорость Y", "", "wy", "рад/c", -35, 35, false, '?', PlotColors::Navy},
    };
    // SCOPED_TRACE tags each failure with the channel index. Pen width and point size must match
    // Line0, and each line's caption must be that channel's GetRangeLabel.
    for (size_t c = 0; c < 8; ++c) {
        SCOPED_TRACE(c);
        const tMultiSensorInfo &info = window->Channels[c];
        EXPECT_EQ(info.Name, QString::fromUtf8(expected[c].name));
        EXPECT_EQ(info.Model, QString::fromUtf8(expected[c].model));
        EXPECT_EQ(info.Caption, QString::fromUtf8(expected[c].caption));
        EXPECT_EQ(info.Units, QString::fromUtf8(expected[c].units));
        EXPECT_DOUBLE_EQ(info.Min, expected[c].min);
        EXPECT_DOUBLE_EQ(info.Max, expected[c].max);
        EXPECT_EQ(info.Enabled, expected[c].enabled);
        EXPECT_EQ(info.Line->PenColor(), expected[c].color);
        EXPECT_EQ(info.Line->PenWidth(), window->Line0->PenWidth());
        EXPECT_EQ(info.Line->PointSize(), window->Line0->PointSize());
        EXPECT_EQ(info.Line->Caption(), GetRangeLabel(info));
    }
    // The expected table's table column is not compared in the loop, so TableKind is checked here
    // for the first three channels only.
    EXPECT_EQ(window->Channels[0].TableKind, 'B');
    EXPECT_EQ(window->Channels[1].TableKind, 'U');
    EXPECT_EQ(window->Channels[2].TableKind, '?');

    // The channel combo lists one entry per discovered channel, with the six-axis group as a
    // single "Акселерометр" entry. chList shows all 8 channels. The window ends on channel 3, the
    // last one discovered, and holds a settings frame for each of channels 0 to 3.
    QStringList entries;
    for (int i = 0; i < window->cbChannel->count(); ++i)
        entries << window->cbChannel->itemText(i);
    EXPECT_EQ(entries, (QStringList{"Напряжение", "Освещенность", "Расстояние", "Акселерометр"}));
    EXPECT_EQ(window->chList->count(), 8);
    EXPECT_EQ(window->CurrentChannel, 3);
    EXPECT_TRUE(window->Settings->HasFrames());
    for (int c : {0, 1, 2, 3})
        EXPECT_NE(window->Settings->FindFrame(c), nullptr) << c;

    // The sub-sensor without a table disables the calibration actions while it is current.
    window->cbChannel->setCurrentIndex(2);
    window->cbChannelChange();
    // Channel 2's TableKind is '?', so while it is current every calibration action must be
    // disabled. Switching back to channel 0, which has a table, must re-enable all of them.
    EXPECT_EQ(window->CurrentChannel, 2);
    for (QAction *action : window->alCalibrate->actions())
        EXPECT_FALSE(action->isEnabled());
    window->cbChannel->setCurrentIndex(0);
    window->cbChannelChange();
    for (QAction *action : window->alCalibrate->actions())
        EXPECT_TRUE(action->isEnabled());
}

TEST(HubWindowRelay, ChannelQueryRereadsTheChannelTheHubNames)
{
    HubRig rig(3);
    TfmMultiSensor *window = rig.Window();
    ASSERT_NE(window, nullptr);
    window->SelectChannel(2);
    // Clears the traffic from Init and the selection, so only the query's own traffic is examined.
    rig.sensor.Take();
    window->SendCommand(QStringLiteral("SRC_CHANNEL=?"), 39);
    // The mode reply makes the base re-read the sensor-wide values before the table query.
    const QList<Wire> sent = rig.sensor.Take();
    // Only the first ten wires are pinned. The traffic between MODE=? and the last wire is not
    // checked, but it must end with a refused TABLE=?, since channel 2 has no table.
    EXPECT_EQ(sent.mid(0, 10), (QList<Wire>{{"SRC_CHANNEL=?", 39},
                                            {"NAME=?", 39},
                                            {"HW_NAME=?", 39},
                                            {"MIN_VALUE=?", 39},
                                            {"MAX_VALUE=?", 39},
                                            {"CAPTION=?", 39},
                                            {"UNITS=?", 39},
                                            {"ADC_REF", 39},
                                            {"ADC_DROP", 39},
                                            {"MODE=?", 1}}));
    EXPECT_EQ(sent.value(sent.size() - 1), (Wire{"TABLE=?", 0, true}));
    EXPECT_EQ(window->CurrentChannel, 2);
    bool handled = false;
    // A reply of 9 and a set of 8 both lie past the last channel index 7, and both throw. A
    // non-numeric reply does not throw and leaves handled false.
    EXPECT_THROW(window->OnGetSourceChannel(QStringLiteral("SRC_CHANNEL=?"), QStringLiteral("9"), handled),
                 Exception);
    EXPECT_THROW(window->OnSetSourceChannel(QStringLiteral("SRC_CHANNEL=8"), QString(), handled), Exception);
    window->OnGetSourceChannel(QStringLiteral("SRC_CHANNEL=?"), QStringLiteral("x"), handled);
    EXPECT_FALSE(handled);
}

TEST(HubWindowRelay, RawAdcDisplayRediscoversAndHidesChannelsWithoutTable)
{
    HubRig rig(3);
    TfmMultiSensor *window = rig.Window();
    ASSERT_NE(window, nullptr);
    // Drops the Init traffic so the list below holds only what the display change sends.
    rig.sensor.Take();
    window->cbInterpol->setCurrentIndex(TfmDatCMeasureMDI::Adc);
    // activated is emitted by hand because QComboBox emits it only for a user's pick, not for
    // setCurrentIndex.
    Q_EMIT window->cbInterpol->activated(TfmDatCMeasureMDI::Adc);
    QList<Wire> expected = initDiscovery();
    // The frames exist already: no frame queries this time.
    expected.removeIf([](const Wire &w) {
        return w.command == "VOLTAGE=?" || w.command == "RANGE=?" || w.command == "SCOPE=?" ||
               w.command.endsWith("_RANGE=?");
    });
    // The base sends the mode and re-reads the sensor-wide values; then every channel with a
    // sub-sensor is discovered again.
    QList<Wire> sent = rig.sensor.Take();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.front(), (Wire{"MODE=A", 0}));
    // The re-read of sensor-wide values that follows MODE=A is not pinned. Everything before the
    // first SRC_CHANNEL=0 is skipped, and the remainder must match exactly.
    while (!sent.isEmpty() && sent.front().command != "SRC_CHANNEL=0")
        sent.removeFirst();
    EXPECT_EQ(sent, expected);
    // Only channels 0 and 1, the ones with tables, stay checked, active and enabled. Channels 2 to
    // 7 end up unchecked, inactive and disabled, and the mode combo is disabled too.
    for (int c = 0; c < 8; ++c) {
        const bool calibrated = c < 2;
        EXPECT_EQ(window->chList->item(c)->checkState() == Qt::Checked, calibrated) << c;
        EXPECT_EQ(window->Channels[size_t(c)].Line->Active(), calibrated) << c;
        EXPECT_EQ(bool(window->chList->item(c)->flags() & Qt::ItemIsEnabled), calibrated) << c;
    }
    EXPECT_FALSE(window->cbMode->isEnabled());
}

// Passed to SetModalDialogHook so the settings dialog's run gets this result without a user.
int acceptDialog(QDialog *)
{
    return QDialog::Accepted;
}
int cancelDialog(QDialog *)
{
    return QDialog::Rejected;
}

TEST(HubWindowRelay, SettingsOkSelectsEachChannelBeforeItsLinesAndCancelSendsNothing)
{
    HubRig rig(3);
    TfmMultiSensor *window = rig.Window();
    ASSERT_NE(window, nullptr);
    rig.sensor.Take();
    // The settings action is expected to be enabled because discovery created frames.
    window->acToolsSettingsUpdate();
    EXPECT_TRUE(window->acToolsSettings->isEnabled());

    SetModalDialogHook(&cancelDialog);
    window->acToolsSettingsExecute();
    // Cancel must send nothing at all.
    EXPECT_TRUE(rig.sensor.Take().isEmpty());

    SetModalDialogHook(&acceptDialog);
    window->acToolsSettingsExecute();
    // The hook is reset at once so later tests run the dialog normally again.
    SetModalDialogHook(nullptr);
    const QList<Wire> sent = rig.sensor.Take();
    // Each frame's set lines follow its own channel's selection, in channel order; the
    // choices read at discovery are written back.
    const QList<QByteArray> order = {"SRC_CHANNEL=0", "VOLTAGE=D",     "SRC_CHANNEL=1",
                                     "RANGE=2",       "SRC_CHANNEL=2", "SCOPE=1",
                                     "SRC_CHANNEL=3", "ACC_RANGE=1",   "GYRO_RANGE=2"};
    QList<QByteArray> seen;
    for (const Wire &w : sent)
        if (order.contains(w.command))
            seen << w.command;
    EXPECT_EQ(seen, order);
    // The only refused wire allowed is a TABLE=? query.
    for (const Wire &w : sent)
        EXPECT_TRUE(!w.refused || w.command == "TABLE=?") << w.command.toStdString();
    EXPECT_TRUE(rig.sensor.boxes.boxes().isEmpty());
}

// A frame whose set list asks for a tuning run.
class TuningFrame : public TfrSettings
{
public:
    // Three set lines: a tuning request prefixed -1, a plain command prefixed 0, and one whose
    // prefix is not a number.
    void GetSetCommands(QStringList *list) override { *list = {"-1,TUNING", "0,ZERO", "x,SKIPPED"}; }
};

TEST(HubWindowRelay, TuningThroughTheHubIsReportedNotDropped)
{
    HubRig rig(3);
    TfmMultiSensor *window = rig.Window();
    ASSERT_NE(window, nullptr);
    rig.sensor.Take();
    TuningFrame frame;
    frame.Model = QStringLiteral("N627");
    window->ApplyFrameSettings(&frame);
    // Only ZERO reaches the hub. The tuning line is neither sent nor dropped silently: it raises
    // one message box and is written to the log. The line with prefix x is not sent, and
    // ActiveFrame is cleared afterwards.
    EXPECT_EQ(rig.sensor.Take(), (QList<Wire>{{"ZERO", 0}}));
    ASSERT_EQ(rig.sensor.boxes.boxes().size(), 1);
    EXPECT_TRUE(
        rig.sensor.boxes.boxes().front().text.contains(QStringLiteral("через концентратор недоступна")));
    EXPECT_TRUE(
        rig.sensor.log.Texts().join(u'\n').contains(QStringLiteral("through the hub is not available")));
    EXPECT_EQ(window->ActiveFrame, nullptr);
}

TEST(HubWindowRelay, LaboratoryWorkBindsSubSensorsByHubAndModelCode)
{
    HubRig rig(3);
    TfmMultiSensor *window = rig.Window();
    ASSERT_NE(window, nullptr);
    rig.sensor.Take();

    tMySensor voltage;
    voltage.Name = QStringLiteral("SY47.R687");
    voltage.Params = tNameValueList{QStringLiteral("Voltage=A")};
    tMySensor motion;
    motion.Name = QStringLiteral("SY47.N383");
    motion.Params = tNameValueList{QStringLiteral("AccX_Enable=0")};
    tMySensor other;
    other.Name = QStringLiteral("SY41.R687");
    tMySensor viaAlternative;
    viaAlternative.Name = QStringLiteral("R687");
    viaAlternative.Alternatives = {voltage};

    // A name of the form hub.model is accepted when the hub code is SY47 and refused for SY41. A
    // bare R687 is accepted through its SY47 alternative, and a refused sensor binds to an empty
    // name.
    EXPECT_TRUE(window->AcceptsSensor(voltage));
    EXPECT_TRUE(window->AcceptsSensor(motion));
    EXPECT_FALSE(window->AcceptsSensor(other));
    EXPECT_TRUE(window->AcceptsSensor(viaAlternative));
    EXPECT_EQ(window->BindSensor(other).Name, QString());

    EXPECT_EQ(window->BindSensor(voltage).Name, voltage.Name);
    // Binding sets the matching channel's ExperimentKey to the full sensor name.
    EXPECT_EQ(window->Channels[0].ExperimentKey, voltage.Name);
    // InitExperiment selects channel 0 and applies the work's Voltage=A parameter, which the
    // emulated sub-sensor 0 records as its VOLTAGE setting.
    window->InitExperiment(voltage);
    const QList<Wire> sent = rig.sensor.Take();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_TRUE(sent.contains(Wire{"SRC_CHANNEL=0", 0}));
    EXPECT_TRUE(sent.contains(Wire{"VOLTAGE=A", 0}));
    EXPECT_EQ(rig.hub->Sub(0).settings.value("VOLTAGE"), "A");

    window->BindSensor(motion);
    window->InitExperiment(motion);
    window->OnUnusedInExperiment();
    // Channel 0 stays checked for the bound voltage sensor. Channel 3, the acceleration X channel,
    // is off under AccX_Enable=0. Channels 4 to 7 of the bound motion sensor are checked, and the
    // unbound channels 1 and 2 are not.
    const bool checked[] = {true, false, false, false, true, true, true, true};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(window->chList->item(c)->checkState() == Qt::Checked, checked[c]) << c;

    window->UnbindSensor();
    // Unbinding clears the ExperimentKey of every channel.
    for (const tMultiSensorInfo &c : window->Channels)
        EXPECT_TRUE(c.ExperimentKey.isEmpty());
}

} // namespace
