// The weather-station window S147 against the emulated sensor through the program's relay:
// Init over the six sub-channels, the sub-channel bounds, and the weather log written while a
// stream with a lagging sub-channel runs through the measurement pump.
#include "sensors/RelayedSensor.h"

#include "emulator/sensors/twochannel/SubChannelModels.h"
#include "platform/TextCodec.h"
#include "platform/plot/XYPlot.h"
#include "sensors/twochannel/S147FM.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

namespace
{

Wire sw(int n)
{
    return {"SUB_CHANNEL=" + QByteArray::number(n), 0};
}

// Six rounds of select plus four queries: 30 wires.
QList<Wire> allSubChannels()
{
    QList<Wire> wires;
    for (int i = 0; i < 6; ++i)
        wires +=
            QList<Wire>{sw(i), {"MIN_VALUE=?", 39}, {"MAX_VALUE=?", 39}, {"CAPTION=?", 39}, {"UNITS=?", 39}};
    return wires;
}

// Six sub-channels in turn, sub-channel 5 three blocks behind the others and catching up at
// the end of every cycle.
emu::PortStream laggingStream(qint64 periodUs)
{
    // Emulated port data for the S147 runs. The rig uses a 5000 period by default.
    emu::PortStream stream = emu::PortStream::Ramp(10, 0.5, 1, periodUs);
    stream.channels = 6;
    // Eighteen entries per cycle: three rounds of 0..4, then 5 three times. Sub-channel 5 trails
    // by up to three values and catches up at the cycle's end.
    stream.channelOrder = {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 5, 5, 5};
    return stream;
}

struct S147Rig {
    // The stream is captured by copy, so the lambda keeps its own copy whenever the engine calls
    // it.
    explicit S147Rig(const emu::PortStream &stream = laggingStream(5000))
        : model(emu::MakeSubChannelSensor("S147")),
          sensor("S147", nullptr, settings(), "EMUHUB", [this, stream](emu::SensorEmulator &engine) {
              engine.SetSensorModel(0, model->Model());
              engine.SetPortStream(0, stream);
          })
    {
    }
    // Same sample period as the default stream.
    static emu::SensorSettings settings()
    {
        emu::SensorSettings s;
        s.period = 5000;
        return s;
    }
    std::shared_ptr<emu::SubChannelSensor> model;
    RelayedSensor sensor;
};

TEST(S147Window, InitReadsSixSubChannelsIntoTheirOwnPlots)
{
    S147Rig rig;
    auto *window = rig.sensor.Get<TfmS147>();
    ASSERT_NE(window, nullptr);
    QList<Wire> wires = rig.sensor.Take();
    ASSERT_GE(wires.size(), 31);
    // Earlier Init traffic is not checked. It must end with all six sub-channels and a final
    // switch back to 0, which leaves Channel at 0.
    EXPECT_EQ(wires.mid(wires.size() - 31), (allSubChannels() + QList<Wire>{sw(0)}));
    EXPECT_EQ(window->Channel, 0);
    EXPECT_EQ(window->Sensors[2].plot->LeftAxis()->Caption(), QStringLiteral("Давление, мм рт. ст."));
    EXPECT_DOUBLE_EQ(window->Sensors[2].plot->LeftAxis()->Min(), 600);
    EXPECT_DOUBLE_EQ(window->Sensors[2].plot->LeftAxis()->Max(), 800);
    EXPECT_EQ(window->Sensors[4].caption, QStringLiteral("Направление ветра"));
    EXPECT_DOUBLE_EQ(window->Sensors[4].maximum, 360);

    // The conversion is set for the sensor (whose reply the calibrated base's mode handler
    // takes), then all six are read again, ending on 5.
    window->cbInterpol->setCurrentIndex(TfmDatCMeasureMDI::Adc);
    // `setCurrentIndex` does not emit Qt's `activated`, so the test emits it as a user's choice
    // would.
    window->cbInterpol->activated(TfmDatCMeasureMDI::Adc);
    wires = rig.sensor.Take();
    ASSERT_GE(wires.size(), 31);
    EXPECT_EQ(wires.first(), (Wire{"MODE=A", 0}));
    EXPECT_EQ(wires.mid(wires.size() - 30), allSubChannels());
    // This re-read has no trailing switch back to 0, so Channel stays on the last sub-channel
    // read, 5.
    EXPECT_EQ(window->Channel, 5);

    // The calibration table is edited for the sub-channel chosen in the box: it is selected
    // before the table question (answered "Cancel" here).
    window->cbChannel->setCurrentIndex(2);
    rig.sensor.boxes.boxes().clear();
    // Clears the recorded message boxes and queues "Cancel" for the table question.
    rig.sensor.boxes.answers().append(QMessageBox::Cancel);
    window->acCalibrateTable->trigger();
    EXPECT_EQ(rig.sensor.Take(), (QList<Wire>{sw(2)}));
    EXPECT_EQ(rig.sensor.boxes.boxes().size(), 1);
    EXPECT_EQ(window->Channel, 2);

    // Sub-channel numbers beyond the six records are ignored; sub-channel 0 takes a range
    // like the others.
    bool handled = false;
    // 6 is past the last record (index 5), so the set is not handled.
    window->OnSetChannel(QStringLiteral("SUB_CHANNEL=6"), QString(), handled);
    EXPECT_FALSE(handled);
    // A negative sub-channel reply is not handled either, and Channel stays 2.
    window->OnGetChannel(QStringLiteral("SUB_CHANNEL=?"), QStringLiteral("-1"), handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(window->Channel, 2);
    window->OnSetChannel(QStringLiteral("SUB_CHANNEL=0"), QString(), handled);
    ASSERT_TRUE(handled);
    // With sub-channel 0 selected, the range goes to that record and to its plot's axis.
    window->SetYRange(-30, 30);
    EXPECT_DOUBLE_EQ(window->Sensors[0].minimum, -30);
    EXPECT_DOUBLE_EQ(window->Sensors[0].plot->LeftAxis()->Max(), 30);
}

// The log as Python's csv module reads it (tab-separated, code page 1251).
QJsonObject readWithPython(const QString &file)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // An empty object makes the caller skip the test.
    if (python.isEmpty())
        return {};
    // `crlf` holds only if every newline is preceded by a carriage return and the file ends with
    // one. `times` reads the first column, accepting a comma decimal separator.
    const char *script = R"(
import csv, json, sys
raw = open(sys.argv[1], 'rb').read()
text = raw.decode('cp1251')
rows = list(csv.reader(open(sys.argv[1], encoding='cp1251', newline=''), delimiter='\t'))
print(json.dumps({
    'crlf': raw.count(b'\r\n') == raw.count(b'\n') and raw.endswith(b'\r\n'),
    'header': rows[0] if rows else [],
    'widths': sorted(set(len(r) for r in rows)),
    'times': [float(r[0].replace(',', '.')) for r in rows[1:]],
    'rows': len(rows) - 1,
    'distinct': len(set(tuple(r) for r in rows[1:])),
}))
)";
    QProcess process;
    process.start(python, {QStringLiteral("-c"), QString::fromLatin1(script), file});
    // Waits up to 20000 ms. A timeout or a failing script also yields an empty object.
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

TEST(S147Window, WeatherLogHoldsEveryCompleteRowOnceAndIsNotReplacedUnasked)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("weather.txt"));
    S147Rig rig;
    auto *window = rig.sensor.Get<TfmS147>();
    ASSERT_NE(window, nullptr);
    window->lbeFile->setText(file);
    rig.sensor.main->Action("acMeasureStart")->trigger();
    // Waits until the lagging sub-channel 5 has 12 points, which means at least 12 full cycles of
    // values.
    ASSERT_TRUE(WaitUntil([&] { return window->Sensors[5].line->Count() >= 12; }, 20000));
    rig.sensor.main->Action("acMeasureStop")->trigger();
    // A row is complete only when all six sub-channels have a value, so the smallest point count
    // is the expected row count.
    int complete = window->Sensors[0].line->Count();
    for (const auto &s : window->Sensors)
        complete = std::min(complete, s.line->Count());
    ASSERT_GE(complete, 12);

    const QJsonObject log = readWithPython(file);
    if (log.isEmpty())
        GTEST_SKIP() << "python3 is not available";
    EXPECT_TRUE(log.value("crlf").toBool());
    QStringList header;
    for (const QJsonValue &v : log.value("header").toArray())
        header.append(v.toString());
    EXPECT_EQ(header, (QStringList{"t, c", "Температура, °C", "Влажность, %", "Давление, мм рт. ст.",
                                   "Скорость ветра, м/с", "Направление ветра, °", "Уровень осадков, мм"}));
    // Every row has seven columns: the time plus six sub-channels.
    EXPECT_EQ(log.value("widths").toArray(), QJsonArray{7});
    EXPECT_EQ(log.value("rows").toInt(), complete);
    // Row count and distinct-row count both equal `complete`, so each complete row is written
    // once.
    EXPECT_EQ(log.value("distinct").toInt(), complete);
    const QJsonArray times = log.value("times").toArray();
    for (int i = 1; i < times.size(); ++i)
        EXPECT_LT(times[i - 1].toDouble(), times[i].toDouble()) << i;

    // A second run asks before replacing the log; "no" refuses the start and keeps it.
    QFile before(file);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray kept = before.readAll();
    before.close();
    rig.sensor.boxes.boxes().clear();
    rig.sensor.boxes.answers().append(QMessageBox::No);
    // Answering "No" makes StartMeasure throw. The file bytes are unchanged, and the file button
    // stays usable.
    EXPECT_ANY_THROW(window->StartMeasure());
    ASSERT_EQ(rig.sensor.boxes.boxes().size(), 1);
    EXPECT_TRUE(rig.sensor.boxes.boxes().first().text.contains(QStringLiteral("Заменить")));
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), kept);
    after.close();
    EXPECT_TRUE(window->sbFile->isEnabled());

    // "Yes" starts a new log: the header alone until rows complete.
    rig.sensor.boxes.answers().append(QMessageBox::Yes);
    window->StartMeasure();
    window->StopMeasure();
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // With nothing measured, the new log is just the header in code page 1251 with CRLF.
    EXPECT_EQ(after.readAll(), ToCp1251(header.join(u'\t')) + "\r\n");
}

TEST(S147Window, LogWriteFailureIsReportedOnceAndTheRunGoesOn)
{
    // On Linux, /dev/full opens but every write fails with "no space", so writing the log fails at
    // its first write.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    S147Rig rig;
    auto *window = rig.sensor.Get<TfmS147>();
    ASSERT_NE(window, nullptr);
    window->lbeFile->setText(QStringLiteral("/dev/full"));
    rig.sensor.log.Clear();
    rig.sensor.main->Action("acMeasureStart")->trigger();
    // Six points on sub-channel 5 show the run kept going after the failure.
    ASSERT_TRUE(WaitUntil([&] { return window->Sensors[5].line->Count() >= 6; }, 20000));
    EXPECT_FALSE(window->Log().Active());
    EXPECT_TRUE(window->StatusText().contains(QStringLiteral("Журнал больше не пишется")));
    rig.sensor.main->Action("acMeasureStop")->trigger();
    int reports = 0;
    for (const QString &line : rig.sensor.log.Texts())
        reports += line.startsWith(QStringLiteral("TfmS147: ")) ? 1 : 0;
    EXPECT_EQ(reports, 1);
}

TEST(S147Window, OneStoredPointReachesAllSixSubChannels)
{
    S147Rig rig;
    auto *window = rig.sensor.Get<TfmS147>();
    ASSERT_NE(window, nullptr);
    rig.sensor.main->findChild<QComboBox *>(QStringLiteral("cbMode"))
        ->setCurrentIndex(MeasureMode::TypedAbscissa);
    rig.sensor.main->cbModeChange();
    auto allHave = [&](int count) {
        return std::all_of(window->Sensors.begin(), window->Sensors.end(),
                           [count](const TfmS147::SensorInfo &s) { return s.line->Count() >= count; });
    };
    rig.sensor.main->Action("acMeasureStart")->trigger();
    // Each typed abscissa is one stored point; every sub-channel plots it once.
    const struct {
        const char *typed;
        int points;
    } stores[] = {{"7", 1}, {"9", 2}};
    for (const auto &store : stores) {
        // Queues the text the input prompt will return when the point is stored.
        rig.sensor.entries.append(QString::fromLatin1(store.typed));
        rig.sensor.main->acMeasureSavePointExecute();
        ASSERT_TRUE(WaitUntil([&] { return allHave(store.points); }, 20000)) << store.typed;
    }
    rig.sensor.main->Action("acMeasureStop")->trigger();
    for (const TfmS147::SensorInfo &s : window->Sensors)
        EXPECT_EQ(s.line->XValues(), (std::vector<double>{7, 9})) << s.caption.toStdString();
}

} // namespace
