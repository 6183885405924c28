// The hub window's table button with a six-axis sub-sensor bound to a work: each shown axis
// writes its value in its own units, and the level markers give one amplitude per quantity
// (acceleration, angular rate), not one per axis.
#include "HubRig.h"

#include "measure/MeasureHost.h"
#include "platform/plot/LineMarker.h"
#include "processing/ProcessFM.h"
#include "processing/RecordTable.h"
#include "processing/WorkFixture.h"

#include <QListWidget>
#include <QPushButton>
#include <optional>

namespace
{

// The program's relay to the emulated hub, with the processing window of the work.
class ProcessLink : public MeasureHost
{
public:
    explicit ProcessLink(MeasureHost &relay) : m_relay(relay) { MeasureHost::Set(this); }
    ~ProcessLink() override { MeasureHost::Set(&m_relay); }
    bool RelayCommand(TfmMeasureMDI &sender, const QString &command, int replySize) override
    {
        return m_relay.RelayCommand(sender, command, replySize);
    }
    QString SensorModelCode(int index) const override { return m_relay.SensorModelCode(index); }
    TfmProcess *ProcessWindow() const override { return process.get(); }

    std::unique_ptr<TfmProcess> process;

private:
    MeasureHost &m_relay;
};

QStringList Columns(const QString &prefix)
{
    QStringList names;
    for (int i = 1; i <= 6; ++i)
        names << prefix + QStringLiteral("_%1").arg(i);
    return names;
}

TEST(HubTableTransfer, SixAxisGroupGivesOneAmplitudePerQuantity)
{
    const QStringList values = Columns(QStringLiteral("_SY47.N383"));
    const QStringList amplitudes = Columns(QStringLiteral("_AMP_SY47.N383"));
    const double accSpan = 40, gyroSpan = 70; // the emulated ranges: +-20 m/s^2, +-35 rad/s
    const struct {
        const char *name;
        std::vector<int> hidden;                      // axes of the group (0-5) not shown
        bool levels;                                  // both level markers visible
        std::vector<std::optional<double>> amplitude; // the six amplitude cells
    } cases[] = {
        {"every axis", {}, true, {accSpan / 2, gyroSpan / 2, {}, {}, {}, {}}},
        {"first of each quantity hidden", {0, 3}, true, {accSpan / 2, gyroSpan / 2, {}, {}, {}, {}}},
        {"angular rate hidden", {3, 4, 5}, true, {accSpan / 2, {}, {}, {}, {}, {}}},
        {"no level markers", {}, false, {{}, {}, {}, {}, {}, {}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HubRig rig(4); // the six-axis sub-sensor on channels 3 to 8
        TfmMultiSensor *window = rig.Window();
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->Channels.size(), 9u);
        ProcessLink link(*rig.sensor.main);
        link.process = std::make_unique<TfmProcess>();
        link.process->Setup(Work("Edit", QStringList{"N"} + values + amplitudes, 1));
        RecordTable &table = *link.process->jvmdTable;

        tMySensor motion;
        motion.Name = QStringLiteral("SY47.N383");
        ASSERT_EQ(window->BindSensor(motion).Name, motion.Name);
        for (int axis : c.hidden)
            window->chList->item(3 + axis)->setCheckState(Qt::Unchecked);
        window->ApplyChannelChecks();

        // One point per channel: axis k of the group reads k + 1 in its units.
        window->StartMeasure();
        for (int k = 0; k < 9; ++k) {
            const tMultiSensorInfo &info = window->Channels[size_t(k)];
            const double reading = k >= 3 ? k - 2 : info.Min;
            window->AddData({reading}, quint8(k));
        }
        window->StopMeasure();
        window->LineMarker0->SetTag(0);
        window->LineMarker0->SetVisible(true);
        // Levels at 25 and 75 % of each channel's range: half its span apart.
        window->hStaticMarker0->SetPosition(25);
        window->hLineMarker0->SetPosition(75);
        window->hStaticMarker0->SetVisible(c.levels);
        window->hLineMarker0->SetVisible(c.levels);
        window->bb0->click();

        int shown = 0;
        for (int axis = 0; axis < 6; ++axis)
            if (std::find(c.hidden.begin(), c.hidden.end(), axis) == c.hidden.end()) {
                const QVariant cell = table.ValueAt(0, table.FieldByName(values[shown++]));
                EXPECT_NEAR(cell.toDouble(), axis + 1, 1e-9) << "axis " << axis;
            }
        for (int i = shown; i < 6; ++i)
            EXPECT_FALSE(table.ValueAt(0, table.FieldByName(values[i])).isValid()) << values[i].toStdString();
        for (int i = 0; i < 6; ++i) {
            const QVariant cell = table.ValueAt(0, table.FieldByName(amplitudes[i]));
            if (c.amplitude[size_t(i)])
                EXPECT_NEAR(cell.toDouble(), *c.amplitude[size_t(i)], 1e-9) << amplitudes[i].toStdString();
            else
                EXPECT_FALSE(cell.isValid()) << amplitudes[i].toStdString() << " = " << cell.toDouble();
        }
        // The markers are back on the percent scale.
        EXPECT_EQ(window->hLineMarker0->Position(), 75);
        EXPECT_EQ(window->hStaticMarker0->Position(), 25);
    }
}

} // namespace
