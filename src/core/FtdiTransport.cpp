/*
 * Implements SerialLine over the D2XX FT_W32 calls on one adapter handle. Each primitive first
 * checks that the handle is open and the driver table is loaded, and clears errno before the
 * driver call. On failure, Fail() stores strerror(errno) for LastError(). Open sets the adapter up
 * in a fixed order and picks the protocol form from the carrier-detect line. The const queries use
 * m_table directly instead of Table(), because they cannot record an error; they return 0 on any
 * failure.
 */
#include "core/FtdiTransport.h"

#include "core/Exceptions.h"
#include "core/FTDILibrary.h"
#include "core/SettingValue.h"
#include "platform/StringTable.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace
{

constexpr int HubBaudRate = 921600;
constexpr int OlderBaudRate = 38400;
// Open sets this as both the read and write total time-out; SetReadTimeout later replaces only the
// read value.
constexpr uint32_t OpenTimeoutMs = 500;

QString SystemMessage(int error)
{
    return QString::fromLocal8Bit(strerror(error));
}

} // namespace

FtdiTransport::FtdiTransport() = default;

FtdiTransport::~FtdiTransport()
{
    Close();
}

// The table is cached only once it is loaded. Until then, each call asks Instance() again and
// records the not-loaded text.
tFTDILibrary *FtdiTransport::Table()
{
    if (!m_table) {
        tFTDILibrary *table = tFTDILibrary::Instance();
        if (table->IsLoaded())
            m_table = table;
    }
    if (!m_table)
        m_lastError = FTDINotLoadedText();
    return m_table;
}

// Relies on the caller having cleared errno just before the failed driver call, so the message
// belongs to that call.
bool FtdiTransport::Fail()
{
    m_lastError = SystemMessage(errno);
    return false;
}

void FtdiTransport::Open(const QString &portText, tSettings *config)
{
    // Reopening a transport first closes any handle it still holds.
    Close();
    bool isNumber = false;
    // Surrounding spaces are ignored. A text that is not a decimal number opens location 0.
    const uint32_t location = portText.trimmed().toUInt(&isNumber);
    FTDCB dcb{};
    if (!Table())
        throw Exception(FTDINotLoadedText());

    errno = 0;
    // With FT_OPEN_BY_LOCATION, the location id travels in the name argument as a pointer-sized
    // integer, not as a string.
    m_handle = m_table->FT_W32_CreateFile(reinterpret_cast<const char *>(uintptr_t(isNumber ? location : 0)),
                                          FT_GENERIC_READ | FT_GENERIC_WRITE, 0, nullptr, FT_OPEN_EXISTING,
                                          FT_FILE_ATTRIBUTE_NORMAL | FT_OPEN_BY_LOCATION, nullptr);
    // Both null and the invalid value count as failure. errno 0 becomes ENODEV so the message
    // names an error, and the handle is reset so IsOpen() stays false.
    if (m_handle == FT_INVALID_HANDLE_VALUE || m_handle == nullptr) {
        const int error = errno ? errno : ENODEV;
        m_handle = FT_INVALID_HANDLE_VALUE;
        throw Exception(FormatStr(LoadStr(1007), {portText, SystemMessage(error)}));
    }
    // The results of raising RTS and clearing the break are not checked; only the modem-status
    // read can abort here.
    SetRts(true);
    m_table->FT_W32_ClearCommBreak(m_handle);

    uint32_t modemStatus = 0;
    if (!GetModemStatus(modemStatus))
        throw Exception(QStringLiteral("Невозможно получить состояние устройства на порту: ") + portText +
                        QLatin1Char('.'));
    // For example, a status of 0x30 (CTS and DSR, no 0x80) selects the hub form at 921600 baud.
    const bool hub = (modemStatus & ModemLine::CarrierDetect) == 0;

    // Defaults to 5000 ms; zero or a negative value skips the wait.
    const int wait = IntSetting(config, QStringLiteral("Timeout"), 5000);
    if (wait > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));

    // The current state is read first so that fields not set below keep the adapter's values.
    m_table->FT_W32_GetCommState(m_handle, &dcb);
    dcb.DCBlength = sizeof(FTDCB);
    dcb.BaudRate = hub ? HubBaudRate : OlderBaudRate;
    dcb.ByteSize = 8;
    dcb.Parity = FT_NOPARITY;
    dcb.StopBits = FT_ONESTOPBIT;
    dcb.fRtsControl = FT_RTS_CONTROL_ENABLE;
    errno = 0;
    if (!m_table->FT_W32_SetCommState(m_handle, &dcb)) {
        Fail();
        // The handle stays open after this throw; Close(), a new Open() or the destructor releases
        // it.
        throw Exception(FormatStr(LoadStr(1008), {portText, m_lastError}));
    }

    const int latency = IntSetting(config, QStringLiteral("Latency"), 16);
    const int inSize = IntSetting(config, QStringLiteral("InSize"), 4096);
    const int outSize = IntSetting(config, QStringLiteral("OutSize"), 4096);
    // Only the low 8 bits are used, so a setting of 300 becomes 44.
    m_table->FT_SetLatencyTimer(m_handle, uint8_t(latency & 0xFF));
    m_table->FT_SetUSBParameters(m_handle, FT_DWORD(inSize), FT_DWORD(outSize));

    // Positional order: read interval 0, read multiplier 0, read constant 500, write multiplier 0,
    // write constant 500.
    FTTIMEOUTS timeouts{0, 0, OpenTimeoutMs, 0, OpenTimeoutMs};
    errno = 0;
    if (!m_table->FT_W32_SetCommTimeouts(m_handle, &timeouts)) {
        Fail();
        throw Exception(FormatStr(LoadStr(1008), {portText, m_lastError}));
    }
    Purge(PurgeFlag::TxClear | PurgeFlag::RxClear);
    // Reached only when every step succeeded, so a failed open leaves the earlier mode in place.
    SetHubMode(hub);
}

void FtdiTransport::Close() noexcept
{
    // A second call returns here, because the handle was reset by the first.
    if (m_handle == FT_INVALID_HANDLE_VALUE)
        return;
    // Without the table there is nothing to close the adapter with; the handle is dropped.
    if (m_table) {
        m_table->FT_W32_EscapeCommFunction(m_handle, FT_CLRRTS);
        m_table->FT_W32_SetCommBreak(m_handle);
        m_table->FT_W32_CloseHandle(m_handle);
    }
    m_handle = FT_INVALID_HANDLE_VALUE;
}

bool FtdiTransport::Write(const uint8_t *data, uint32_t length, uint32_t &written)
{
    written = 0;
    if (!IsOpen() || !Table())
        return false;
    FT_DWORD count = 0;
    errno = 0;
    if (!m_table->FT_W32_WriteFile(m_handle, data, length, &count, nullptr))
        return Fail();
    written = count;
    return true;
}

bool FtdiTransport::Read(uint8_t *buffer, uint32_t length, uint32_t &received)
{
    received = 0;
    if (!IsOpen() || !Table())
        return false;
    FT_DWORD count = 0;
    errno = 0;
    const bool ok = m_table->FT_W32_ReadFile(m_handle, buffer, length, &count, nullptr);
    // Clamping keeps received within the caller's buffer; the count is kept even when the read
    // failed.
    received = count > length ? length : count;
    return ok ? true : Fail();
}

uint32_t FtdiTransport::ReadTimeout() const
{
    FTTIMEOUTS timeouts{};
    // Any failure reads as 0, the same as a zero time-out.
    if (!IsOpen() || !m_table || !m_table->FT_W32_GetCommTimeouts(m_handle, &timeouts))
        return 0;
    return timeouts.ReadTotalTimeoutConstant;
}

bool FtdiTransport::SetReadTimeout(uint32_t ms)
{
    if (!IsOpen() || !Table())
        return false;
    FTTIMEOUTS timeouts{};
    // The write constant set by Open is carried over. Zero interval and multipliers make the read
    // wait at most ms in total, whatever its length.
    m_table->FT_W32_GetCommTimeouts(m_handle, &timeouts);
    timeouts.ReadIntervalTimeout = 0;
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.WriteTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = ms;
    errno = 0;
    return m_table->FT_W32_SetCommTimeouts(m_handle, &timeouts) ? true : Fail();
}

bool FtdiTransport::Purge(uint32_t purgeFlags)
{
    if (!IsOpen() || !Table())
        return false;
    errno = 0;
    return m_table->FT_W32_PurgeComm(m_handle, purgeFlags) ? true : Fail();
}

bool FtdiTransport::SetRts(bool on)
{
    if (!IsOpen() || !Table())
        return false;
    errno = 0;
    return m_table->FT_W32_EscapeCommFunction(m_handle, on ? FT_SETRTS : FT_CLRRTS) ? true : Fail();
}

bool FtdiTransport::SetBreak(bool on)
{
    if (!IsOpen() || !Table())
        return false;
    errno = 0;
    const bool ok = on ? m_table->FT_W32_SetCommBreak(m_handle) : m_table->FT_W32_ClearCommBreak(m_handle);
    return ok ? true : Fail();
}

bool FtdiTransport::GetModemStatus(uint32_t &status)
{
    status = 0;
    if (!IsOpen() || !Table())
        return false;
    FT_DWORD value = 0;
    errno = 0;
    if (!m_table->FT_W32_GetCommModemStatus(m_handle, &value))
        return Fail();
    status = value;
    return true;
}

bool FtdiTransport::SetBaudRate(int baud)
{
    // A non-positive rate is refused before any driver call.
    if (!IsOpen() || !Table() || baud <= 0)
        return false;
    FTDCB dcb{};
    // Read back first so that other line settings are kept; the 8N1 and RTS fields match Open.
    m_table->FT_W32_GetCommState(m_handle, &dcb);
    dcb.DCBlength = sizeof(FTDCB);
    dcb.BaudRate = FT_DWORD(baud);
    dcb.ByteSize = 8;
    dcb.Parity = FT_NOPARITY;
    dcb.StopBits = FT_ONESTOPBIT;
    dcb.fRtsControl = FT_RTS_CONTROL_ENABLE;
    errno = 0;
    return m_table->FT_W32_SetCommState(m_handle, &dcb) ? true : Fail();
}

int FtdiTransport::BaudRate() const
{
    FTDCB dcb{};
    if (!IsOpen() || !m_table || !m_table->FT_W32_GetCommState(m_handle, &dcb))
        return 0;
    return int(dcb.BaudRate);
}
