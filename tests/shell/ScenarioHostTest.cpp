// The chooser's scenario editor inside the running program: Add takes the main window's
// open measurement windows and opens the processing set-up dialog over them.
#include "ShellFixture.h"

#include "catalogue/ExperimentFM.h"
#include "catalogue/MainDM.h"
#include "measure/MeasureMDIFM.h"
#include "platform/IniFile.h"
#include "platform/widgets/InputQuery.h"
#include "processing/ProcessSetupFM.h"
#include "shell/MainFM.h"

#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace
{

// Every device search is turned off; the list holds one scenario, so Add is expected to write the
// next file, 002scn.ini.
TEST(ScenarioEditorHost, ChooserAddOpensTheSetUpDialogOverTheOpenWindows)
{
    TestProgramFolder folder({"UseFTDI=0", "UseCDC=0", "UseHID=0", "UseBLE=0"});
    {
        QFile list(folder.path("experiments.txt"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("1=scenario/001scn.ini\r\n");
        QDir(folder.path("")).mkpath("scenario");
        QFile scenario(folder.path("scenario/001scn.ini"));
        ASSERT_TRUE(scenario.open(QIODevice::WriteOnly));
        scenario.write("[General]\r\nName=First\r\nSensorCount=0\r\n");
    }
    // The data module is created before the main window, then deleted and set back to null at the
    // end.
    dmMain = new TdmMain;
    BoxRecorder boxes;
    // The hook answers the name prompt without a dialog.
    SetInputQueryHook([](const QString &, const QString &, QString &value) {
        value = QStringLiteral("Work from windows");
        return true;
    });
    {
        TfmMain main;
        for (const char *code : {"D377", "V547"}) {
            auto *window = new TfmMeasureMDI;
            // Tag is the count before adding, so the windows get 0 and 1.
            window->Tag = int(main.MeasureWindows().size());
            window->ModelCode = QString::fromLatin1(code);
            main.MdiArea()->addSubWindow(window)->show();
        }
        QStringList entries;
        int synch = -1;
        // Runs inside the modal set-up dialog's event loop: records its entries, encodes enabled
        // as 2 plus checked as 1, then accepts so sbAddClick can return.
        QTimer::singleShot(0, [&] {
            auto *setup = qobject_cast<TfmProcessSetup *>(QApplication::activeModalWidget());
            ASSERT_NE(setup, nullptr);
            entries = setup->SensorEntries;
            synch = (setup->chSynch->isEnabled() ? 2 : 0) + (setup->chSynch->isChecked() ? 1 : 0);
            setup->accept();
        });
        TfmExperiment chooser(&main, QStringLiteral("experiments.txt"));
        chooser.sbAddClick();
        EXPECT_EQ(entries, (QStringList{"D377", "V547"}));
        EXPECT_EQ(synch, 3); // two sensors: enabled and ticked
        // After acceptance the new scenario file records both sensors and one chart.
        IniFile ini(folder.path("scenario/002scn.ini"));
        EXPECT_EQ(ini.readString("General", "SensorCount", ""), "2");
        EXPECT_EQ(ini.readString("Process", "ChartCount", ""), "1");
    }
    SetInputQueryHook({});
    delete dmMain;
    dmMain = nullptr;
}

} // namespace
