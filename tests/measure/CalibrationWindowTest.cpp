// The calibration tables of a window whose sensor keeps them, against an emulated sensor on
// a pseudo-terminal: the table queries of the initialisation, the switch of the active
// table, the table read for the program-side conversion with its fall-back and the pause
// after it that takes no input, and the edit with its write, refused writes leaving the
// sensor's table as it was.
#include "CalibratedWindowFixture.h"

#include "core/EmulatedDevice.h"
#include "emulator/CalibrationTableModels.h"
#include "measure/CalibratedSensorFM.h"
#include "measure/WindowClock.h"
#include "platform/plot/XYPlot.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>

using emu::CalibrationSensorState;
using emu::CalibrationTableData;
using emu::CalibrationTableSensor;

namespace
{

constexpr int Port = 2;

CalibrationSensorState SensorWithTables()
{
    CalibrationSensorState state;
    // Kept in volts: 0.825 V and 1.65 V are counts 1024 and 2048 at 3.3 V and 4096 counts.
    state.base = {{{"0", "0"}, {"0.825", "10"}, {"1.65", "20"}, {"3.3", "40"}}, "0", "50"};
    state.user = {{{"1", "5"}, {"2", "15"}}, "0", "30"};
    state.active = 'B';
    return state;
}

class CalibrationWindowTest : public MeasureWindowTest
{
protected:
    CalibrationWindowTest()
    {
        EXPECT_TRUE(hub.Open());
        sensor = std::make_unique<CalibrationTableSensor>(hub.engine(), Port, SensorWithTables());
    }

    std::unique_ptr<TfmCalibratedSensor> Make(const QString &model = QStringLiteral("R647"))
    {
        relay.reset(); // before the next one installs itself
        relay = std::make_unique<DeviceHost>(*hub.device, Port, model);
        auto window = std::make_unique<TfmCalibratedSensor>();
        window->setWindowTitle(QStringLiteral("3 : ") + model);
        window->Tag = 3;
        window->SetDeviceDate(QStringLiteral("2024"));
        return window;
    }

    QList<QByteArray> Sent()
    {
        QList<QByteArray> commands;
        for (const emu::ConnectRecord &record : hub.engine().ConnectLog())
            commands.append(record.command);
        return commands;
    }

    // Runs the edit: `act` is called once the editor has read the table and shows a live
    // reading (or after 10 s, with a null editor, which ends the edit).
    void Edit(TfmCalibratedSensor &window, const std::function<void(TfmCalibrate *)> &act)
    {
        QTimer poll;
        int ticks = 0;
        bool acted = false;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            TfmCalibrate *editor = window.Editor;
            if (acted || !editor)
                return;
            const bool ready = editor->pnButtons->isVisible() && !editor->lbeCurrent->text().isEmpty();
            if (ready || ++ticks > 500) {
                acted = true;
                act(ticks > 500 ? nullptr : editor);
                if (ticks > 500 || editor->isVisible())
                    editor->reject();
            }
        });
        poll.start(20);
        window.acCalibrateTableExecute();
        EXPECT_TRUE(acted);
    }

    EmulatedDevice hub;
    std::unique_ptr<CalibrationTableSensor> sensor;
    std::unique_ptr<DeviceHost> relay;
    TestModes modes;
};

} // namespace

TEST_F(CalibrationWindowTest, InitAsksForTheTablesAndMode)
{
    CalibrationSensorState state = SensorWithTables();
    state.active = 'U';
    state.mode = 'S';
    sensor->SetState(state);
    auto window = Make();
    window->Init();
    EXPECT_TRUE(window->acTableUser->isChecked());
    EXPECT_FALSE(window->acTableBase->isChecked());
    EXPECT_FALSE(window->tlbCalibrate->isHidden());
    EXPECT_EQ(window->cbInterpol->currentIndex(), 1);
    EXPECT_EQ(window->TableLetter, QLatin1Char('U'));
    EXPECT_EQ(window->MaxY, 30); // the active table's range, asked again after MODE=?
    EXPECT_TRUE(RecordedBoxes().empty());

    // Switching the table follows with its range.
    hub.engine().ClearConnectLog();
    window->acTableBaseExecute();
    EXPECT_EQ(Sent(), (QList<QByteArray>{"TABLE=B", "MIN_VALUE=?", "MAX_VALUE=?"}));
    EXPECT_EQ(sensor->State().active, 'B');
    EXPECT_EQ(window->MaxY, 50);
    EXPECT_TRUE(window->acTableBase->isChecked());
}

TEST_F(CalibrationWindowTest, ASensorWithoutTablesLosesTheToolBarAndTheProgramsConversion)
{
    CalibrationSensorState state = SensorWithTables();
    state.hasTables = false;
    sensor->SetState(state);
    auto window = Make();
    window->Init();
    EXPECT_TRUE(window->tlbCalibrate->isHidden());
    EXPECT_EQ(window->cbInterpol->count(), 3);
    EXPECT_FALSE(window->cbInterpol->isHidden());

    auto j549 = Make(QStringLiteral("J549"));
    j549->Init();
    EXPECT_TRUE(j549->cbInterpol->isHidden());
    EXPECT_EQ(j549->cbInterpol->count(), 4);
}

TEST_F(CalibrationWindowTest, ProgramSideModeReadsTheActiveTableIntoCounts)
{
    ManualClock clock;
    auto window = Make();
    window->Init();
    hub.engine().ClearConnectLog();
    notices.notices.clear();
    window->cbInterpol->setCurrentIndex(TfmDatCMeasureMDI::AdcCalibrated);
    EXPECT_TRUE(window->cbInterpolChange());
    EXPECT_TRUE(RecordedBoxes().empty()) << RecordedBoxes().front().text.toStdString();
    EXPECT_EQ(window->CalibrationTable.Points(),
              (std::map<int, double>{{0, 0.0}, {1024, 10.0}, {2048, 20.0}, {4096, 40.0}}));
    EXPECT_EQ(window->TableMin, 0);
    EXPECT_EQ(window->TableMax, 50);
    EXPECT_EQ(window->Deflection, 5.0);
    EXPECT_EQ(window->Plot0->LeftAxis()->Max(), 50);
    EXPECT_EQ(sensor->State().mode, 'A');
    EXPECT_EQ(sensor->OpenTable(), 0);
    const QList<QByteArray> sent = Sent();
    const QList<QByteArray> read = {"ADC_REF", "ADC_DROP", "OPEN B", "MIN_VALUE=?", "MAX_VALUE=?", "LENGTH",
                                    "GET 1",   "GET 2",    "GET 3",  "GET 4",       "CLOSE"};
    ASSERT_GE(sent.indexOf("ADC_REF"), 0);
    EXPECT_EQ(sent.mid(sent.indexOf("ADC_REF"), read.size()), read);
    // The actions come back a second after the read.
    EXPECT_EQ(notices.Of(AppMsg::SuspendActions),
              (std::vector<PostedNotice>{{AppMsg::SuspendActions, 3, 1}}));
    clock.Advance(999);
    EXPECT_EQ(notices.Of(AppMsg::SuspendActions).size(), 1u);
    clock.Advance(1);
    EXPECT_EQ(notices.Of(AppMsg::SuspendActions),
              (std::vector<PostedNotice>{{AppMsg::SuspendActions, 3, 1}, {AppMsg::SuspendActions, 3, 0}}));

    // A sensor whose date has a dot keeps its table in counts.
    window->SetDeviceDate(QStringLiteral("01.02.2024"));
    CalibrationSensorState state = SensorWithTables();
    state.base.points = {{"2048", "20"}, {"4096", "40"}};
    sensor->SetState(state);
    notices.notices.clear();
    EXPECT_TRUE(window->cbInterpolChange());
    EXPECT_EQ(window->CalibrationTable.Points(), (std::map<int, double>{{2048, 20.0}, {4096, 40.0}}));
    // A window closed during the pause still gives the actions back.
    window.reset();
    EXPECT_EQ(notices.Of(AppMsg::SuspendActions),
              (std::vector<PostedNotice>{{AppMsg::SuspendActions, 3, 1}, {AppMsg::SuspendActions, 3, 0}}));
}

TEST_F(CalibrationWindowTest, NoUserInputReachesTheWindowDuringThePauseAfterATableRead)
{
    ManualClock clock;
    auto window = Make();
    window->Init();
    window->show();
    QComboBox *combo = window->cbInterpol;
    combo->setCurrentIndex(TfmDatCMeasureMDI::AdcCalibrated);
    ASSERT_TRUE(window->cbInterpolChange());
    hub.engine().ClearConnectLog();
    // Each of these, let through, chooses another mode and sends it to the sensor.
    const struct {
        const char *what;
        std::function<void()> input;
    } inputs[] = {
        {"a click that opens the list, then a choice in it",
         [combo] {
             QTest::mouseClick(combo, Qt::LeftButton);
             QTest::keyClick(combo->view(), Qt::Key_Up);
             QTest::keyClick(combo->view(), Qt::Key_Return);
         }},
        {"an arrow key", [combo] { QTest::keyClick(combo, Qt::Key_Up); }},
        {"the wheel",
         [combo] {
             const QPointF at(combo->width() / 2.0, combo->height() / 2.0);
             QWheelEvent wheel(at, combo->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                               Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(combo, &wheel);
         }},
    };
    for (const auto &i : inputs) {
        SCOPED_TRACE(i.what);
        i.input();
        EXPECT_FALSE(combo->view()->isVisible());
        EXPECT_EQ(combo->currentIndex(), TfmDatCMeasureMDI::AdcCalibrated);
        EXPECT_TRUE(Sent().isEmpty()) << Sent().join(' ').toStdString();
    }
    // After the pause the same key reaches the window again.
    clock.Advance(1000);
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_EQ(combo->currentIndex(), TfmDatCMeasureMDI::Adc);
    ASSERT_FALSE(Sent().isEmpty());
    EXPECT_EQ(Sent().first(), "MODE=A");
}

TEST_F(CalibrationWindowTest, AFailedTableReadFallsBackToTheSensorsConversion)
{
    const struct {
        const char *name;
        std::function<void(CalibrationSensorState &)> fault;
    } cases[] = {
        {"a silent LENGTH", [](CalibrationSensorState &s) { s.silentLength = true; }},
        {"a single point",
         [](CalibrationSensorState &s) {
             s.base.points = {{"1", "1"}};
         }},
        {"a point that is no number", [](CalibrationSensorState &s) { s.base.points[1].second = "ten"; }},
    };
    ManualClock clock;
    for (const auto &c : cases) {
        CalibrationSensorState state = SensorWithTables();
        c.fault(state);
        sensor->SetState(state);
        auto window = Make();
        RecordedBoxes().clear();
        notices.notices.clear();
        window->cbInterpol->setCurrentIndex(TfmDatCMeasureMDI::AdcCalibrated);
        EXPECT_FALSE(window->cbInterpolChange()) << c.name;
        ASSERT_EQ(RecordedBoxes().size(), 1u) << c.name;
        EXPECT_EQ(window->cbInterpol->currentIndex(), 0) << c.name;
        EXPECT_EQ(sensor->State().mode, 'L') << c.name;
        EXPECT_EQ(sensor->OpenTable(), 0) << c.name;
        EXPECT_TRUE(window->CalibrationTable.Empty()) << c.name;
        EXPECT_EQ(notices.Of(AppMsg::SuspendActions).size(), 1u) << c.name;
        clock.Advance(1000); // the pause follows a failed read too
        EXPECT_EQ(notices.Of(AppMsg::SuspendActions).size(), 2u) << c.name;
    }
}

TEST_F(CalibrationWindowTest, TheScenarioChoosesTheModeAndTheBlockSettings)
{
    auto window = Make();
    tMySensor record;
    record.Params = tNameValueList({"Mode=3", "Deflection=0,5", "Timeout=0.05", "PacketCount=3"});
    record.Min = 0;
    record.Max = 45;
    record.Freq = 20000;
    window->InitExperiment(record);
    EXPECT_EQ(window->cbInterpol->currentIndex(), 3);
    EXPECT_EQ(window->Deflection, 0.5);
    EXPECT_EQ(window->Timeout, 0.05);
    EXPECT_EQ(window->PacketCount, 3);

    // A Timeout longer than a block can hold is cut to the block; Mode out of range is 0.
    record.Params = tNameValueList({"Mode=3", "Timeout=1000", "PacketCount=0", "Deflection=x"});
    window->InitExperiment(record);
    EXPECT_EQ(window->Timeout, 2000 * 0.02);
    EXPECT_EQ(window->PacketCount, 1);
    EXPECT_EQ(window->Deflection, 5.0); // from the table's range 0..50
    record.Params = tNameValueList({"Mode=7"});
    hub.engine().ClearConnectLog();
    window->InitExperiment(record);
    EXPECT_EQ(window->cbInterpol->currentIndex(), 0);
    EXPECT_TRUE(Sent().contains("MODE=L"));
}

TEST_F(CalibrationWindowTest, EditReadsTheTableAndOkWritesItBack)
{
    auto window = Make();
    window->Init();
    BoxAnswer() = QMessageBox::Yes; // the user table
    Edit(*window, [&](TfmCalibrate *editor) {
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->Lines(), (QStringList{"1=5", "2=15"}));
        EXPECT_EQ(editor->lbeMin->text(), QStringLiteral("0"));
        EXPECT_EQ(editor->lbeMax->text(), QStringLiteral("30"));
        EXPECT_EQ(editor->lbeCurrent->text(), QStringLiteral("1.234")); // the sensor's RAW
        editor->AppendLine(QStringLiteral("3=25"));
        editor->lbeMax->setText(QStringLiteral("35,5"));
        editor->bbOk->click();
    });
    EXPECT_EQ(window->Editor, nullptr);
    EXPECT_EQ(sensor->State().user,
              (CalibrationTableData{{{"1", "5"}, {"2", "15"}, {"3", "25"}}, "0", "35,5"})); // as typed
    EXPECT_EQ(sensor->OpenTable(), 0);
    EXPECT_EQ(window->MaxY, 35.5);
    EXPECT_EQ(sensor->State().base, SensorWithTables().base);
}

TEST_F(CalibrationWindowTest, ARefusedWriteKeepsTheSensorsTable)
{
    auto window = Make();
    window->Init();
    BoxAnswer() = QMessageBox::No; // the base table

    // A typing mistake: nothing is sent, the editor stays open.
    Edit(*window, [&](TfmCalibrate *editor) {
        ASSERT_NE(editor, nullptr);
        editor->lbeMin->setText(QStringLiteral("O"));
        hub.engine().ClearConnectLog();
        RecordedBoxes().clear();
        editor->bbOk->click();
        EXPECT_TRUE(editor->isVisible());
        EXPECT_FALSE(editor->pnButtons->isHidden());
        ASSERT_EQ(RecordedBoxes().size(), 1u);
        EXPECT_TRUE(RecordedBoxes()[0].text.contains(QStringLiteral("не изменена")));
        EXPECT_TRUE(Sent().isEmpty() || Sent() == QList<QByteArray>{"RAW"}) << Sent().join(' ').toStdString();
    });
    EXPECT_EQ(sensor->State().base, SensorWithTables().base);
    EXPECT_EQ(sensor->OpenTable(), 0);

    // The sensor breaks off in the middle: the table read at the start is written back.
    CalibrationSensorState state = sensor->State();
    state.refusePoint = 2;
    sensor->SetState(state);
    Edit(*window, [&](TfmCalibrate *editor) {
        ASSERT_NE(editor, nullptr);
        editor->AppendLine(QStringLiteral("3.5=45"));
        RecordedBoxes().clear();
        editor->bbOk->click();
        EXPECT_TRUE(editor->isVisible());
        ASSERT_EQ(RecordedBoxes().size(), 1u);
        EXPECT_TRUE(RecordedBoxes()[0].text.contains(QStringLiteral("восстановлена")));
    });
    EXPECT_EQ(sensor->State().base, SensorWithTables().base);
    EXPECT_EQ(sensor->OpenTable(), 0);
}

TEST_F(CalibrationWindowTest, AnEditWhoseTableDoesNotComeEndsWithAMessageAndClosesTheTable)
{
    CalibrationSensorState state = SensorWithTables();
    state.silentLength = true;
    sensor->SetState(state);
    auto window = Make();
    BoxAnswer() = QMessageBox::Yes;
    // Bounded: should the editor stay open, it is closed after 10 s.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        if (window->Editor)
            window->Editor->reject();
    });
    watchdog.start(10000);
    RecordedBoxes().clear();
    window->acCalibrateTableExecute();
    EXPECT_TRUE(watchdog.isActive());      // ended by the failed read, not the watchdog
    ASSERT_EQ(RecordedBoxes().size(), 2u); // the table question, then the failure
    EXPECT_TRUE(RecordedBoxes()[1].text.contains(QStringLiteral("LENGTH")));
    EXPECT_EQ(window->Editor, nullptr);
    EXPECT_EQ(sensor->OpenTable(), 0);
    EXPECT_EQ(sensor->State().user, SensorWithTables().user);
}
