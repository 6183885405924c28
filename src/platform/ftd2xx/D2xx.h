#pragma once
// The D2XX driver interface of FTDI USB serial adapters as this program uses it: the
// device list, open by USB location, and the serial-port style calls whose structures and
// constants mirror those of a Win32 serial port. The program binds these functions at run
// time; our own libftd2xx.so implements them over libftdi1 and the tests' stand-in over
// the sensor emulator.
#include <cstdint>

extern "C" {

using FT_HANDLE = void *;
using FT_STATUS = uint32_t;
using FT_DWORD = uint32_t;
using FT_BOOL = int;

constexpr FT_STATUS FT_OK = 0;
constexpr FT_STATUS FT_INVALID_HANDLE = 1;
constexpr FT_STATUS FT_DEVICE_NOT_FOUND = 2;
constexpr FT_STATUS FT_DEVICE_NOT_OPENED = 3;
constexpr FT_STATUS FT_IO_ERROR = 4;
constexpr FT_STATUS FT_INSUFFICIENT_RESOURCES = 5;
constexpr FT_STATUS FT_INVALID_PARAMETER = 6;
constexpr FT_STATUS FT_OTHER_ERROR = 18;

#define FT_INVALID_HANDLE_VALUE (reinterpret_cast<FT_HANDLE>(static_cast<intptr_t>(-1)))

// FT_W32_CreateFile: access, creation and attribute values of the Win32 call; with
// FT_OPEN_BY_LOCATION in the attributes the name argument carries the location id.
constexpr FT_DWORD FT_GENERIC_READ = 0x80000000u;
constexpr FT_DWORD FT_GENERIC_WRITE = 0x40000000u;
constexpr FT_DWORD FT_OPEN_EXISTING = 3;
constexpr FT_DWORD FT_FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr FT_DWORD FT_OPEN_BY_SERIAL_NUMBER = 1;
constexpr FT_DWORD FT_OPEN_BY_DESCRIPTION = 2;
constexpr FT_DWORD FT_OPEN_BY_LOCATION = 4;

// Purge flags.
constexpr FT_DWORD FT_PURGE_TXABORT = 0x01;
constexpr FT_DWORD FT_PURGE_RXABORT = 0x02;
constexpr FT_DWORD FT_PURGE_TXCLEAR = 0x04;
constexpr FT_DWORD FT_PURGE_RXCLEAR = 0x08;

// Escape functions.
constexpr FT_DWORD FT_SETRTS = 3;
constexpr FT_DWORD FT_CLRRTS = 4;
constexpr FT_DWORD FT_SETDTR = 5;
constexpr FT_DWORD FT_CLRDTR = 6;
constexpr FT_DWORD FT_SETBREAK = 8;
constexpr FT_DWORD FT_CLRBREAK = 9;

// Modem status bits.
constexpr FT_DWORD FT_MS_CTS_ON = 0x10;
constexpr FT_DWORD FT_MS_DSR_ON = 0x20;
constexpr FT_DWORD FT_MS_RING_ON = 0x40;
constexpr FT_DWORD FT_MS_RLSD_ON = 0x80; // carrier detect

// RTS and DTR control values of the control block.
constexpr unsigned FT_RTS_CONTROL_DISABLE = 0;
constexpr unsigned FT_RTS_CONTROL_ENABLE = 1;
constexpr unsigned FT_RTS_CONTROL_HANDSHAKE = 2;
constexpr unsigned FT_RTS_CONTROL_TOGGLE = 3;
constexpr unsigned FT_DTR_CONTROL_DISABLE = 0;
constexpr unsigned FT_DTR_CONTROL_ENABLE = 1;
constexpr unsigned FT_DTR_CONTROL_HANDSHAKE = 2;

constexpr uint8_t FT_NOPARITY = 0;
constexpr uint8_t FT_ODDPARITY = 1;
constexpr uint8_t FT_EVENPARITY = 2;
constexpr uint8_t FT_MARKPARITY = 3;
constexpr uint8_t FT_SPACEPARITY = 4;
constexpr uint8_t FT_ONESTOPBIT = 0;
constexpr uint8_t FT_ONE5STOPBITS = 1;
constexpr uint8_t FT_TWOSTOPBITS = 2;

// The device control block: the 28-byte layout of the Win32 serial-port block.
struct FTDCB {
    FT_DWORD DCBlength;
    FT_DWORD BaudRate;
    FT_DWORD fBinary : 1;
    FT_DWORD fParity : 1;
    FT_DWORD fOutxCtsFlow : 1;
    FT_DWORD fOutxDsrFlow : 1;
    FT_DWORD fDtrControl : 2;
    FT_DWORD fDsrSensitivity : 1;
    FT_DWORD fTXContinueOnXoff : 1;
    FT_DWORD fOutX : 1;
    FT_DWORD fInX : 1;
    FT_DWORD fErrorChar : 1;
    FT_DWORD fNull : 1;
    FT_DWORD fRtsControl : 2;
    FT_DWORD fAbortOnError : 1;
    FT_DWORD fDummy2 : 17;
    uint16_t wReserved;
    uint16_t XonLim;
    uint16_t XoffLim;
    uint8_t ByteSize;
    uint8_t Parity;
    uint8_t StopBits;
    char XonChar;
    char XoffChar;
    char ErrorChar;
    char EofChar;
    char EvtChar;
    uint16_t wReserved1;
};
static_assert(sizeof(FTDCB) == 28, "the control block has the Win32 layout");

// Time-outs of reads and writes, in milliseconds, with the Win32 meanings: a read returns
// when the asked count has arrived or ReadTotalTimeoutMultiplier * count +
// ReadTotalTimeoutConstant has passed (or, with ReadIntervalTimeout above 0, when that many
// milliseconds pass between two bytes).
struct FTTIMEOUTS {
    FT_DWORD ReadIntervalTimeout;
    FT_DWORD ReadTotalTimeoutMultiplier;
    FT_DWORD ReadTotalTimeoutConstant;
    FT_DWORD WriteTotalTimeoutMultiplier;
    FT_DWORD WriteTotalTimeoutConstant;
};

// One entry of the device list.
struct FT_DEVICE_LIST_INFO_NODE {
    FT_DWORD Flags; // bit 0: opened by some program; bit 1: high-speed device
    FT_DWORD Type;  // chip type
    FT_DWORD ID;    // vendor id << 16 | product id
    FT_DWORD LocId; // USB location: the bus number followed by one hex digit per port
    char SerialNumber[16];
    char Description[64];
    FT_HANDLE ftHandle; // null: the list does not hand out handles
};

constexpr FT_DWORD FT_FLAGS_OPENED = 1;
constexpr FT_DWORD FT_FLAGS_HISPEED = 2;

FT_STATUS FT_CreateDeviceInfoList(FT_DWORD *numDevices);
FT_STATUS FT_GetDeviceInfoList(FT_DEVICE_LIST_INFO_NODE *list, FT_DWORD *numDevices);
FT_BOOL FT_W32_ReadFile(FT_HANDLE handle, void *buffer, FT_DWORD toRead, FT_DWORD *read, void *overlapped);
FT_BOOL FT_W32_WriteFile(FT_HANDLE handle, const void *buffer, FT_DWORD toWrite, FT_DWORD *written,
                         void *overlapped);
FT_HANDLE FT_W32_CreateFile(const char *name, FT_DWORD access, FT_DWORD shareMode, void *security,
                            FT_DWORD creation, FT_DWORD attributesAndFlags, FT_HANDLE templateFile);
FT_BOOL FT_W32_GetCommState(FT_HANDLE handle, FTDCB *dcb);
FT_BOOL FT_W32_SetCommState(FT_HANDLE handle, FTDCB *dcb);
FT_BOOL FT_W32_PurgeComm(FT_HANDLE handle, FT_DWORD flags);
FT_BOOL FT_W32_SetCommTimeouts(FT_HANDLE handle, FTTIMEOUTS *timeouts);
FT_BOOL FT_W32_GetCommTimeouts(FT_HANDLE handle, FTTIMEOUTS *timeouts);
FT_BOOL FT_W32_CloseHandle(FT_HANDLE handle);
FT_BOOL FT_W32_EscapeCommFunction(FT_HANDLE handle, FT_DWORD function);
FT_BOOL FT_W32_SetCommBreak(FT_HANDLE handle);
FT_BOOL FT_W32_ClearCommBreak(FT_HANDLE handle);
FT_STATUS FT_SetLatencyTimer(FT_HANDLE handle, uint8_t latency);
FT_STATUS FT_SetUSBParameters(FT_HANDLE handle, FT_DWORD inTransferSize, FT_DWORD outTransferSize);
FT_BOOL FT_W32_GetCommModemStatus(FT_HANDLE handle, FT_DWORD *modemStatus);
FT_DWORD FT_W32_GetLastError(FT_HANDLE handle);

} // extern "C"

// Pointer types of the table that binds these functions.
using PFT_CreateDeviceInfoList = decltype(&FT_CreateDeviceInfoList);
using PFT_GetDeviceInfoList = decltype(&FT_GetDeviceInfoList);
using PFT_W32_ReadFile = decltype(&FT_W32_ReadFile);
using PFT_W32_WriteFile = decltype(&FT_W32_WriteFile);
using PFT_W32_CreateFile = decltype(&FT_W32_CreateFile);
using PFT_W32_GetCommState = decltype(&FT_W32_GetCommState);
using PFT_W32_SetCommState = decltype(&FT_W32_SetCommState);
using PFT_W32_PurgeComm = decltype(&FT_W32_PurgeComm);
using PFT_W32_SetCommTimeouts = decltype(&FT_W32_SetCommTimeouts);
using PFT_W32_GetCommTimeouts = decltype(&FT_W32_GetCommTimeouts);
using PFT_W32_CloseHandle = decltype(&FT_W32_CloseHandle);
using PFT_W32_EscapeCommFunction = decltype(&FT_W32_EscapeCommFunction);
using PFT_W32_SetCommBreak = decltype(&FT_W32_SetCommBreak);
using PFT_W32_ClearCommBreak = decltype(&FT_W32_ClearCommBreak);
using PFT_SetLatencyTimer = decltype(&FT_SetLatencyTimer);
using PFT_SetUSBParameters = decltype(&FT_SetUSBParameters);
using PFT_W32_GetCommModemStatus = decltype(&FT_W32_GetCommModemStatus);
using PFT_W32_GetLastError = decltype(&FT_W32_GetLastError);
