// A driver table that cannot bind while no program log exists warns through the window
// layer: the program's warning box.
#include "ShellFixture.h"

#include "core/BLELibrary.h"
#include "core/FTDILibrary.h"
#include "core/LogFile.h"
#include "platform/DynamicLibrary.h"
#include "shell/DriverWarnings.h"

TEST(DriverWarnings, TablesThatCannotBindShowTheWarningBox)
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
    tLogFile *previous = ProgramLog;
    ProgramLog = nullptr;
    InstallDriverWarningHandlers();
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
    tFTDILibrary::SetWarningHandler(nullptr);
    tBLELibrary::SetWarningHandler(nullptr);
    ProgramLog = previous;
    tFTDILibrary::Release();
    tBLELibrary::Release();
    DynamicLibrary::setSearchFolder(QString());
}
