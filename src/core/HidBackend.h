#pragma once
// Where HID devices come from: the real backend finds hidraw nodes through udev and opens
// them; tests install a backend whose nodes are served by the sensor emulator. Either way
// the transport gets a non-blocking descriptor on which each read returns one input report
// and each write sends one output report (its first byte the report id).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class tHidBackend {
public:
    virtual ~tHidBackend() = default;

    // Device nodes of the HID devices with this vendor and product id.
    virtual QStringList Enumerate(uint16_t vendorId, uint16_t productId) = 0;
    // Opens a node for reading and writing, non-blocking; -1 with `error` set (the
    // system's message) when it cannot.
    virtual int Open(const QString &path, QString &error) = 0;
    virtual void Close(int fd) = 0;
    // The report descriptor of an open node; false when it cannot be read.
    virtual bool ReportDescriptor(int fd, QByteArray &descriptor) = 0;

    // The backend in use: the hidraw one unless a test installed another.
    static std::shared_ptr<tHidBackend> Current();
    static void Install(std::shared_ptr<tHidBackend> backend);   // null: back to hidraw
};

// The hidraw nodes of the system, enumerated through libudev.
class HidrawBackend : public tHidBackend {
public:
    QStringList Enumerate(uint16_t vendorId, uint16_t productId) override;
    int Open(const QString &path, QString &error) override;
    void Close(int fd) override;
    bool ReportDescriptor(int fd, QByteArray &descriptor) override;

    // Vendor and product id from a HID device's HID_ID property ("0003:00001A86:0000E008");
    // false when the text is not of that form.
    static bool ParseHidId(const QString &hidId, uint16_t &vendorId, uint16_t &productId);
};
