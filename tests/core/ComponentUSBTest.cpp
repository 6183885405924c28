// The USB notification component over a source whose notifications the test injects.
#include "core/ComponentUSB.h"
#include "core/UdevDeviceChangeSource.h"
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using Change = tDeviceChangeSource::Change;

// Reports itself as watching and emits whatever change a test passes to inject. This lets the
// component's dispatch run without any udev events.
class InjectedDeviceChanges : public tDeviceChangeSource {
public:
    bool isWatching() const override { return true; }
    void inject(Change change) { Q_EMIT deviceChanged(change); }
};

struct Counts {
    int arrival = 0, remove = 0, nodes = 0;
};

// The component takes ownership of source through the unique_ptr, and the fixture keeps the raw
// pointer for injecting. source is declared before component, so it is built first and already
// exists when component is initialised with it.
struct ComponentUSBFixture : ::testing::Test {
    InjectedDeviceChanges *source = new InjectedDeviceChanges;
    TComponentUSB component{std::unique_ptr<tDeviceChangeSource>(source)};
    Counts counts;
    QStringList shownErrors;

    void SetUp() override
    {
        // Besides counting, the arrival handler checks that the component passes itself as the
        // sender.
        component.OnUSBArrival = [this](QObject *sender) {
            EXPECT_EQ(sender, &component);
            ++counts.arrival;
        };
        component.OnUSBRemove = [this](QObject *) { ++counts.remove; };
        component.OnDevNodeChanged = [this](QObject *) { ++counts.nodes; };
        // The message of each exception a handler throws lands here, so tests can read what would
        // have been shown.
        component.OnHandlerException = [this](QObject *, const QString &m) { shownErrors << m; };
    }
};

TEST_F(ComponentUSBFixture, EachNotificationReachesItsHandlerOnce)
{
    source->inject(Change::USBArrival);
    EXPECT_EQ(counts.arrival, 1);
    EXPECT_EQ(counts.remove, 0);
    EXPECT_EQ(counts.nodes, 0);
    source->inject(Change::USBRemove);
    EXPECT_EQ(counts.arrival, 1);
    EXPECT_EQ(counts.remove, 1);
    EXPECT_EQ(counts.nodes, 0);
    source->inject(Change::DevNodesChanged);
    EXPECT_EQ(counts.arrival, 1);
    EXPECT_EQ(counts.remove, 1);
    EXPECT_EQ(counts.nodes, 1);
    // USBRegister reports true here because the injected source always answers that it is
    // watching.
    EXPECT_TRUE(component.USBRegister());
}

TEST_F(ComponentUSBFixture, NotificationWithoutHandlerDoesNothing)
{
    // With the arrival handler cleared, an arrival must be dropped without raising an error. A
    // later node change must still reach its own handler.
    component.OnUSBArrival = nullptr;
    source->inject(Change::USBArrival);
    source->inject(Change::DevNodesChanged);
    EXPECT_EQ(counts.nodes, 1);
    EXPECT_TRUE(shownErrors.isEmpty());
}

TEST_F(ComponentUSBFixture, HandlerThatThrowsDoesNotStopLaterNotifications)
{
    // The handler counts before it throws, so both arrivals are seen to reach it. Each throw adds
    // one "handler failed" entry, and the removal that follows is still dispatched.
    component.OnUSBArrival = [this](QObject *) {
        ++counts.arrival;
        throw std::runtime_error("handler failed");
    };
    source->inject(Change::USBArrival);
    source->inject(Change::USBArrival);
    source->inject(Change::USBRemove);
    EXPECT_EQ(counts.arrival, 2);
    EXPECT_EQ(counts.remove, 1);
    EXPECT_EQ(shownErrors, QStringList({"handler failed", "handler failed"}));
}

TEST(UdevDeviceChangeSource, ClassifiesUdevEvents)
{
    struct Case {
        const char *subsystem, *devtype, *action;
        std::optional<Change> expected;
    } cases[] = {
        {"usb", "usb_device", "add", Change::USBArrival},
        {"usb", "usb_device", "remove", Change::USBRemove},
        {"usb", "usb_interface", "add", std::nullopt},  // one USB device, many interfaces
        {"usb", "usb_device", "bind", std::nullopt},
        {"usb", "usb_device", "change", std::nullopt},
        {"tty", "", "add", Change::DevNodesChanged},
        {"hidraw", "", "remove", Change::DevNodesChanged},
        {"hidraw", "", "change", std::nullopt},
        {"block", "disk", "add", std::nullopt},
    };
    // Classify maps subsystem, devtype and action to a change or to nullopt. Only usb_device add
    // and remove become arrival and removal. Interfaces, bind and change give nothing. tty or
    // hidraw add and remove become node changes, and other subsystems such as block give nothing.
    // The streamed fields name the failing case.
    for (const auto &c : cases)
        EXPECT_EQ(UdevDeviceChangeSource::Classify(c.subsystem, c.devtype, c.action), c.expected)
            << c.subsystem << " " << c.devtype << " " << c.action;
}

TEST(UdevDeviceChangeSource, RealMonitorBuildsWithOrWithoutUdev)
{
    // Without a udev daemon the monitor may still open; either way nothing fires here.
    TComponentUSB component;
    int events = 0;
    // One lambda is assigned to all three handlers, so any event would raise the count. No event
    // is expected while the component only exists.
    component.OnUSBArrival = component.OnUSBRemove = component.OnDevNodeChanged = [&](QObject *) { ++events; };
    EXPECT_EQ(events, 0);
}

} // namespace
