// A laboratory work that names more sensors than the hub holds, chosen in the main window
// against an emulated hub with empty ports: only the port with a sensor gets a window, and
// the empty ports get neither a window nor a command.
#include "SensorHubFixture.h"

#include "catalogue/ExperimentFM.h"
#include "measure/MeasureMDIFM.h"

#include <QAction>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <memory>

namespace
{

// Three D377 records; the hub below holds one D377.
const char *const kScenario =
    "[General]\r\nID=41\r\nParentID=-1\r\nName=41. Three thermometers\r\nVisible=1\r\nSensorCount=3\r\n"
    "[Process]\r\ntsTable.TabVisible=true\r\n"
    "[Table]\r\nFieldCount=1\r\nField0_Name=_D377\r\nField0_Type=Float\r\nField0_Visible=True\r\n"
    "[Sensor0]\r\nID=1\r\nName=D377\r\n[Sensor1]\r\nID=2\r\nName=D377\r\n[Sensor2]\r\nID=3\r\nName=D377\r\n";

class EmptyPortBindingTest : public SensorHubFixture
{
protected:
    void SetUp() override
    {
        SetUpHub();
        emu::SensorSettings sensor;
        sensor.minValue = "-20";
        sensor.maxValue = "120";
        hub.Engine().SetSensor(kSensorPort, sensor);
        ASSERT_NO_FATAL_FAILURE(StartHub());
        writeFile("experiments.txt", "41=work41.ini\r\n");
        writeFile("work41.ini", kScenario);
        MakeMain();
        main->acMeasureConnectExecute();
        ASSERT_EQ(main->SensorList()->topLevelItemCount(), 4);
        ASSERT_EQ(main->MeasureWindows().size(), 1);
    }
    void writeFile(const char *name, const char *text)
    {
        QFile file(folder->path(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    void ChooseWork()
    {
        OnNextModal([](QWidget *modal) {
            auto *chooser = qobject_cast<TfmExperiment *>(modal);
            ASSERT_NE(chooser, nullptr);
            for (QTreeWidgetItemIterator it(chooser->tvExperiments); *it; ++it) {
                chooser->tvExperiments->setCurrentItem(*it);
                if (chooser->SelectedID() == 41)
                    break;
            }
            chooser->accept();
        });
        main->Action("acMeasureChooseExperiment")->trigger();
    }
    // Ports other than the sensor's that a command reached since the log was cleared.
    QList<int> EmptyPortsAsked()
    {
        QList<int> ports;
        for (const emu::ConnectRecord &record : hub.Engine().ConnectLog())
            if (record.port != kSensorPort && !ports.contains(record.port))
                ports.append(record.port);
        return ports;
    }
    void ExpectOnlyTheSensorsWindow()
    {
        const QList<TfmMeasureMDI *> windows = main->MeasureWindows();
        ASSERT_EQ(windows.size(), 1);
        EXPECT_EQ(windows[0]->Tag, kSensorPort);
        for (int line : {0, 2, 3}) {
            EXPECT_EQ(main->FindMeasureWindow(line), nullptr) << line;
            EXPECT_EQ(main->SensorList()->topLevelItem(line)->checkState(0), Qt::Unchecked) << line;
        }
        EXPECT_TRUE(EmptyPortsAsked().isEmpty()) << EmptyPortsAsked().size();
        for (const ShownBox &box : BoxRecorder::boxes())
            ADD_FAILURE() << box.text.toStdString();
    }
};

TEST_F(EmptyPortBindingTest, AWorkOpensNoWindowForAnEmptyPort)
{
    hub.Engine().ClearConnectLog();
    ChooseWork();
    ASSERT_EQ(main->GetExperimentID(), 41);
    ExpectOnlyTheSensorsWindow();
    EXPECT_EQ(main->FindMeasureWindow(kSensorPort)->SensorCode, QStringLiteral("D377"));

    // A new search binds the work again, with the same result.
    hub.Engine().ClearConnectLog();
    main->acMeasureListExecute();
    ExpectOnlyTheSensorsWindow();
}

// Whoever ticks the line of an empty port (the user cannot: it is not checkable), the tick
// does not stay and no window opens.
TEST_F(EmptyPortBindingTest, TheLineOfAnEmptyPortCannotBeTicked)
{
    hub.Engine().ClearConnectLog();
    for (int line : {0, 2, 3})
        main->SensorList()->topLevelItem(line)->setCheckState(0, Qt::Checked);
    ExpectOnlyTheSensorsWindow();
}

} // namespace
