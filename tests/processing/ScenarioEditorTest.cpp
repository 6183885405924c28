// The chooser's scenario editor with the real set-up dialog: the files it writes (read
// back by another ini reader), the catalogue lines, and which file Edit and Delete touch.
#include "IniReadBack.h"
#include "catalogue/ExperimentFM.h"
#include "catalogue/ExperimentWindows.h"
#include "catalogue/MainDM.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"
#include "platform/widgets/InputQuery.h"
#include "platform/widgets/MessageBox.h"
#include "processing/ProcessSetupFM.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace
{

// A window that writes the sensor section the way a measurement window does.
struct SensorWindow : tExperimentSensorWindow {
    // Stands in for a measurement window: the editor asks it for its model code and has it write
    // its own sensor section, here only Name set to that code.
    explicit SensorWindow(QString code) : Code(std::move(code)) {}
    QString GetModelCode() const override { return Code; }
    void InitExperiment(const tMySensor &) override {}
    void SaveExperiment(IniFile &ini, const QString &section) override
    {
        ini.writeString(section, QStringLiteral("Name"), Code);
    }
    QString Code;
};

// Writes Name=CAMERA into the section it is handed; the Add test finds it in Sensor0.
struct CameraWindow : tExperimentCameraWindow {
    void SaveExperiment(IniFile &ini, const QString &section) override
    {
        ini.writeString(section, QStringLiteral("Name"), QStringLiteral("CAMERA"));
    }
};

// Gives the editor its child windows and a real set-up dialog that answers itself.
struct Host : tScenarioEditorHost {
    std::vector<tScenarioChildWindow> ChildWindows() override { return Children; }
    std::unique_ptr<tExperimentProcessSetup> CreateProcessSetup(QWidget *owner) override
    {
        auto setup = std::make_unique<TfmProcessSetup>(owner);
        // Stays -1 when the editor asks for no dialog, which is how the tests see that none was
        // shown.
        Synch = -1;
        // Answer the modal dialog once it runs, noting the state of its box.
        TfmProcessSetup *dialog = setup.get();
        // A zero-delay timer fires once an event loop runs, which for a modal dialog is inside its
        // own loop; with the dialog as context, the call is dropped if the dialog is gone first.
        QTimer::singleShot(0, dialog, [this, dialog] {
            // Records the sync box as 2 for enabled plus 1 for checked, so 3 means enabled and
            // checked and 0 means disabled and cleared.
            Synch = (dialog->chSynch->isEnabled() ? 2 : 0) + (dialog->chSynch->isChecked() ? 1 : 0);
            // The cancel case sets Accept to false to reject the dialog.
            Accept ? dialog->accept() : dialog->reject();
        });
        return setup;
    }
    std::vector<tScenarioChildWindow> Children;
    bool Accept = true;
    int Synch = -1;
};

class ScenarioEditorTest : public testing::Test
{
protected:
    // Points the global module and editor host at this fixture, makes every message box answer Yes
    // and every input query return true, and creates the scenario folder Add writes into.
    void SetUp() override
    {
        dmMain = &module;
        TfmExperiment::SetEditorHost(&host);
        SetMessageBoxHook([](const QString &, const QString &, QMessageBox::Icon,
                             QMessageBox::StandardButtons) { return QMessageBox::Yes; });
        SetInputQueryHook([this](const QString &, const QString &, QString &value) {
            // A null title leaves the value the editor proposes.
            if (!title.isNull())
                value = title;
            return true;
        });
        QDir(dir.path()).mkpath("scenario");
    }
    // Undoes each global pointer and hook, since module and host die with the fixture.
    void TearDown() override
    {
        SetInputQueryHook({});
        SetMessageBoxHook(nullptr);
        TfmExperiment::SetEditorHost(nullptr);
        dmMain = nullptr;
    }
    void writeFile(const QString &name, const QString &text)
    {
        QDir().mkpath(QFileInfo(dir.filePath(name)).absolutePath());
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Files are stored in Cp1251, so non-Latin names go through the same encoding the editor
        // reads.
        file.write(ToCp1251(text));
    }
    QString readFile(const QString &name)
    {
        QFile file(dir.filePath(name));
        // A missing file reads as an empty string.
        return file.open(QIODevice::ReadOnly) ? FromCp1251(file.readAll()) : QString();
    }
    std::unique_ptr<TfmExperiment> open()
    {
        // The catalogue name is relative; the Add test shows files land under the temporary
        // folder, not the current directory.
        return std::make_unique<TfmExperiment>(nullptr, QStringLiteral("experiments.txt"), dir.path());
    }
    static void select(TfmExperiment &form, const QString &text)
    {
        // Searches the whole tree for the exact text and selects the first match; the ASSERT ends
        // only this helper.
        const auto items = form.tvExperiments->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(items.isEmpty());
        items.front()->setSelected(true);
    }

    TdmMain module;
    Host host;
    QTemporaryDir dir;
    QString title;
};

TEST_F(ScenarioEditorTest, AddWritesBesideTheCatalogueWithSensorSections)
{
    // The highest existing ID is 26, so Add gives 27 and the file name 027scn.ini.
    writeFile("scenario/026scn.ini", "[General]\r\nName=Old\r\nSensorCount=0\r\n");
    writeFile("experiments.txt", "26=scenario\\026scn.ini\r\n");
    SensorWindow first("D347"), second("V841");
    CameraWindow camera;
    // Three windows write sensor sections and the entry with neither window writes none; the
    // sections run from the camera in Sensor0 to the first sensor window in Sensor2.
    host.Children = {
        {0, &first, nullptr}, {1, &second, nullptr}, {-1, nullptr, &camera}, {-5, nullptr, nullptr}};
    title = QStringLiteral("Новая работа");
    // The current directory is not where the files go.
    const QString previous = QDir::currentPath();
    QTemporaryDir elsewhere;
    QDir::setCurrent(elsewhere.path());
    auto form = open();
    form->sbAddClick();
    QDir::setCurrent(previous);

    // Two sensor windows leave the sync box enabled and checked.
    EXPECT_EQ(host.Synch, 3); // enabled and checked
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    IniSectionsRead read;
    ASSERT_TRUE(ReadBackIni(dir.filePath("scenario/027scn.ini"), read));
    EXPECT_EQ(read["General"], (QMap<QString, QString>{{"ID", "27"},
                                                       {"ParentID", "-1"},
                                                       {"Name", "Новая работа"},
                                                       {"Visible", "1"},
                                                       {"SensorCount", "3"}}));
    EXPECT_EQ(read["Sensor2"]["Name"], "D347");
    EXPECT_EQ(read["Sensor1"]["Name"], "V841");
    EXPECT_EQ(read["Sensor0"]["Name"], "CAMERA");
    EXPECT_EQ(read["Process"]["Syncronized"], "1");
    // The old line keeps its backslash and the new line uses a forward slash, each ending in CRLF.
    EXPECT_EQ(readFile("experiments.txt"), "26=scenario\\026scn.ini\r\n27=scenario/027scn.ini\r\n");
    // The module's catalogue gets the new scenario with its three sensors, and the tree shows it.
    ASSERT_NE(dmMain->Experiments.Find(27), nullptr);
    EXPECT_EQ(dmMain->Experiments.Find(27)->Sensors.size(), 3u);
    EXPECT_FALSE(form->tvExperiments->findItems("Новая работа", Qt::MatchExactly).isEmpty());
}

TEST_F(ScenarioEditorTest, AddWithoutWindowsAndWithOne)
{
    writeFile("experiments.txt", "1=scenario/001scn.ini\r\n");
    writeFile("scenario/001scn.ini", "[General]\r\nName=First\r\n");
    auto form = open();
    form->sbAddClick();
    IniSectionsRead read;
    ASSERT_TRUE(ReadBackIni(dir.filePath("scenario/002scn.ini"), read));
    EXPECT_EQ(read.keys(), QStringList{"General"});
    EXPECT_EQ(read["General"]["SensorCount"], "0");
    // With no child window no set-up dialog is created and only the General section is written.
    EXPECT_EQ(host.Synch, -1); // no dialog

    SensorWindow only("D347");
    host.Children = {{0, &only, nullptr}};
    form->sbAddClick();
    // With one sensor window the box is disabled and unchecked, and Syncronized is written as 0.
    EXPECT_EQ(host.Synch, 0); // disabled and cleared
    ASSERT_TRUE(ReadBackIni(dir.filePath("scenario/003scn.ini"), read));
    EXPECT_EQ(read["Sensor0"]["Name"], "D347");
    EXPECT_EQ(read["Process"]["Syncronized"], "0");

    // A cancelled set-up leaves the General section and no catalogue line.
    host.Accept = false;
    // The General section is written before the dialog, so it stays when the dialog is rejected,
    // but no catalogue line is added.
    form->sbAddClick();
    ASSERT_TRUE(ReadBackIni(dir.filePath("scenario/004scn.ini"), read));
    EXPECT_EQ(read.keys(), QStringList{"General"});
    EXPECT_FALSE(readFile("experiments.txt").contains("4="));
}

TEST_F(ScenarioEditorTest, EditWritesTheFileTheCatalogueNames)
{
    // The catalogue names a file outside the scenario folder under a name of its own.
    writeFile("other/work5.ini", "[General]\r\nName=05. Old\r\nSensorCount=1\r\n[Sensor0]\r\nName=D347\r\n");
    writeFile("experiments.txt", "5=other/work5.ini\r\n");
    auto form = open();
    select(*form, "05. Old");
    title = QStringLiteral("Renamed");
    form->sbEditClick();
    // Edit writes back to the file the catalogue names and creates no scenario/005scn.ini.
    EXPECT_FALSE(QFile::exists(dir.filePath("scenario/005scn.ini")));
    IniSectionsRead read;
    ASSERT_TRUE(ReadBackIni(dir.filePath("other/work5.ini"), read));
    EXPECT_EQ(read["General"]["Name"], "Renamed");
    // The Process section comes from the accepted dialog.
    EXPECT_EQ(read["Process"]["ChartCount"], "1");
    EXPECT_EQ(dmMain->Experiments.Find(5)->Name, "Renamed");
    EXPECT_EQ(dmMain->Experiments.Find(5)->Sensors.size(), 1u);
}

TEST_F(ScenarioEditorTest, DeleteRemovesOnlyAFileOfTheScenarioFolder)
{
    writeFile("scenario/003scn.ini", "[General]\r\nName=Inside\r\n");
    writeFile("keep.ini", "[General]\r\nName=Outside\r\n");
    writeFile("experiments.txt", "3=scenario/003scn.ini\r\n4=keep.ini\r\nx=y\r\n");
    auto form = open();
    select(*form, "Outside");
    // A file outside the scenario folder is kept, though its catalogue entry goes.
    form->sbDeleteClick();
    EXPECT_TRUE(QFile::exists(dir.filePath("keep.ini")));
    EXPECT_FALSE(dmMain->Experiments.Contains(4));
    select(*form, "Inside");
    form->sbDeleteClick();
    EXPECT_FALSE(QFile::exists(dir.filePath("scenario/003scn.ini")));
    // Only the numbered entries are removed; the "x=y" line stays.
    EXPECT_EQ(readFile("experiments.txt"), "x=y\r\n");
    EXPECT_EQ(form->tvExperiments->topLevelItemCount(), 0);
}

} // namespace
