// What the start routine prepares before the log and the windows: a driver table that
// cannot bind while no program log exists warns with the program's warning box, and the
// windows' captions stay exactly as the program sets them.
#include "ShellFixture.h"

#include "core/BLELibrary.h"
#include "core/FTDILibrary.h"
#include "core/LogFile.h"
#include "platform/DynamicLibrary.h"
#include "platform/widgets/QtDialogLanguage.h"
#include "shell/Application.h"

#include <QAbstractButton>
#include <QMessageBox>

// Restores what PrepareApplication changes in the test program.
class PreparedApplication : public ::testing::Test
{
protected:
    void SetUp() override { PrepareApplication(); }
    void TearDown() override
    {
        RemoveQtDialogLanguage();
        tFTDILibrary::SetWarningHandler(nullptr);
        tBLELibrary::SetWarningHandler(nullptr);
        tFTDILibrary::Release();
        tBLELibrary::Release();
        DynamicLibrary::setSearchFolder(QString());
        ProgramLog = m_log;
        QApplication::setApplicationName(m_name);
        QApplication::setWindowIcon(m_icon);
    }

private:
    QString m_name = QApplication::applicationName();
    QIcon m_icon = QApplication::windowIcon();
    tLogFile *m_log = ProgramLog;
};

TEST_F(PreparedApplication, WindowTitlesGetNoDisplayName)
{
    // A display name of its own would be added to every title by the desktop (message
    // boxes "Внимание — ..."). Unset, it follows the application name.
    QApplication::setApplicationName(QStringLiteral("probe"));
    EXPECT_EQ(QApplication::applicationDisplayName(), QStringLiteral("probe"));
}

TEST_F(PreparedApplication, DriverTablesThatCannotBindShowTheWarningBox)
{
    const struct {
        const char *name;
        bool (*bind)();
        const char *text;
    } cases[] = {
        {"FTDI",
         [] {
             tFTDILibrary::Release();
             return tFTDILibrary::Instance()->IsLoaded();
         },
         "Использование интерфейса FTDI невозможно!\r\nПричина: "},
        {"BLE",
         [] {
             tBLELibrary::Release();
             return tBLELibrary::Instance()->IsLoaded();
         },
         "Использование интерфейса BLE невозможно!\r\nПричина: "},
    };
    QTemporaryDir empty;
    DynamicLibrary::setSearchFolder(empty.path());
    ProgramLog = nullptr;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        BoxRecorder boxes;
        EXPECT_FALSE(c.bind());
        ASSERT_EQ(BoxRecorder::boxes().size(), 1);
        const ShownBox box = BoxRecorder::boxes()[0];
        EXPECT_TRUE(box.text.startsWith(QString::fromUtf8(c.text))) << box.text.toStdString();
        EXPECT_EQ(box.caption, QStringLiteral("Внимание"));
        EXPECT_EQ(box.icon, QMessageBox::Warning);
        EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
}

// Qt's own texts read in the program's language, and its file dialogs are Qt's own, which
// use them.
TEST_F(PreparedApplication, StandardButtonsAndDialogsSpeakRussian)
{
    EXPECT_TRUE(QApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
    QMessageBox box(QMessageBox::Question, QStringLiteral("?"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(u'&'), QStringLiteral("Да"));
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove(u'&'), QStringLiteral("Нет"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove(u'&'), QStringLiteral("Отмена"));
}
