// Choosing a laboratory work in the main window: its sensors bound to the measurement
// windows, its processing window made and shown by the processing action, points reaching
// its table, and Start and Stop holding back the table's recalculation.
#include "ShellFixture.h"

#include "catalogue/ExperimentFM.h"
#include "catalogue/MainDM.h"
#include "emulator/PtyEmulator.h"
#include "measure/MDIFM.h"
#include "measure/MeasureMDIFM.h"
#include "platform/StringTable.h"
#include "platform/plot/LineMarker.h"
#include "platform/plot/XYLine.h"
#include "platform/plot/XYPlot.h"
#include "processing/ProcessFM.h"
#include "processing/RecordTable.h"
#include "shell/MainFM.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <memory>

namespace
{

// A work of two D347 sensors (the chooser lists a work whose name has its "." third) whose points are added
// automatically to an appending table.
const char *const kScenario =
    "[General]\r\nID=40\r\nParentID=-1\r\nName=40. Binding\r\nVisible=1\r\nSensorCount=2\r\n"
    "[Process]\r\ntsTable.TabVisible=true\r\ntsTable.Mode=Append\r\nUseAutoAdd=true\r\n"
    "WindowArrange=cascade\r\nExternalApp=run.sh\r\n"
    "[Table]\r\nFieldCount=3\r\nField0_Name=_T_D347\r\nField0_Type=Float\r\n"
    "Field0_Visible=True\r\nField1_Name=_D347\r\nField1_Type=Float\r\nField1_Visible=True\r\n"
    "Field2_Name=:_D347*2\r\nField2_Type=Float\r\nField2_Visible=True\r\n"
    "[Sensor0]\r\nID=1\r\nName=D347\r\nFreq=100000\r\n"
    "[Sensor1]\r\nID=2\r\nName=D347\r\nFreq=100000\r\n";

class WorkBindingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pty = std::make_unique<emu::PtyEmulator>();
        pty->Engine().SetPorts({emu::PortConfig::Sensor("D347", "00000101"),
                                emu::PortConfig::Sensor("D347", "00000102"),
                                emu::PortConfig::Sensor("K347", "00000103"), emu::PortConfig::Empty()});
        ASSERT_TRUE(pty->Start());
        folder = std::make_unique<TestProgramFolder>(SerialOnlySettings(pty->Path()));
        QFile list(folder->path("experiments.txt"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("40=work40.ini\r\n");
        list.close();
        QFile scenario(folder->path("work40.ini"));
        ASSERT_TRUE(scenario.open(QIODevice::WriteOnly));
        scenario.write(kScenario);
        scenario.close();
        dmMain = new TdmMain;
        main = std::make_unique<TfmMain>();
        main->acMeasureConnectExecute();
        ASSERT_EQ(main->SensorList()->topLevelItemCount(), 4);
        for (int i = 0; i < 3; ++i) {
            auto *window = new TfmMeasureMDI;
            window->Tag = i;
            window->ModelCode = i < 2 ? QStringLiteral("D347") : QStringLiteral("K347");
            main->MdiArea()->addSubWindow(window)->show();
            windows.append(window);
        }
        BoxRecorder::boxes().clear();
    }
    void TearDown() override
    {
        main.reset();
        delete dmMain;
        dmMain = nullptr;
    }

    void Choose(bool accept)
    {
        OnNextModal([accept](QWidget *modal) {
            auto *chooser = qobject_cast<TfmExperiment *>(modal);
            ASSERT_NE(chooser, nullptr);
            for (QTreeWidgetItemIterator it(chooser->tvExperiments); *it; ++it) {
                chooser->tvExperiments->setCurrentItem(*it);
                if (chooser->SelectedID() == 40)
                    break;
            }
            if (accept)
                chooser->accept();
            else
                chooser->reject();
        });
        main->Action("acMeasureChooseExperiment")->trigger();
    }
    Qt::CheckState Line(int i) const { return main->SensorList()->topLevelItem(i)->checkState(0); }

    BoxRecorder boxes;
    std::unique_ptr<emu::PtyEmulator> pty;
    std::unique_ptr<TestProgramFolder> folder;
    std::unique_ptr<TfmMain> main;
    QList<TfmMeasureMDI *> windows;
};

// Each D347 record takes its own window; the unused sensor's line is cleared; the work's
// processing window exists at once and the processing action shows it.
TEST_F(WorkBindingTest, ChoosingAWorkBindsItsSensorsAndMakesItsProcessingWindow)
{
    Choose(true);
    ASSERT_EQ(main->GetExperimentID(), 40);
    EXPECT_EQ(windows[0]->SensorCode, QStringLiteral("D347"));
    EXPECT_EQ(windows[1]->SensorCode, QStringLiteral("D347"));
    EXPECT_TRUE(windows[2]->SensorCode.isEmpty());
    EXPECT_EQ(Line(0), Qt::Checked);
    EXPECT_EQ(Line(1), Qt::Checked);
    EXPECT_EQ(Line(2), Qt::Unchecked);
    EXPECT_EQ(Line(3), Qt::Unchecked);

    TfmProcess *process = main->ProcessWindow();
    ASSERT_NE(process, nullptr);
    EXPECT_FALSE(process->isVisible());
    EXPECT_EQ(process->Work().ID, 40);
    QAction *action = main->Action("acDataProcess");
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
    EXPECT_TRUE(process->isVisible());

    // Cancelling the chooser drops the work and its processing window.
    QPointer<TfmProcess> gone = process;
    Choose(false);
    EXPECT_EQ(main->GetExperimentID(), -1);
    EXPECT_TRUE(gone.isNull());
    EXPECT_FALSE(main->Action("acDataProcess")->isEnabled());
}

// The measurement window's points reach the work's table through the main window; during
// a run the table waits with its recalculation, and Stop recalculates once, removes only an
// empty last row and keeps every measured one.
TEST_F(WorkBindingTest, PointsReachTheTableAndStopKeepsThem)
{
    Choose(true);
    TfmProcess *process = main->ProcessWindow();
    ASSERT_NE(process, nullptr);
    RecordTable &table = *process->jvmdTable;
    XYPlot plot;
    XYLine line(&plot);
    line.AddXY(1, 20);
    line.AddXY(2, 21);
    LineMarker marker(&plot), reference(&plot);
    marker.SetTag(1);
    windows[0]->SendPointToTable(windows[0], &marker, &reference, &line, true);
    ASSERT_EQ(table.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(table.AsFloatAt(0, 1), 21);
    EXPECT_DOUBLE_EQ(table.AsFloatAt(0, 2), 42); // the formula column
    EXPECT_TRUE(process->isVisible());

    // The table holds a row: Start asks whether to clear it (answered no here).
    BoxRecorder::boxes().clear();
    BoxRecorder::answers() = {QMessageBox::No};
    main->Action("acMeasureStart")->trigger();
    ASSERT_TRUE(main->Action("acMeasureStop")->isEnabled());
    ASSERT_EQ(BoxRecorder::boxes().size(), 1);
    EXPECT_EQ(BoxRecorder::boxes()[0].text, QStringLiteral("Очистить таблицу накопленных данных?"));
    EXPECT_EQ(table.RecordCount(), 1);
    EXPECT_FALSE(table.AfterPost);
    marker.SetTag(0);
    windows[1]->SendPointToTable(windows[1], &marker, &reference, &line, false);
    ASSERT_TRUE(table.Append()); // the open row for the next point
    table.Post();
    ASSERT_EQ(table.RecordCount(), 3);
    main->Action("acMeasureStop")->trigger();
    EXPECT_TRUE(table.AfterPost);
    ASSERT_EQ(table.RecordCount(), 2);
    EXPECT_DOUBLE_EQ(table.AsFloatAt(1, 1), 20);
    EXPECT_DOUBLE_EQ(table.AsFloatAt(1, 2), 40);
}

// Start checks that every record of the work has a window of its own (the camera record the
// camera window) and asks before measuring with an incomplete set-up; No starts nothing.
TEST_F(WorkBindingTest, StartAsksBeforeMeasuringWithAnIncompleteSetUp)
{
    Choose(true);
    const QString question =
        QStringLiteral("Внимание! Установка собрана не полностью.\r\nЗапустить измерения?");
    const struct {
        const char *what;
        QStringList records;
        bool camera;
        bool asks;
    } cases[] = {
        {"each record has its window", {"D347", "D347"}, false, false},
        {"a third D347 finds no free window", {"D347", "D347", "D347"}, false, true},
        {"a model no window accepts", {"X000"}, false, true},
        {"a placeholder record needs no window", {"D347", "_FAKE_", "D347"}, false, false},
        {"the camera record without a camera window", {"CAMERA", "D347"}, false, true},
        {"the camera record with the camera window", {"CAMERA", "D347"}, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<tMySensor> sensors;
        for (const QString &name : c.records) {
            tMySensor sensor;
            sensor.Name = name;
            sensors.push_back(sensor);
        }
        dmMain->Experiments.Put(40).Sensors = sensors;
        QPointer<QMdiSubWindow> camera;
        if (c.camera) {
            auto *window = new TfmMDI;
            window->Tag = -1;
            camera = main->MdiArea()->addSubWindow(window);
            camera->show();
        }
        BoxRecorder::boxes().clear();
        BoxRecorder::answers() = {QMessageBox::No};
        main->Action("acMeasureStart")->trigger();
        if (c.asks) {
            ASSERT_EQ(BoxRecorder::boxes().size(), 1);
            const ShownBox &box = BoxRecorder::boxes()[0];
            EXPECT_EQ(box.text, question);
            EXPECT_EQ(box.caption, LoadStr(Caption::Confirmation));
            EXPECT_EQ(box.icon, QMessageBox::Warning);
            EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::No);
            EXPECT_FALSE(main->Action("acMeasureStop")->isEnabled());
            EXPECT_TRUE(main->Action("acMeasureStart")->isEnabled());
        } else {
            EXPECT_TRUE(BoxRecorder::boxes().isEmpty());
            EXPECT_TRUE(main->Action("acMeasureStop")->isEnabled());
            main->Action("acMeasureStop")->trigger();
        }
        delete camera;
    }

    // Yes measures with what there is.
    BoxRecorder::boxes().clear();
    BoxRecorder::answers() = {QMessageBox::Yes};
    main->Action("acMeasureStart")->trigger();
    EXPECT_EQ(BoxRecorder::boxes().size(), 1);
    EXPECT_TRUE(main->Action("acMeasureStop")->isEnabled());
    main->Action("acMeasureStop")->trigger();
}

// The work's external program runs from the program's folder, with no shell; a file
// outside that folder is refused with a message.
TEST_F(WorkBindingTest, TheExternalProgramStaysInsideTheProgramsFolder)
{
    QFile script(folder->path("run.sh"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho ran > ran.txt\n");
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    Choose(true);
    QAction *run = main->Action("acServiceRunExt");
    ASSERT_TRUE(run->isEnabled());
    run->trigger();
    EXPECT_TRUE(WaitUntil([&] { return QFile::exists(folder->path("ran.txt")); }, 10000));
    EXPECT_TRUE(BoxRecorder::boxes().isEmpty());

    for (const char *outside : {"../run.sh", "/bin/sh", "missing.sh"}) {
        BoxRecorder::boxes().clear();
        dmMain->Experiments.Put(40).Process = tNameValueList({QStringLiteral("ExternalApp=") + outside});
        run->trigger();
        ASSERT_EQ(BoxRecorder::boxes().size(), 1) << outside;
        EXPECT_TRUE(BoxRecorder::boxes()[0].text.contains(QString::fromLatin1(outside))) << outside;
    }
}

} // namespace
