// Candidate lists of the scans that need no device to answer: HID paths by the vendor and
// product texts of the settings.
#include "core/CapturedLog.h"
#include "core/Device.h"
#include "core/Exceptions.h"
#include "core/HidBackend.h"
#include "core/Settings.h"
#include "platform/StringTable.h"
#include "shell/DeviceSearch.h"

#include <gtest/gtest.h>

namespace
{

// Answers every enumeration with two nodes and remembers the ids it was asked for.
class FakeHidBackend : public tHidBackend
{
public:
    // Enumerate records every (vendor, product) pair it is asked for, so the test can check the
    // ids parsed from the settings, and returns the same two paths whatever the ids are.
    QStringList Enumerate(uint16_t vendorId, uint16_t productId) override
    {
        asked.append({vendorId, productId});
        return {QStringLiteral("/dev/hidraw3"), QStringLiteral("/dev/hidraw7")};
    }
    // Open always fails with -1 and an error text, so a search that tries either path ends with no
    // device.
    int Open(const QString &, QString &error) override
    {
        error = QStringLiteral("not here");
        return -1;
    }
    void Close(int) override {}
    bool ReportDescriptor(int, QByteArray &) override { return false; }
    QList<QPair<uint16_t, uint16_t>> asked;
};

} // namespace

// Missing or empty settings fall back to 0x0483/0x5750; the prefix may be upper or lower case and
// the rest is read as hex, so "VID_1A86" asks for 0x1A86.
TEST(DeviceScan, HidPathsOfTheConfiguredVendorAndProduct)
{
    const struct {
        const char *vid, *pid;
        uint16_t vendor, product;
    } cases[] = {
        {nullptr, nullptr, 0x0483, 0x5750}, // missing: the defaults
        {"", "", 0x0483, 0x5750},           // empty: the defaults too
        {"VID_1A86", "PID_E008", 0x1A86, 0xE008},
        {"vid_0483", "pid_5751", 0x0483, 0x5751},
    };
    for (const auto &c : cases) {
        // A fresh backend for each case, so asked holds only this case's enumeration.
        auto backend = std::make_shared<FakeHidBackend>();
        tHidBackend::Install(backend);
        tSettings config;
        if (c.vid)
            config.AddName(QStringLiteral("HID_VID"), QString::fromLatin1(c.vid));
        if (c.pid)
            config.AddName(QStringLiteral("HID_PID"), QString::fromLatin1(c.pid));
        tDeviceSearch search(&config);
        const QList<DeviceCandidate> candidates = search.HIDCandidates();
        // One HIDCandidates call enumerates exactly once.
        ASSERT_EQ(backend->asked.size(), 1);
        EXPECT_EQ(backend->asked[0].first, c.vendor) << c.vid;
        EXPECT_EQ(backend->asked[0].second, c.product) << c.pid;
        // Each enumerated path becomes one HID candidate, not over Bluetooth; the second one is
        // checked to show that the order is kept.
        ASSERT_EQ(candidates.size(), 2);
        EXPECT_EQ(candidates[1].Port, QStringLiteral("/dev/hidraw7"));
        EXPECT_EQ(candidates[1].DeviceType, DeviceType::HID);
        EXPECT_FALSE(candidates[1].Bluetooth);
    }
    // A VID text whose rest is not hex makes HIDCandidates throw instead of enumerating.
    tSettings bad;
    bad.AddName(QStringLiteral("HID_VID"), QStringLiteral("vid_xyz"));
    EXPECT_THROW(tDeviceSearch(&bad).HIDCandidates(), Exception);
    // Uninstalled so that later tests do not reach the fake.
    tHidBackend::Install(nullptr);
}

TEST(DeviceScan, HidSearchLogsAndKeepsNothingWhenNoneOpens)
{
    auto backend = std::make_shared<FakeHidBackend>();
    tHidBackend::Install(backend);
    tSettings config;
    config.AddName(QStringLiteral("Timeout"), QStringLiteral("0"));
    CapturedLog log;
    DeviceList devices;
    // Both opens fail, so SearchHID adds nothing to devices but still logs its steps.
    tDeviceSearch(&config).SearchHID(devices);
    EXPECT_TRUE(devices.empty());
    const QStringList texts = log.Texts();
    // Each expected line must appear somewhere in the log, in any order; the default ids show as
    // the lower-case "vid_"/"pid_" texts. On failure the whole log is printed.
    for (const QString &line : {QStringLiteral("VID:vid_0483"), QStringLiteral("PID:pid_5750"),
                                QStringLiteral("HID CNT:1"), QStringLiteral("HID: idx=1 PATH: /dev/hidraw7"),
                                QStringLiteral("START DETECTION: /dev/hidraw7"), "HID: " + LoadStr(10001)})
        EXPECT_TRUE(texts.contains(line)) << line.toStdString() << "\n" << texts.join('\n').toStdString();
    tHidBackend::Install(nullptr);
}
