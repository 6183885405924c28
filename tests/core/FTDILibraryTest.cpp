// Run-time binding of the FTDI driver table: a missing library, a library that lacks a
// function, the stand-in, and our own library over libftdi1.
#include "CapturedLog.h"
#include "FtdiStandInDevice.h"

#include "core/Exceptions.h"
#include "core/Library.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// The second log line, and the start of the window warning, whenever binding fails.
const QString NotUsable = QStringLiteral("Использование интерфейса FTDI невозможно!");

QStringList g_warnings;
void RecordWarning(const QString &text)
{
    g_warnings.append(text);
}

} // namespace

// Binding from an empty folder fails and logs exactly two lines: the load error with its reason,
// then NotUsable. Making the library reachable afterwards changes nothing, because Instance keeps
// returning the same unloaded table and logs nothing more.
TEST(FTDILibrary, MissingLibraryLogsTwoLinesAndIsNeverBoundAgain)
{
    QTemporaryDir empty;
    CapturedLog log;
    {
        FtdiStandIn binding(empty.path());
        tFTDILibrary *table = tFTDILibrary::Instance();
        EXPECT_FALSE(table->IsLoaded());
        const QStringList lines = log.Texts();
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines[0].startsWith(
            QStringLiteral("Системная ошибка : Невозможно загрузить библиотеку libftd2xx.so.\r\nПричина: ")))
            << lines[0].toStdString();
        EXPECT_EQ(lines[1], NotUsable);

        // The library appearing later changes nothing until the table is released.
        DynamicLibrary::setSearchFolder(StandInFolder());
        EXPECT_EQ(tFTDILibrary::Instance(), table);
        EXPECT_FALSE(tFTDILibrary::Instance()->IsLoaded());
        EXPECT_EQ(log.Texts().size(), 2);

        // Every FTDI open then fails with the table's text.
        tSettings config;
        config.SetSettingByName(QStringLiteral("Timeout"), QStringLiteral("0"));
        // With the table unloaded, an FTDI device cannot open and Init reports the table's own
        // message.
        tDevice device(QStringLiteral("4627"), DeviceType::FTDI, &config, false);
        QString message;
        EXPECT_FALSE(device.Init(message));
        EXPECT_EQ(message, QStringLiteral("??? Библиотека доступа через интерфейс FTDI не загружена!"));
        // A request fails too; the table's text is logged only when logging was asked.
        const uint8_t info[] = {'I', 0};
        // With its logging flag false, SendRequest fails silently. With it true, the table's
        // message is logged once.
        log.Clear();
        EXPECT_FALSE(device.SendRequest(info, 2, nullptr, 0, 500, false));
        EXPECT_TRUE(log.Texts().isEmpty());
        EXPECT_FALSE(device.SendRequest(info, 2, nullptr, 0, 500, true));
        EXPECT_EQ(log.Texts(), QStringList{message});
        // Stop, Cleanup and Once must also cope with the unbound table: the first two do not throw
        // and Once returns false.
        EXPECT_NO_THROW(device.Stop());
        EXPECT_NO_THROW(device.Cleanup());
        tPacket packet;
        EXPECT_FALSE(device.Once(1, packet));
    }
}

TEST(FTDILibrary, LibraryLackingOneFunctionIsNotLoaded)
{
    CapturedLog log;
    // This library lacks FT_W32_GetLastError, so binding stops at that lookup and logs the same
    // two-line pattern.
    FtdiStandIn binding(QStringLiteral(VELTRIN_TEST_BIN_DIR "/ftdi-standin-incomplete"));
    EXPECT_FALSE(tFTDILibrary::Instance()->IsLoaded());
    const QStringList lines = log.Texts();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(
        lines[0].startsWith(QStringLiteral("Системная ошибка : Невозможно получить адрес процедуры "
                                           "FT_W32_GetLastError из библиотеки libftd2xx.so.\r\nПричина: ")))
        << lines[0].toStdString();
    EXPECT_EQ(lines[1], NotUsable);
}

TEST(FTDILibrary, WithoutProgramLogTheWarningGoesToTheWindowLayer)
{
    QTemporaryDir empty;
    // The handler and ProgramLog are restored before any ASSERT can return early, so later tests
    // keep the usual log.
    tLogFile *previous = ProgramLog;
    ProgramLog = nullptr;
    g_warnings.clear();
    tFTDILibrary::SetWarningHandler(RecordWarning);
    {
        FtdiStandIn binding(empty.path());
        EXPECT_FALSE(tFTDILibrary::Instance()->IsLoaded());
    }
    tFTDILibrary::SetWarningHandler(nullptr);
    ProgramLog = previous;
    ASSERT_EQ(g_warnings.size(), 1);
    // Without a program log, the handler receives a single text: NotUsable followed by the reason.
    EXPECT_TRUE(g_warnings[0].startsWith(NotUsable + QStringLiteral("\r\nПричина: Системная ошибка : ")));
}

TEST(FTDILibrary, StandInBindsAndReleaseIsSafeToRepeat)
{
    CapturedLog log;
    FtdiStandIn binding;
    tFTDILibrary *table = tFTDILibrary::Instance();
    ASSERT_TRUE(table->IsLoaded());
    EXPECT_TRUE(log.Texts().isEmpty());
    // Adapters added at locations 0x21 and 0x1213 are listed in the order they were added.
    binding.Add(0x21);
    binding.Add(0x1213);
    FT_DWORD count = 0;
    ASSERT_EQ(table->FT_CreateDeviceInfoList(&count), FT_OK);
    ASSERT_EQ(count, 2u);
    FT_DEVICE_LIST_INFO_NODE nodes[2];
    ASSERT_EQ(table->FT_GetDeviceInfoList(nodes, &count), FT_OK);
    EXPECT_EQ(nodes[0].LocId, 0x21u);
    EXPECT_EQ(nodes[1].LocId, 0x1213u);

    // A second Release does nothing and does not throw. The next Instance binds the library again.
    tFTDILibrary::Release();
    EXPECT_NO_THROW(tFTDILibrary::Release());
    EXPECT_TRUE(tFTDILibrary::Instance()->IsLoaded()); // bound anew after a release
}

TEST(FTDILibrary, GetProcNamesTheMissingFunctionAndTheLibrary)
{
    DynamicLibrary::setSearchFolder(StandInFolder());
    tLibrary library(QStringLiteral("libftd2xx.so"));
    // The library converts to a non-null handle once it has loaded.
    EXPECT_NE(static_cast<void *>(library), nullptr);
    EXPECT_NE(library.GetProc("FT_W32_ReadFile"), nullptr);
    try {
        // A missing function throws an Exception whose message names both the function and the
        // library.
        library.GetProc("FT_NoSuchFunction");
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().contains(
            QStringLiteral("FT_NoSuchFunction из библиотеки libftd2xx.so.\r\nПричина: ")))
            << e.message().toStdString();
    }
    DynamicLibrary::setSearchFolder(QString());
    // With the search folder reset, loading an unknown library throws from the constructor.
    EXPECT_THROW(tLibrary(QStringLiteral("libveltrin-no-such-library.so")), Exception);
}

TEST(FTDILibrary, OurLibftdiLibraryBindsAndListsTheAttachedAdapters)
{
    CapturedLog log;
    FtdiStandIn binding(QStringLiteral(VELTRIN_BIN_DIR));
    tFTDILibrary *table = tFTDILibrary::Instance();
    ASSERT_TRUE(table->IsLoaded()) << log.Texts().join(QLatin1Char('\n')).toStdString();
    // count starts at 99, so the call must overwrite it. On a machine without /dev/bus/usb it must
    // become 0.
    FT_DWORD count = 99;
    ASSERT_EQ(table->FT_CreateDeviceInfoList(&count), FT_OK);
    if (!QDir(QStringLiteral("/dev/bus/usb")).exists()) {
        EXPECT_EQ(count, 0u); // a machine without USB has no adapters
    }
    // One extra node keeps data() valid even when count is 0.
    std::vector<FT_DEVICE_LIST_INFO_NODE> nodes(count + 1);
    FT_DWORD listed = count;
    ASSERT_EQ(table->FT_GetDeviceInfoList(nodes.data(), &listed), FT_OK);
    EXPECT_EQ(listed, count);

    // Nothing is at location 0: the open fails cleanly with the system's reason.
    FT_HANDLE handle =
        table->FT_W32_CreateFile(nullptr, FT_GENERIC_READ | FT_GENERIC_WRITE, 0, nullptr, FT_OPEN_EXISTING,
                                 FT_FILE_ATTRIBUTE_NORMAL | FT_OPEN_BY_LOCATION, nullptr);
    EXPECT_EQ(handle, FT_INVALID_HANDLE_VALUE);
    // A handle that was never opened is refused, not dereferenced.
    FT_DWORD status = 0;
    // A made-up handle such as 0x1234 is rejected with false.
    EXPECT_FALSE(table->FT_W32_GetCommModemStatus(reinterpret_cast<FT_HANDLE>(uintptr_t(0x1234)), &status));
}

TEST(FTDILibrary, OurLibraryIsFreedOnRelease)
{
    {
        FtdiStandIn binding(QStringLiteral(VELTRIN_BIN_DIR));
        ASSERT_TRUE(tFTDILibrary::Instance()->IsLoaded());
    }
    // Once released, nothing of it stays behind to be bound again from elsewhere.
    QTemporaryDir empty;
    CapturedLog log;
    // After the earlier binding was released, binding from an empty folder fails. That shows the
    // library was freed rather than kept loaded.
    FtdiStandIn none(empty.path());
    EXPECT_FALSE(tFTDILibrary::Instance()->IsLoaded());
}
