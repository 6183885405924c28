// The two-sub-channel windows D341 and R629 against the emulated sensors through the
// program's relay: Init, the common range of both sub-channels, the voltage kind of R629, and
// the pairing of the two streams onto one time plot.
#include "sensors/RelayedSensor.h"

#include "emulator/sensors/twochannel/SubChannelModels.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"
#include "sensors/twochannel/D341FM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace
{

// Members initialise in declaration order, so model exists before sensor, whose engine callback
// installs model's Model on port 0.
struct SubChannelRig {
    explicit SubChannelRig(const QByteArray &code)
        : model(emu::MakeSubChannelSensor(code)),
          sensor(code, nullptr, {}, "EMUHUB",
                 [this](emu::SensorEmulator &engine) { engine.SetSensorModel(0, model->Model()); })
    {
    }
    std::shared_ptr<emu::SubChannelSensor> model;
    RelayedSensor sensor;
};

Wire sw(int n)
{
    // A sub-channel switch command.
    return {"SUBCHANNEL=" + QByteArray::number(n), 0};
}

// The wires from the first command named `first` on.
QList<Wire> from(const QList<Wire> &wires, const QByteArray &first)
{
    // With no such command the result is empty, so the comparison fails instead of matching a
    // truncated list.
    for (qsizetype i = 0; i < wires.size(); ++i)
        if (wires[i].command == first)
            return wires.mid(i);
    return {};
}

const QList<Wire> limits = {{"MIN_VALUE=?", 39}, {"MAX_VALUE=?", 39}};
const QList<Wire> frequencies = {{"MIN_FREQ=?", 39}, {"MAX_FREQ=?", 39}, {"FREQ=?", 39}};

// A mode reply re-reads both sub-channels, the one the combo shows last.
QList<Wire> modeRereads(int shown)
{
    // For shown = 0: SUBCHANNEL=1 and its limits, SUBCHANNEL=0 and its limits, then the frequency
    // queries once.
    return QList<Wire>{sw(1 - shown)} + limits + QList<Wire>{sw(shown)} + limits + frequencies;
}

TEST(SubChannelWindows, InitOfD341AndR629EndsOnSubChannelOneWithTheCommonRange)
{
    // D341 and R629 share TfmD341; R629 adds a voltage query and a range re-read for each
    // sub-channel.
    for (const QByteArray code : {"D341", "R629"}) {
        SCOPED_TRACE(code.constData());
        const bool r629 = code == "R629";
        SubChannelRig rig(code);
        auto *window = rig.sensor.Get<TfmD341>();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(r629, dynamic_cast<TfmR629 *>(window) != nullptr);
        // The calibrated base's own queries come first; its mode reply already re-reads.
        QList<Wire> expected = {{"ADC_REF", 39}, {"ADC_DROP", 39}, {"MODE=?", 1}};
        expected += modeRereads(0);
        expected += QList<Wire>{{"TABLE=?", 1}, {"ADC_REF", 39}, {"ADC_DROP", 39}};
        // Each sub-channel in turn gets its switch, the mode query with its re-reads, its own
        // limits and table, so the window ends on sub-channel 1.
        for (int n : {0, 1}) {
            expected += QList<Wire>{sw(n), {"MODE=?", 1}};
            expected += modeRereads(n);
            expected += limits + QList<Wire>{{"TABLE=?", 1}};
            if (r629)
                expected += QList<Wire>{{"VOLTAGE=?", 1}} + limits;
        }
        EXPECT_EQ(from(rig.sensor.Take(), "ADC_REF"), expected);
        EXPECT_EQ(window->Channel, 1);
        EXPECT_EQ(window->cbChannel->currentIndex(), 1);
        EXPECT_EQ(rig.model->Channel(), 1);
        // Sub-channel 0 reports 0..100 and sub-channel 1 -50..50: one axis spans both.
        EXPECT_DOUBLE_EQ(window->MinY, -50);
        EXPECT_DOUBLE_EQ(window->MaxY, 100);
        // The axis takes the lower of the two minima and the higher of the two maxima.
        EXPECT_DOUBLE_EQ(window->Plot0->LeftAxis()->Min(), -50);
        EXPECT_DOUBLE_EQ(window->Plot0->LeftAxis()->Max(), 100);
    }
}

TEST(SubChannelWindows, R629VoltageKindFollowsTheSelectedSubChannel)
{
    SubChannelRig rig("R629");
    auto *window = rig.sensor.Get<TfmR629>();
    ASSERT_NE(window, nullptr);
    // Clears the Init traffic.
    rig.sensor.Take();

    window->cbVoltage->setCurrentIndex(1);
    // Called directly; the change goes to sub-channel 1, where Init left the window, and
    // sub-channel 0 keeps D.
    window->cbVoltageChange();
    EXPECT_EQ(rig.sensor.Take(), (QList<Wire>{{"VOLTAGE=A", 0}} + limits));
    EXPECT_EQ(rig.model->Extras(1).voltage, "A");
    EXPECT_EQ(rig.model->Extras(0).voltage, "D");

    // Back on sub-channel 0 the box shows that sub-channel's kind again.
    window->cbChannel->setCurrentIndex(0);
    // Switching back re-reads sub-channel 0's limits, table and voltage, so the box shows its
    // direct-current kind.
    window->cbChannelChange();
    EXPECT_EQ(rig.sensor.Take(),
              (QList<Wire>{sw(0)} + limits + QList<Wire>{{"TABLE=?", 1}, {"VOLTAGE=?", 1}} + limits));
    EXPECT_EQ(window->cbVoltage->currentText(), QStringLiteral("Постоянный ток"));
    window->cbChannel->setCurrentIndex(1);
    window->cbChannelChange();
    EXPECT_EQ(window->cbVoltage->currentText(), QStringLiteral("Переменный ток"));
}

TEST(SubChannelWindows, PairsBlocksOntoOneTimePlotFromHalfABlock)
{
    const struct {
        bool averaging;
        const char *rows;
    } cases[] = {
        // N = 2, T = 0.25 s: points at 0.25 s, 0.75 s; a lagging sub-channel waits.
        {true, "0.25\t2\t11|0.75\t4\t13"},
        // Without averaging the block sums are plotted.
        {false, "0.25\t4\t22|0.75\t8\t26"},
    };
    // Channel 0's {1,3,3,5,7} gives means 2 and 4 with 7 waiting; channel 1's {10,12} and {12,14}
    // give 11 and 13 with 99 waiting; the points stand at N·T/2 = 0.25 s and then every 0.5 s.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rows);
        SubChannelRig rig("D341");
        auto *window = rig.sensor.Get<TfmD341>();
        ASSERT_NE(window, nullptr);
        window->edAVG->setText(QStringLiteral("2"));
        window->chAVG->setChecked(c.averaging);
        // 250000 is the period taken as T = 0.25 s in the cases.
        window->Period = 250000;
        window->StartMeasure();
        window->AddData({1, 3, 3, 5, 7}, 0);
        // Sub-channel 7 does not exist and its data is ignored.
        window->AddData({9}, 7); // no such sub-channel
        // Channel 0 alone draws nothing until channel 1 arrives.
        EXPECT_EQ(window->Line0->Count(), 0);
        window->AddData({10, 12}, 1);
        window->AddData({12, 14, 99}, 1);
        window->StopMeasure();
        QStringList lines;
        window->GetDataAsText(lines);
        // The locale's decimal separator is turned back into a dot to compare.
        EXPECT_EQ(lines.join(u'|').replace(DecimalSeparator(), u'.'),
                  QStringLiteral("t, с\tU, В\tU, В|") + QString::fromUtf8(c.rows));
        EXPECT_EQ(window->Pairing().Waiting(0), 1u);
        EXPECT_EQ(window->Pairing().Waiting(1), 1u);
    }
}

TEST(SubChannelWindows, MarkerReadoutGivesBothSubChannelsTheirDifferenceAndTheTimeBetween)
{
    SubChannelRig rig("D341");
    auto *window = rig.sensor.Get<TfmD341>();
    ASSERT_NE(window, nullptr);
    // Resizes the enclosing frame if there is one so the plot has a fixed pixel size for the
    // clicks.
    QWidget *frame = window->parentWidget() ? window->parentWidget() : window;
    frame->resize(900, 600);
    // The predicate never holds, so this only waits 100 ms for the resize to settle.
    WaitUntil([] { return false; }, 100);
    window->edAVG->setText(QStringLiteral("2"));
    window->Period = 250000;
    window->SetXRange(0, 2);
    window->StartMeasure();
    window->AddData({1, 3, 3, 5, 4, 4}, 0);
    // Three points: channel 0 means 2, 4, 4 and channel 1 means 11, 13, 20, at 0.25, 0.75 and 1.25
    // s.
    window->AddData({10, 12, 12, 14, 20, 20}, 1);
    // Clicks while measuring are not read out.
    const auto pixel = [&](double t) { return window->Plot0->BottomAxis()->ValueToPixel(t); };
    // Clicks map times to pixels through the bottom axis; this one comes during the run and leaves
    // the marker hidden.
    window->PlotMouseUp(Qt::LeftButton, pixel(0.7), 10);
    EXPECT_FALSE(window->LineMarker0->Visible());
    window->StopMeasure();

    window->PlotMouseUp(Qt::LeftButton, pixel(1.3), 10);
    // The left click at 1.3 s lands on point 2 at 1.25 s, the right click at 0.7 s on point 1 at
    // 0.75 s, 0.5 s apart; the difference read out is 4 − 13 = −9.
    EXPECT_EQ(window->LineMarker0->Tag(), 2);
    window->PlotMouseUp(Qt::RightButton, pixel(0.7), 10);
    EXPECT_EQ(window->StaticMarker0->Tag(), 1);
    EXPECT_TRUE(window->StaticMarker0->Visible());
    EXPECT_EQ(window->lbData->text().replace(DecimalSeparator(), u'.'),
              QStringLiteral("1) U, В = 4\r\n2) U, В = 13\r\n(1) - (2)=-9\r\nt, c = 0.5"));
    // The status line carries the same readout with tabs instead of line breaks.
    EXPECT_EQ(window->StatusText().replace(DecimalSeparator(), u'.'),
              QStringLiteral("1) U, В = 4\t2) U, В = 13\t(1) - (2)=-9\tt, c = 0.5"));
}

} // namespace
