/*
 * Keeps one process-wide tFTDILibrary, created on first Instance() under a mutex and destroyed by
 * Release(). The constructor opens the shared library and binds each driver entry point by name.
 * If opening or any binding throws an Exception, the library object is dropped so IsLoaded() turns
 * false, and the reason goes to the program log or, when there is none, to the warning handler.
 * The instance keeps that outcome: a failed load is tried again only after Release() and a new
 * Instance().
 */
#include "core/FTDILibrary.h"

#include "core/Exceptions.h"
#include "core/Library.h"
#include "core/LogFile.h"

#include <QtGlobal>
#include <mutex>

namespace
{

// Read and written only while holding g_instanceMutex, in Instance() and Release().
tFTDILibrary *g_instance = nullptr;
std::mutex g_instanceMutex;

void DefaultWarning(const QString &text)
{
    qWarning("%s", qPrintable(text));
}

// SetWarningHandler replaces this; it starts as the Qt-warning default.
tFTDILibrary::WarningHandler g_warningHandler = DefaultWarning;

} // namespace

QString FTDINotLoadedText()
{
    return QStringLiteral("??? Библиотека доступа через интерфейс FTDI не загружена!");
}

const char *tFTDILibrary::FileName()
{
    return "libftd2xx.so";
}

void tFTDILibrary::SetWarningHandler(WarningHandler handler)
{
    // A null handler restores the default, so the constructor can call g_warningHandler without a
    // null test.
    g_warningHandler = handler ? handler : DefaultWarning;
}

tFTDILibrary *tFTDILibrary::Instance()
{
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    // Only the first caller constructs, so the load is attempted once. Every later caller gets the
    // same pointer, whether the load succeeded or not.
    if (!g_instance)
        g_instance = new tFTDILibrary;
    return g_instance;
}

void tFTDILibrary::Release()
{
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    // Deleting null does nothing, so a second Release() is harmless.
    delete g_instance;
    g_instance = nullptr;
}

tFTDILibrary::tFTDILibrary()
{
    try {
        m_library = std::make_unique<tLibrary>(QString::fromLatin1(FileName()));
        const tLibrary &library = *m_library;
        library.Bind(FT_CreateDeviceInfoList, "FT_CreateDeviceInfoList");
        library.Bind(FT_GetDeviceInfoList, "FT_GetDeviceInfoList");
        library.Bind(FT_W32_ReadFile, "FT_W32_ReadFile");
        library.Bind(FT_W32_WriteFile, "FT_W32_WriteFile");
        library.Bind(FT_W32_CreateFile, "FT_W32_CreateFile");
        library.Bind(FT_W32_GetCommState, "FT_W32_GetCommState");
        library.Bind(FT_W32_SetCommState, "FT_W32_SetCommState");
        library.Bind(FT_W32_PurgeComm, "FT_W32_PurgeComm");
        library.Bind(FT_W32_SetCommTimeouts, "FT_W32_SetCommTimeouts");
        library.Bind(FT_W32_GetCommTimeouts, "FT_W32_GetCommTimeouts");
        library.Bind(FT_W32_CloseHandle, "FT_W32_CloseHandle");
        library.Bind(FT_W32_EscapeCommFunction, "FT_W32_EscapeCommFunction");
        library.Bind(FT_W32_SetCommBreak, "FT_W32_SetCommBreak");
        library.Bind(FT_W32_ClearCommBreak, "FT_W32_ClearCommBreak");
        library.Bind(FT_SetLatencyTimer, "FT_SetLatencyTimer");
        library.Bind(FT_SetUSBParameters, "FT_SetUSBParameters");
        library.Bind(FT_W32_GetCommModemStatus, "FT_W32_GetCommModemStatus");
        library.Bind(FT_W32_GetLastError, "FT_W32_GetLastError");
    } catch (const Exception &e) {
        // Dropping the library is what makes IsLoaded() false after a failed open or binding.
        m_library.reset();
        const QString notUsable = QStringLiteral("Использование интерфейса FTDI невозможно!");
        // With a log, the cause and the not-usable line are logged separately. Without one, they
        // reach the handler as one text, joined by a line break.
        if (ProgramLog) {
            ProgramLog->Log(e.message());
            ProgramLog->Log(notUsable);
        } else {
            g_warningHandler(notUsable + QStringLiteral("\r\nПричина: ") + e.message());
        }
    }
}

tFTDILibrary::~tFTDILibrary() = default;
