#pragma once
// The process-wide table of the FTDI driver functions, bound at run time from
// libftd2xx.so on first use. Without the library (or with one that lacks any of the
// functions) the table stays unloaded until the program ends: the FTDI link is then
// unavailable, every other link works. Users test IsLoaded() before any call.
#include "platform/ftd2xx/D2xx.h"

#include <QString>
#include <memory>

class tLibrary;

class tFTDILibrary
{
public:
    static tFTDILibrary *Instance();
    // Frees the table; the next Instance() binds anew. Called once at shut-down, after
    // every device is gone.
    static void Release();

    bool IsLoaded() const { return m_library != nullptr; }

    // Where the warning goes when no program log exists (the window layer shows it in a
    // message box; by default it is written as a Qt warning).
    using WarningHandler = void (*)(const QString &text);
    static void SetWarningHandler(WarningHandler handler);

    static const char *FileName(); // "libftd2xx.so"

    PFT_CreateDeviceInfoList FT_CreateDeviceInfoList = nullptr;
    PFT_GetDeviceInfoList FT_GetDeviceInfoList = nullptr;
    PFT_W32_ReadFile FT_W32_ReadFile = nullptr;
    PFT_W32_WriteFile FT_W32_WriteFile = nullptr;
    PFT_W32_CreateFile FT_W32_CreateFile = nullptr;
    PFT_W32_GetCommState FT_W32_GetCommState = nullptr;
    PFT_W32_SetCommState FT_W32_SetCommState = nullptr;
    PFT_W32_PurgeComm FT_W32_PurgeComm = nullptr;
    PFT_W32_SetCommTimeouts FT_W32_SetCommTimeouts = nullptr;
    PFT_W32_GetCommTimeouts FT_W32_GetCommTimeouts = nullptr;
    PFT_W32_CloseHandle FT_W32_CloseHandle = nullptr;
    PFT_W32_EscapeCommFunction FT_W32_EscapeCommFunction = nullptr;
    PFT_W32_SetCommBreak FT_W32_SetCommBreak = nullptr;
    PFT_W32_ClearCommBreak FT_W32_ClearCommBreak = nullptr;
    PFT_SetLatencyTimer FT_SetLatencyTimer = nullptr;
    PFT_SetUSBParameters FT_SetUSBParameters = nullptr;
    PFT_W32_GetCommModemStatus FT_W32_GetCommModemStatus = nullptr;
    PFT_W32_GetLastError FT_W32_GetLastError = nullptr;

    ~tFTDILibrary();
    tFTDILibrary(const tFTDILibrary &) = delete;
    tFTDILibrary &operator=(const tFTDILibrary &) = delete;

private:
    tFTDILibrary();

    std::unique_ptr<tLibrary> m_library;
};

// The text every FTDI user reports when the table is not loaded.
QString FTDINotLoadedText();
