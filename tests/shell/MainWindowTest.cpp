/*
 * Tests for the main window's lifetime and settings loading. The fixture sets the program file
 * name to a path inside a fresh temporary folder, so a test decides which files sit beside the
 * program by copying them there. The tests cover deleting the window while measurement-like
 * children are still open, reading the default settings from the copied file, and failing
 * construction when no settings file exists.
 */
#include "shell/MainFM.h"

#include "core/Exceptions.h"
#include "core/Settings.h"
#include "platform/ProgramPath.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

class MainWindowTest : public ::testing::Test
{
protected:
    // The program file name is reset in TearDown, so the temporary folder's path does not outlast
    // the test.
    void SetUp() override { SetProgramFileName(m_dir.filePath(QStringLiteral("Veltrin"))); }
    void TearDown() override { SetProgramFileName(QString()); }
    QTemporaryDir m_dir;
};

// A measurement-like child: as it ends it notes whether the main window is still whole.
class ChildWindow : public QWidget
{
public:
    ChildWindow(QWidget *main, QStringList *ends) : m_main(main), m_ends(ends) {}
    ~ChildWindow() override
    {
        // qobject_cast goes by the object's dynamic type, which stays TfmMain only until TfmMain's
        // own destructor finishes. A child destroyed later, by the QWidget base destructor,
        // records "half".
        m_ends->append(qobject_cast<TfmMain *>(m_main) ? QStringLiteral("whole") : QStringLiteral("half"));
    }

private:
    QWidget *m_main;
    QStringList *m_ends;
};

} // namespace

TEST_F(MainWindowTest, EndsWithMeasurementWindowsOpen)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELTRIN_BIN_DIR "/Veltrin.cfg"),
                            m_dir.filePath(QStringLiteral("Veltrin.cfg"))));
    QStringList ends;
    auto *main = new TfmMain;
    main->resize(800, 600);
    main->show();
    main->Timer(QStringLiteral("tmStartup"))->stop();
    for (int i = 0; i < 3; ++i) {
        QMdiSubWindow *window = main->MdiArea()->addSubWindow(new ChildWindow(main, &ends));
        window->show();
    }
    main->MdiArea()->tileSubWindows();
    // Activating a child ensures the deletion below runs while a subwindow is active; the
    // assertion checks this.
    main->MdiArea()->activateNextSubWindow();
    ASSERT_NE(main->MdiArea()->activeSubWindow(), nullptr);
    // The program's end deletes the main window without closing it first.
    delete main;
    // Three "whole" entries mean that every child was destroyed while the main window was still a
    // TfmMain.
    EXPECT_EQ(ends, QStringList({"whole", "whole", "whole"}));
}

TEST_F(MainWindowTest, LoadsTheDefaultSettingsBesideTheProgram)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELTRIN_BIN_DIR "/Veltrin.cfg"),
                            m_dir.filePath(QStringLiteral("Veltrin.cfg"))));
    TfmMain window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Велтрин"));
    tSettings *settings = window.Settings();
    EXPECT_EQ(settings->GetFileName(), m_dir.filePath(QStringLiteral("Veltrin.cfg")));
    // The defaults that the device code relies on.
    struct Case {
        const char *key, *value;
    } cases[] = {
        {"UseFTDI", "1"},
        {"UseHID", "0"},
        {"UseCDC", "0"},
        {"UseBLE", "0"},
        {"Timeout", "5000"},
        {"IgnoreCD", "0"},
        {"DefCDCSpeed", "38400"},
        {"CDCSpeedUp", "1"},
        {"Latency", "16"},
        {"InSize", "4096"},
        {"OutSize", "4096"},
        {"FixWine", "1"},
        {"MaxPackets", "100"},
        {"HID_SendReportID", "2"},
        {"HID_RecvReportID", "1"},
        {"BLEScanTime", "2000"},
        {"BLEServiceUUID", "65504"},
        {"BLEWriteCharacteristic", "65505"},
        {"BLESubscribeCharacteristic", "65505"},
        {"CheckBluetoothTimeout", "1000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(settings->GetSettingByName(QString::fromUtf8(c.key)), QString::fromUtf8(c.value)) << c.key;
}

// No settings file is copied into the temporary folder here, so there is nothing beside the
// program to load.
TEST_F(MainWindowTest, MissingSettingsFileEndsConstruction)
{
    // The constructor cleans up and raises a plain error with the same message.
    EXPECT_THROW(TfmMain window, Exception);
}
