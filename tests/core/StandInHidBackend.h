/*
 * Serves HID device nodes from emulated sensors instead of real hidraw nodes. Add records a path
 * with a device and its vendor and product ids; Enumerate returns the paths matching an id pair in
 * QMap key order. Open connects to the device and remembers the descriptor so that
 * ReportDescriptor can answer for it, and Close forgets and closes it. One mutex guards both maps.
 * InstalledHidStandIn installs such a backend for one emulated device and installs null again when
 * it is destroyed.
 */
#pragma once
// HID backend of the tests: device nodes served by emulated HID sensors instead of hidraw.
#include "core/HidBackend.h"
#include "emulator/HidStandIn.h"
#include <QMap>
#include <memory>
#include <mutex>
#include <unistd.h>

class StandInHidBackend : public tHidBackend {
public:
    struct Node {
        emu::HidStandIn *Device;
        uint16_t VendorId, ProductId;
    };
    void Add(const QString &path, emu::HidStandIn *device, uint16_t vendorId = 0x1A86, uint16_t productId = 0xE008)
    {
        std::lock_guard lock(m_mutex);
        m_nodes.insert(path, {device, vendorId, productId});
    }
    // Returns only exact matches of both ids; the paths come out sorted by path because QMap keeps
    // its keys in order.
    QStringList Enumerate(uint16_t vendorId, uint16_t productId) override
    {
        std::lock_guard lock(m_mutex);
        QStringList paths;
        for (auto it = m_nodes.cbegin(); it != m_nodes.cend(); ++it)
            if (it->VendorId == vendorId && it->ProductId == productId)
                paths << it.key();
        return paths;
    }
    int Open(const QString &path, QString &error) override
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_nodes.constFind(path);
        if (it == m_nodes.cend()) {
            error = QStringLiteral("No such file or directory");
            return -1;
        }
        // The descriptor comes from the emulated device's Connect and is recorded so that
        // ReportDescriptor and Close can find it.
        const int fd = it->Device->Connect();
        m_open.insert(fd, it->Device);
        return fd;
    }
    void Close(int fd) override
    {
        std::lock_guard lock(m_mutex);
        m_open.remove(fd);
        ::close(fd);
    }
    bool ReportDescriptor(int fd, QByteArray &descriptor) override
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_open.constFind(fd);
        // Only descriptors handed out by Open here have a report descriptor; others give false.
        if (it == m_open.cend())
            return false;
        descriptor = (*it)->Descriptor();
        return true;
    }

private:
    std::mutex m_mutex;
    QMap<QString, Node> m_nodes;
    QMap<int, emu::HidStandIn *> m_open;
};

// One emulated HID sensor at a device node, its backend installed for as long as this lives.
struct InstalledHidStandIn {
    emu::HidStandIn device;
    // Declared after device, so it is destroyed first; its node points at device, which thus
    // outlives it.
    std::shared_ptr<StandInHidBackend> backend = std::make_shared<StandInHidBackend>();

    explicit InstalledHidStandIn(const QString &path)
    {
        backend->Add(path, &device);
        // The global backend holds its own reference, so the backend lives on until the destructor
        // installs null.
        tHidBackend::Install(backend);
    }
    ~InstalledHidStandIn() { tHidBackend::Install(nullptr); }
    // Copying is deleted because the backend holds the address of this object's device.
    InstalledHidStandIn(const InstalledHidStandIn &) = delete;
    InstalledHidStandIn &operator=(const InstalledHidStandIn &) = delete;
};
