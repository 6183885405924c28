// The heat-exchange work's presentation window: choosing the work makes the two-temperature
// window, the presentation action shows it, another choice frees it; and the processing
// table it completes is completed again after a record is deleted.
#include "ShellFixture.h"

#include "catalogue/ExperimentFM.h"
#include "catalogue/MainDM.h"
#include "measure/CalibratedSensorFM.h"
#include "measure/PreProcessSetupFM.h"
#include "measure/PreProcessTplFM.h"
#include "measure/TTFM.h"
#include "processing/ProcessFM.h"
#include "processing/RecordTable.h"
#include "shell/MainFM.h"

#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <memory>

namespace
{

// Work 8 with the table of the two temperatures: t1, t2, their difference (a formula the
// window's own difference replaces) and each one's change.
const char *const kHeatWork =
    "[General]\r\nID=8\r\nParentID=-1\r\nName=\" 8. Heat\"\r\nVisible=1\r\nSensorCount=2\r\n"
    "[Measure]\r\nUsePreProcess=True\r\n"
    "[Process]\r\ntsTable.TabVisible=true\r\ntsTable.Mode=Append\r\n"
    "[Table]\r\nFieldCount=7\r\n"
    "Field0_Name=N\r\nField0_Type=Autoinc\r\nField0_ReadOnly=True\r\n"
    "Field1_Name=_T_D347\r\nField1_Type=Float\r\n"
    "Field2_Name=_D347_1\r\nField2_Type=Float\r\n"
    "Field3_Name=_D347_2\r\nField3_Type=Float\r\n"
    "Field4_Name=:_D347_1*1000\r\nField4_Type=Float\r\n"
    "Field5_Name=dt1\r\nField5_Type=Float\r\n"
    "Field6_Name=dt2\r\nField6_Type=Float\r\n"
    "[Sensor0]\r\nID=1\r\nName=D347\r\n[Sensor1]\r\nID=2\r\nName=D347\r\n";

const char *const kOtherWork =
    "[General]\r\nID=41\r\nParentID=-1\r\nName=41. Other\r\nVisible=1\r\nSensorCount=1\r\n"
    "[Process]\r\ntsTable.TabVisible=true\r\n[Sensor0]\r\nID=1\r\nName=D347\r\n";

// A damaged template: a chart count no editor writes, far beyond the lines of its section.
const char *const kDamagedWork =
    "[General]\r\nID=43\r\nParentID=-1\r\nName=43. Damaged\r\nVisible=1\r\nSensorCount=0\r\n"
    "[Process]\r\ntsChart.TabVisible=True\r\nChartCount=2000000000\r\n";

class WorkPresentationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = std::make_unique<TestProgramFolder>(
            QStringList{"UseFTDI=0", "UseCDC=0", "UseHID=0", "UseBLE=0", "Timeout=0"});
        write("experiments.txt", "8=work8.ini\r\n41=work41.ini\r\n43=work43.ini\r\n");
        write("work8.ini", kHeatWork);
        write("work43.ini", kDamagedWork);
        write("work41.ini", kOtherWork);
        dmMain = new TdmMain;
        main = std::make_unique<TfmMain>();
        BoxRecorder::boxes().clear();
    }
    void TearDown() override
    {
        main.reset();
        delete dmMain;
        dmMain = nullptr;
    }
    void write(const QString &name, const QByteArray &text)
    {
        QFile file(folder->path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    void Choose(int id)
    {
        OnNextModal([id](QWidget *modal) {
            auto *chooser = qobject_cast<TfmExperiment *>(modal);
            ASSERT_NE(chooser, nullptr);
            for (QTreeWidgetItemIterator it(chooser->tvExperiments); *it; ++it) {
                chooser->tvExperiments->setCurrentItem(*it);
                if (chooser->SelectedID() == id)
                    break;
            }
            chooser->accept();
        });
        main->acMeasureChooseExperimentExecute();
    }
    static void AddRow(RecordTable &table, double t1, double t2)
    {
        table.Append();
        table.SetValue(2, t1);
        table.SetValue(3, t2);
        table.Post();
    }
    static QStringList Rows(RecordTable &table)
    {
        QStringList rows;
        for (int r = 0; r < table.RecordCount(); ++r) {
            table.SetRecNo(r + 1);
            QStringList fields;
            for (int f = 2; f < 7; ++f)
                fields.append(table.IsNull(f) ? QStringLiteral("-")
                                              : QString::number(table.Value(f).toDouble()));
            rows.append(fields.join(QLatin1Char(' ')));
        }
        return rows;
    }

    BoxRecorder boxes;
    std::unique_ptr<TestProgramFolder> folder;
    std::unique_ptr<TfmMain> main;
};

} // namespace

TEST_F(WorkPresentationTest, HeatWorkMakesTheTwoTemperatureWindow)
{
    Choose(8);
    ASSERT_EQ(main->GetExperimentID(), 8);
    QPointer<TfmTT> tt = qobject_cast<TfmTT *>(main->GetPresentationWindow());
    ASSERT_FALSE(tt.isNull());
    EXPECT_TRUE(tt->isVisible());
    EXPECT_EQ(tt->Tag, -2);

    // The presentation action shows the same window again.
    tt->hide();
    main->acDataPreProcessExecute();
    EXPECT_TRUE(tt->isVisible());
    EXPECT_EQ(main->GetPresentationWindow(), tt.data());

    // Another work has no presentation window: the two-temperature window goes.
    Choose(41);
    ASSERT_EQ(main->GetExperimentID(), 41);
    EXPECT_TRUE(tt.isNull());
    EXPECT_EQ(main->GetPresentationWindow(), nullptr);
    main->acDataPreProcessExecute();
    EXPECT_EQ(main->GetPresentationWindow(), nullptr);
}

TEST_F(WorkPresentationTest, LeavingTheYXModesGivesTheWorkItsWindowBack)
{
    auto *sensor = new TfmCalibratedSensor;
    sensor->setWindowTitle(QStringLiteral("0 : R647"));
    sensor->Tag = 0;
    main->MdiArea()->addSubWindow(sensor)->show();
    auto *mode = main->findChild<QComboBox *>(QStringLiteral("cbMode"));
    const auto setMode = [&](int index) {
        if (index == MeasureMode::OneOfOther || index == MeasureMode::OneOfOtherByPress)
            OnNextModal([](QWidget *modal) {
                auto *chooser = qobject_cast<TfmPreProcessSetup *>(modal);
                ASSERT_NE(chooser, nullptr);
                chooser->bbOK->click();
            });
        mode->setCurrentIndex(index);
        main->cbModeChange();
    };

    // Work 8: the Y-versus-X window takes the two-temperature window's place, and any
    // other mode brings a shown two-temperature window back.
    Choose(8);
    QPointer<TfmTT> first = qobject_cast<TfmTT *>(main->GetPresentationWindow());
    ASSERT_FALSE(first.isNull());
    const std::pair<int, int> changes[] = {{MeasureMode::OneOfOther, MeasureMode::Time},
                                           {MeasureMode::OneOfOtherByPress, MeasureMode::TypedAbscissa}};
    for (const auto &[yx, other] : changes) {
        SCOPED_TRACE(other);
        setMode(yx);
        ASSERT_NE(qobject_cast<TfmPreProcessTpl *>(main->GetPresentationWindow()), nullptr);
        setMode(other);
        auto *tt = qobject_cast<TfmTT *>(main->GetPresentationWindow());
        ASSERT_NE(tt, nullptr);
        EXPECT_TRUE(tt->isVisible());
        EXPECT_EQ(tt->Tag, -2);
        EXPECT_EQ(main->XListIndex(), -100);
        // Another mode change keeps the window it has.
        setMode(MeasureMode::ByPress);
        EXPECT_EQ(main->GetPresentationWindow(), tt);
    }
    EXPECT_TRUE(first.isNull());

    // A work without a window of its own is left without one.
    Choose(41);
    setMode(MeasureMode::OneOfOther);
    ASSERT_NE(qobject_cast<TfmPreProcessTpl *>(main->GetPresentationWindow()), nullptr);
    setMode(MeasureMode::Time);
    EXPECT_EQ(main->GetPresentationWindow(), nullptr);
}

TEST_F(WorkPresentationTest, DeletingARecordCompletesTheTableAgain)
{
    Choose(8);
    auto *tt = qobject_cast<TfmTT *>(main->GetPresentationWindow());
    TfmProcess *process = main->ProcessWindow();
    ASSERT_NE(tt, nullptr);
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(main->PresentationProcess(), &process->TableForPresentation());
    RecordTable &table = *process->jvmdTable;
    AddRow(table, 30.5, 20);
    AddRow(table, 25, 35);
    AddRow(table, 40, 45);
    tt->FillProcessTable(main->PresentationProcess());
    // The formula of the difference column computes nothing while the window completes it.
    EXPECT_EQ(Rows(table), (QStringList{"20 30.5 10.5 - -", "25 35 10 5 4.5", "40 45 5 15 10"}));

    // The first record goes (after the question); the new first row has no changes.
    table.First();
    process->acTableDropRecordExecute();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(Rows(table), (QStringList{"25 35 10 - -", "40 45 5 15 10"}));
}

TEST_F(WorkPresentationTest, DamagedTemplateIsRefusedWithAMessageAndAnotherWorkStillOpens)
{
    Choose(43);
    EXPECT_EQ(main->GetExperimentID(), -1);
    EXPECT_EQ(main->ProcessWindow(), nullptr);
    ASSERT_EQ(BoxRecorder::boxes().size(), 1);
    EXPECT_TRUE(BoxRecorder::boxes()[0].text.contains("43. Damaged"));
    EXPECT_TRUE(BoxRecorder::boxes()[0].text.contains("ChartCount=2000000000"));

    Choose(41);
    EXPECT_EQ(main->GetExperimentID(), 41);
    EXPECT_NE(main->ProcessWindow(), nullptr);
}
