/*
 * Emulates the FTDI D2XX functions the program calls, over adapters keyed by USB location, each
 * owning one sensor emulator engine. Tests add adapters and arrange failures through the
 * FtdiStandIn_ functions, while the program enumerates the adapters, opens one by location and
 * then reads and writes through its handle. Written bytes go straight into the engine, and its
 * answers collect in the adapter's outbox. Reads drain that outbox, topping it up from the
 * engine's idle output, until the count is met, the timeout passes or 60 seconds have gone. One
 * mutex guards all adapters and handles, and each adapter's line records what the program did, for
 * tests to read back.
 */
#include "emulator/ftdi-standin/FtdiStandIn.h"

#include "emulator/SensorEmulator.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace
{

using Clock = std::chrono::steady_clock;
// All bits set: a ReadIntervalTimeout of this value together with a zero total timeout makes a
// read return at once.
constexpr FT_DWORD MaxDword = 0xFFFFFFFFu;

// One emulated adapter. Its line holds both the settings the program made and the call counters
// that FtdiStandIn_GetLine copies out for tests.
struct Adapter {
    uint32_t location = 0;
    std::unique_ptr<emu::SensorEmulator> engine = std::make_unique<emu::SensorEmulator>();
    FtdiStandInLine line;
    FTDCB dcb{};
    QByteArray outbox; // bytes the adapter has received and the host not yet read
    // Counts of the following reads and writes that fail with EIO, lowered by one on each failed
    // call.
    int failReads = 0;
    int failWrites = 0;
    // Zero while closed; otherwise the key under which g_handles points back at this adapter.
    uintptr_t handle = 0;
};

std::mutex g_mutex;
// g_adapters owns the adapters, while g_handles only points at them. Reset therefore clears both.
std::map<uint32_t, std::unique_ptr<Adapter>> g_adapters;
std::map<uintptr_t, Adapter *> g_handles;
// Handles are counted up from 0x1000 and never reused, so a handle used after close or reset is
// not found and fails with EBADF.
uintptr_t g_nextHandle = 0x1000;

// Looks the handle up under the lock the caller holds.
Adapter *Find(FT_HANDLE handle)
{
    // On a miss, errno is set so that FT_W32_GetLastError reports the cause.
    const auto it = g_handles.find(reinterpret_cast<uintptr_t>(handle));
    if (it == g_handles.end()) {
        errno = EBADF;
        return nullptr;
    }
    return it->second;
}

} // namespace

extern "C" void FtdiStandIn_Reset()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // Handles are cleared before adapters, so no entry is left pointing at a destroyed adapter;
    // open handles then fail with EBADF.
    g_handles.clear();
    g_adapters.clear();
}

extern "C" emu::SensorEmulator *FtdiStandIn_AddDevice(uint32_t location)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    auto adapter = std::make_unique<Adapter>();
    adapter->location = location;
    emu::SensorEmulator *engine = adapter->engine.get();
    // A location already in use gets a new adapter and engine in place of the old one. The
    // returned engine stays owned by the adapter.
    g_adapters[location] = std::move(adapter);
    return engine;
}

extern "C" void FtdiStandIn_FailReads(uint32_t location, int count)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // An unknown location is ignored.
    if (auto it = g_adapters.find(location); it != g_adapters.end())
        it->second->failReads = count;
}

extern "C" void FtdiStandIn_FailWrites(uint32_t location, int count)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (auto it = g_adapters.find(location); it != g_adapters.end())
        it->second->failWrites = count;
}

extern "C" bool FtdiStandIn_GetLine(uint32_t location, FtdiStandInLine *line)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_adapters.find(location);
    if (it == g_adapters.end() || !line)
        return false;
    *line = it->second->line;
    return true;
}

extern "C" FT_STATUS FT_CreateDeviceInfoList(FT_DWORD *numDevices)
{
    if (!numDevices)
        return FT_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lock(g_mutex);
    *numDevices = FT_DWORD(g_adapters.size());
    return FT_OK;
}

extern "C" FT_STATUS FT_GetDeviceInfoList(FT_DEVICE_LIST_INFO_NODE *list, FT_DWORD *numDevices)
{
    if (!list || !numDevices)
        return FT_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lock(g_mutex);
    FT_DWORD index = 0;
    // The map is ordered, so devices are listed by ascending location. At most *numDevices nodes
    // are filled, and *numDevices then holds the number written.
    for (const auto &[location, adapter] : g_adapters) {
        if (index >= *numDevices)
            break;
        FT_DEVICE_LIST_INFO_NODE &node = list[index++];
        node = FT_DEVICE_LIST_INFO_NODE{};
        node.Flags = adapter->line.open ? FT_FLAGS_OPENED : 0;
        node.ID = 0x04036001;
        node.LocId = location;
        // The serial number is "EMU" and the last five decimal digits of the location, so
        // locations 7 and 100007 both give EMU00007.
        std::snprintf(node.SerialNumber, sizeof node.SerialNumber, "EMU%05u", location % 100000);
        std::snprintf(node.Description, sizeof node.Description, "Emulated adapter");
    }
    *numDevices = index;
    return FT_OK;
}

extern "C" FT_HANDLE FT_W32_CreateFile(const char *name, FT_DWORD, FT_DWORD, void *, FT_DWORD,
                                       FT_DWORD attributesAndFlags, FT_HANDLE)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // Only opening by location is served. The location arrives cast into the name pointer; any
    // other open mode fails with ENODEV.
    const uint32_t location = uint32_t(reinterpret_cast<uintptr_t>(name));
    auto it = g_adapters.find(location);
    if (!(attributesAndFlags & FT_OPEN_BY_LOCATION) || it == g_adapters.end()) {
        errno = ENODEV;
        return FT_INVALID_HANDLE_VALUE;
    }
    Adapter &adapter = *it->second;
    // A second open of the same adapter fails with EBUSY until the first handle is closed.
    if (adapter.line.open) {
        errno = EBUSY;
        return FT_INVALID_HANDLE_VALUE;
    }
    adapter.line.open = true;
    ++adapter.line.opens;
    // Each open restarts at 9600 baud, 8 data bits and zero timeouts, and drops unread bytes. The
    // counters in line carry over across opens.
    adapter.dcb = FTDCB{};
    adapter.dcb.DCBlength = sizeof(FTDCB);
    adapter.dcb.BaudRate = 9600;
    adapter.dcb.ByteSize = 8;
    adapter.line.baudRate = 9600;
    adapter.line.timeouts = FTTIMEOUTS{};
    adapter.outbox.clear();
    adapter.handle = g_nextHandle++;
    g_handles[adapter.handle] = &adapter;
    return reinterpret_cast<FT_HANDLE>(adapter.handle);
}

extern "C" FT_BOOL FT_W32_CloseHandle(FT_HANDLE handle)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Adapter *adapter = Find(handle);
    if (!adapter)
        return 0;
    adapter->line.open = false;
    ++adapter->line.closes;
    // The break and RTS states at the moment of closing are kept for tests; the live states are
    // left unchanged.
    adapter->line.breakAtClose = adapter->line.breakOn;
    adapter->line.rtsAtClose = adapter->line.rts;
    g_handles.erase(adapter->handle);
    adapter->handle = 0;
    return 1;
}

extern "C" FT_BOOL FT_W32_ReadFile(FT_HANDLE handle, void *buffer, FT_DWORD toRead, FT_DWORD *read, void *)
{
    // *read is zeroed first, so every failure reports no bytes.
    if (read)
        *read = 0;
    if (!read || (!buffer && toRead > 0))
        return 0;
    auto *bytes = static_cast<char *>(buffer);
    FT_DWORD got = 0;
    Clock::time_point deadline;
    bool bounded = true;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        Adapter *adapter = Find(handle);
        if (!adapter)
            return 0;
        ++adapter->line.readCalls;
        if (adapter->failReads > 0) {
            --adapter->failReads;
            errno = EIO;
            return 0;
        }
        const FTTIMEOUTS &t = adapter->line.timeouts;
        // Total timeout is the multiplier per byte plus the constant, computed in 64 bits. For
        // example, a multiplier of 10, a constant of 100 and 8 bytes give 180 ms.
        const uint64_t total = uint64_t(t.ReadTotalTimeoutMultiplier) * toRead + t.ReadTotalTimeoutConstant;
        // All-ones interval with zero total gives a deadline of now, so the read returns what is
        // there. Zero total otherwise waits for the whole count, and any nonzero total bounds the
        // wait by it.
        if (t.ReadIntervalTimeout == MaxDword && total == 0)
            bounded = true; // return at once with what is there
        else if (total == 0)
            bounded = false; // wait for the whole count
        deadline = Clock::now() + std::chrono::milliseconds(total);
    }
    // An unbounded read still stops after 60 seconds, and so does a bounded read whose total is
    // longer.
    const auto giveUp = Clock::now() + std::chrono::seconds(60);
    for (;;) {
        {
            // The lock is released between passes, so a write from another thread can queue
            // answers while this read waits.
            std::lock_guard<std::mutex> lock(g_mutex);
            Adapter *adapter = Find(handle);
            if (!adapter)
                return 0;
            // Idle output is asked for only while the outbox holds less than what remains to read.
            if (adapter->outbox.size() < qsizetype(toRead - got))
                adapter->outbox += adapter->engine->Idle();
            const qsizetype take = std::min<qsizetype>(adapter->outbox.size(), qsizetype(toRead - got));
            std::memcpy(bytes + got, adapter->outbox.constData(), size_t(take));
            adapter->outbox.remove(0, take);
            got += FT_DWORD(take);
        }
        const auto now = Clock::now();
        // The deadline is checked after each pass, so even a zero deadline takes one pass. A read
        // ended by time still returns 1, with *read short of toRead.
        if (got == toRead || (bounded && now >= deadline) || now >= giveUp)
            break;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    *read = got;
    return 1;
}

extern "C" FT_BOOL FT_W32_WriteFile(FT_HANDLE handle, const void *buffer, FT_DWORD toWrite, FT_DWORD *written,
                                    void *)
{
    if (written)
        *written = 0;
    if (!written || (!buffer && toWrite > 0))
        return 0;
    std::lock_guard<std::mutex> lock(g_mutex);
    Adapter *adapter = Find(handle);
    if (!adapter)
        return 0;
    ++adapter->line.writeCalls;
    // A failed write is still counted in writeCalls, but its bytes never reach the engine.
    if (adapter->failWrites > 0) {
        --adapter->failWrites;
        errno = EIO;
        return 0;
    }
    // The engine's answer is queued within the write call itself, and the whole count is reported
    // as written.
    adapter->outbox += adapter->engine->Feed(QByteArray(static_cast<const char *>(buffer), int(toWrite)));
    *written = toWrite;
    return 1;
}

extern "C" FT_BOOL FT_W32_GetCommState(FT_HANDLE handle, FTDCB *dcb)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Adapter *adapter = Find(handle);
    if (!adapter || !dcb)
        return 0;
    *dcb = adapter->dcb;
    return 1;
}

extern "C" FT_BOOL FT_W32_SetCommState(FT_HANDLE handle, FTDCB *dcb)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Adapter *adapter = Find(handle);
    if (!adapter || !dcb)
        return 0;
    ++adapter->line.setCommStateCalls;
    // Only a nonzero baud rate with 7 or 8 data bits is taken. A refused state keeps the previous
    // one but is still counted.
    if (dcb->BaudRate == 0 || (dcb->ByteSize != 7 && dcb->ByteSize != 8)) {
        errno = EINVAL;
        return 0;
    }
    adapter->dcb = *dcb;
    adapter->line.baudRate = dcb->BaudRate;
    adapter->line.byteSize = dcb->ByteSize;
    adapter->line.parity = dcb->Parity;
    adapter->line.stopBits = dcb->StopBits;
    adapter->line.rtsControl = dcb->fRtsControl;
    // Only the enable and disable modes set RTS; other RTS control modes are recorded and leave
    // RTS as it was.
    if (dcb->fRtsControl == FT_RTS_CONTROL_ENABLE)
        adapter->line.rts = true;
    else if (dcb->fRtsControl == FT_RTS_CONTROL_DISABLE)
        adapter->line.rts = false;
    return 1;
}

extern "C" FT_BOOL FT_W32_PurgeComm(FT_HANDLE handle, FT_DWORD flags)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Adapter *adapter = Find(handle);
    if (!adapter)
        return 0;
    ++adapter->line.purges;
    adapter->line.lastPurgeFlags = flags;
    // Only a receive purge empties the outbox. Written bytes are passed to the engine at once, so
    // a transmit purge is only recorded.
    if (flags & FT_PURGE_RXCLEAR)
        adapter->outbox.clear();
    return 1;
}

extern "C" FT_BOOL FT_W32_SetCommTimeouts(FT_HANDLE handle, FTTIMEOUTS *timeouts)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Adapter *adapter = Find(handle);
    if (!adapter || !timeouts)
        return 0;
    adapter->line.timeouts = *timeouts;
    return 1;
}

extern "C" FT_BOOL FT_W32_GetCommTimeouts(FT_HANDLE handle, FTTIMEOUTS *timeouts)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Adapter *adapter = Find(handle);
    if (!adapter || !timeouts)
        return 0;
    *timeouts = adapter->line.timeouts;
    return 1;
}

extern "C" FT_BOOL FT_W32_EscapeCommFunction(FT_HANDLE handle, FT_DWORD function)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Adapter *adapter = Find(handle);
    if (!adapter)
        return 0;
    switch (function) {
    case FT_SETRTS:
        adapter->line.rts = true;
        return 1;
    case FT_CLRRTS:
        adapter->line.rts = false;
        return 1;
    case FT_SETBREAK:
        adapter->line.breakOn = true;
        return 1;
    case FT_CLRBREAK:
        adapter->line.breakOn = false;
        return 1;
    // DTR changes are accepted but not recorded.
    case FT_SETDTR:
    case FT_CLRDTR:
        return 1;
    default:
        errno = EINVAL;
        return 0;
    }
}

extern "C" FT_BOOL FT_W32_SetCommBreak(FT_HANDLE handle)
{
    return FT_W32_EscapeCommFunction(handle, FT_SETBREAK);
}

extern "C" FT_BOOL FT_W32_ClearCommBreak(FT_HANDLE handle)
{
    return FT_W32_EscapeCommFunction(handle, FT_CLRBREAK);
}

extern "C" FT_STATUS FT_SetLatencyTimer(FT_HANDLE handle, uint8_t latency)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Adapter *adapter = Find(handle);
    if (!adapter)
        return FT_INVALID_HANDLE;
    adapter->line.latency = latency;
    return FT_OK;
}

extern "C" FT_STATUS FT_SetUSBParameters(FT_HANDLE handle, FT_DWORD inTransferSize, FT_DWORD outTransferSize)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Adapter *adapter = Find(handle);
    if (!adapter)
        return FT_INVALID_HANDLE;
    adapter->line.inTransferSize = inTransferSize;
    adapter->line.outTransferSize = outTransferSize;
    return FT_OK;
}

extern "C" FT_BOOL FT_W32_GetCommModemStatus(FT_HANDLE handle, FT_DWORD *modemStatus)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Adapter *adapter = Find(handle);
    if (!adapter || !modemStatus)
        return 0;
    *modemStatus = adapter->engine->Form() == emu::ProtocolForm::Older ? FT_MS_RLSD_ON : 0;
    return 1;
}

#ifndef STANDIN_WITHOUT_GET_LAST_ERROR
extern "C" FT_DWORD FT_W32_GetLastError(FT_HANDLE)
{
    return FT_DWORD(errno);
}
#endif
