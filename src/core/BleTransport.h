#pragma once
// The Bluetooth LE link of a device, through the BLE client library table: requests are
// written to one characteristic in chunks that fit the connection's MTU, replies and
// measurements arrive as notifications of another characteristic on the library's threads.
// Every notification is routed under the link's lock: to the measurement thread while one
// is attached, otherwise into the receive buffer that requests poll every 50 ms.
#include "core/DeviceTransport.h"
#include "platform/blelib/BleApi.h"

#include <QString>
#include <mutex>
#include <vector>

class tSettings;
class tMeasureThread;

class BleTransport : public DeviceTransport {
public:
    BleTransport();
    ~BleTransport() override;

    // Opens the device named by the port text (name, TAB, device id), checks its service
    // and characteristics and subscribes `routine` with `context`. Raises Exception with
    // the user's message; a device opened before the failure stays open until Close().
    void Open(const QString &port, const tSettings *config, BLE_NOTIFY_ROUTINE routine, void *context);
    // Ends the subscription (after which no notification is delivered), then closes.
    void Close() noexcept override;
    bool IsOpen() const override { return m_handle != nullptr; }
    bool Exchange(const uint8_t *request, uint32_t length, uint8_t *reply, uint32_t replyLength,
                  uint32_t timeoutMs, bool log) override;

    // One notification: to the attached thread, or into the receive buffer.
    void OnNotification(const uint8_t *data, uint32_t count);
    // Attaches the measurement thread, handing it what arrived since the last purge (the
    // thread starts before it can be attached). Null detaches it: once that returns, no
    // notification is being handed to the thread that was attached.
    void AttachThread(tMeasureThread *thread);
    void PurgeReceived();

    BLE_HANDLE Handle() const { return m_handle; }
    uint16_t Service() const { return m_service; }
    uint16_t WriteCharacteristic() const { return m_writeChar; }
    uint16_t SubscribeCharacteristic() const { return m_subscribeChar; }
    uint16_t Mtu() const { return m_mtu; }
    size_t Buffered() const;

    // The device id within a port text: the text after the first TAB, up to a second one.
    static QString DeviceId(const QString &port);

private:
    BLE_HANDLE m_handle = nullptr;
    uint16_t m_service = 0;
    uint16_t m_writeChar = 0;
    uint16_t m_subscribeChar = 0;
    uint16_t m_mtu = 0;
    void *m_context = nullptr;

    mutable std::mutex m_lock;   // guards the buffer and the attached thread
    std::vector<uint8_t> m_buffer;
    tMeasureThread *m_thread = nullptr;
};
