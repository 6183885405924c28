// The main window's start-up search and sensor list over emulated devices: a single sensor
// in the older form on the stand-in FTDI driver, and a four-port hub with two empty ports
// on a pseudo-terminal.
#include "ShellFixture.h"

#include "core/Device.h"
#include "core/FtdiStandInDevice.h"
#include "core/forms/CommandFM.h"
#include "core/forms/InfoFM.h"
#include "emulator/PtyEmulator.h"
#include "platform/StringTable.h"
#include "shell/MainFM.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace
{

constexpr uint32_t kFtdiLocation = 0x1213;

// The expected texts of the five columns of one sensor-list line, and whether its box is ticked.
struct Line {
    const char *caption, *name, *version, *date, *serial;
    bool checked;
};

// The count is asserted first, so a wrong count leaves the helper before any line is read; each
// failure names its line by index.
void expectLines(QTreeWidget *list, const std::vector<Line> &lines)
{
    ASSERT_EQ(list->topLevelItemCount(), int(lines.size()));
    for (int i = 0; i < int(lines.size()); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        const Line &l = lines[size_t(i)];
        EXPECT_EQ(item->text(0), QString::fromUtf8(l.caption)) << i;
        EXPECT_EQ(item->text(1), QString::fromUtf8(l.name)) << i;
        EXPECT_EQ(item->text(2), QString::fromUtf8(l.version)) << i;
        EXPECT_EQ(item->text(3), QString::fromUtf8(l.date)) << i;
        EXPECT_EQ(item->text(4), QString::fromUtf8(l.serial)) << i;
        EXPECT_EQ(item->checkState(0) == Qt::Checked, l.checked) << i;
    }
}

// Two emulated devices and the settings that find them.
// Calls `seen` whenever the object receives an event of the type, before the object handles it.
class EventWatcher : public QObject
{
public:
    // The filter is installed on construction, so the watcher must be made before the events it
    // should see.
    EventWatcher(QObject *watched, QEvent::Type type, std::function<void()> seen)
        : m_type(type), m_seen(std::move(seen))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type)
            m_seen();
        // Returning false lets every event go on to the object, so watching does not change what
        // it does.
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_seen;
};

class TwoDevices : public ::testing::Test
{
protected:
    void SetUp() override
    {
        single = standIn.Add(kFtdiLocation);
        ASSERT_NE(single, nullptr) << "stand-in FTDI library missing";
        single->SetForm(emu::ProtocolForm::Older);
        emu::InfoFields info;
        info.name = "D377";
        info.version = "3.0";
        info.date = "10.10.2020";
        info.ports = "1";
        info.serial = "00000042";
        single->SetInfo(info);

        emu::InfoFields hubInfo;
        hubInfo.name = "HX47";
        hub.Engine().SetInfo(hubInfo);
        // R541 gets its own version and date; V547 keeps the emulator's, which the list later
        // shows as "1.0" and "01.01.2024".
        emu::PortConfig r541 = emu::PortConfig::Sensor("R541", "00000100");
        r541.info.version = "2.5";
        r541.info.date = "05/06/2019";
        hub.Engine().SetPorts({r541, emu::PortConfig::Empty(), emu::PortConfig::Sensor("V547", "00000101"),
                               emu::PortConfig::Empty()});
        // The hub must be running before its Path() goes into the settings.
        ASSERT_TRUE(hub.Start());
        folder = std::make_unique<TestProgramFolder>(QStringList{
            "UseFTDI=1", "UseCDC=1", "UseHID=0", "UseBLE=0", "Timeout=0", "SerialPorts=" + hub.Path()});
    }

    FtdiStandIn standIn;
    emu::SensorEmulator *single = nullptr;
    emu::PtyEmulator hub;
    std::unique_ptr<TestProgramFolder> folder;
    BoxRecorder boxes;
    CapturedLog log;
};

} // namespace

TEST_F(TwoDevices, SearchRunsHalfASecondAfterShowingAndListsTheSensors)
{
    TfmMain main;
    QStringList windows;
    main.SetSensorWindows(std::make_unique<RecordingSensorWindows>(&windows));
    // Nothing is searched before the start-up timer runs out: what was there when it ran
    // out is noted before its handler runs (a busy machine only makes that moment later).
    QElapsedTimer sinceShown;
    // ms stays -1 until the first timer event, which is how the watcher tells the first tick from
    // later ones.
    struct Moment {
        qint64 ms = -1;
        bool searched = false;
    } moment;
    // At the first timer event of tmStartup the watcher notes the time since showing and whether
    // any trace of a search exists yet: a device, an INFO request reaching the hub, or a status
    // panel text other than its empty one.
    EventWatcher watcher(main.Timer("tmStartup"), QEvent::Timer, [&] {
        if (moment.ms < 0)
            moment = {sinceShown.elapsed(), !main.Devices().empty() ||
                                                hub.Engine().RequestCount("INFO") > 0 ||
                                                main.StatusPanel(2)->text() != QStringLiteral("<НЕТ>")};
    });
    // Started just before show, so elapsed() counts from showing.
    sinceShown.start();
    main.show();

    // Five lines: one for the FTDI sensor plus one for each of the hub's four ports.
    ASSERT_TRUE(WaitUntil([&] { return main.SensorList()->topLevelItemCount() == 5; }, 20000));
    // Half a second, less the 5% by which a coarse timer may be early.
    EXPECT_GE(moment.ms, 475);
    EXPECT_FALSE(moment.searched);
    // The FTDI device comes first, then the serial ports.
    expectLines(main.SensorList(), {
                                       {"0", "D377", "3.0", "10.10.2020", "00000042", true},
                                       {"1", "R541", "2.5", "05/06/2019", "00000100", true},
                                       {"2", "NULL", "", "", "", false},
                                       {"3", "V547", "1.0", "01.01.2024", "00000101", true},
                                       {"4", "NULL", "", "", "", false},
                                   });
    EXPECT_EQ(windows, (QStringList{"open 0", "open 1", "open 3"}));
    EXPECT_TRUE(main.SensorList()->isEnabled());
    // Lines of empty ports cannot be ticked.
    EXPECT_FALSE(main.SensorList()->topLevelItem(2)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(main.SensorList()->topLevelItem(1)->flags() & Qt::ItemIsUserCheckable);

    ASSERT_EQ(main.Devices().size(), 2u);
    int port = -1;
    EXPECT_EQ(main.GetDeviceByIndex(0, &port), main.Devices()[0].get());
    EXPECT_EQ(port, 0);
    EXPECT_EQ(main.GetDeviceByIndex(4, &port), main.Devices()[1].get());
    EXPECT_EQ(port, 3);
    EXPECT_EQ(main.GetDeviceByIndex(5), nullptr);
    // The serial port by its short name ("pts/N"), which fits the panel.
    EXPECT_EQ(main.StatusPanel(2)->text(), QString::number(kFtdiLocation) + "," + hub.Path().mid(5));
    // A search that finds devices shows no message box.
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_TRUE(main.Action("acMeasureList")->isEnabled());
    EXPECT_TRUE(main.Action("acMeasureInfo")->isEnabled());

    // Unticking a line closes its window.
    main.SensorList()->topLevelItem(3)->setCheckState(0, Qt::Unchecked);
    // Unticking reaches SensorWindows, which records the close for that line's caption.
    EXPECT_EQ(windows.last(), QStringLiteral("close 3"));
}

// Opens a plain MDI child for a checked line, as the window factory does.
class ChildWindows : public SensorWindows
{
public:
    // Each ticked line gets a small MDI child titled with the line's caption, so the test can
    // check how the main window lays them out.
    void SensorChecked(TfmMain &main, QTreeWidgetItem *line) override
    {
        QMdiSubWindow *window = main.MdiArea()->addSubWindow(new QWidget);
        window->setWindowTitle(line->text(0));
        window->resize(120, 80);
        window->show();
    }
    void SensorCleared(TfmMain &, QTreeWidgetItem *) override {}
};

TEST_F(TwoDevices, ListingTilesTheWindowsItOpened)
{
    TfmMain main;
    main.SetSensorWindows(std::make_unique<ChildWindows>());
    main.resize(1000, 700);
    main.show();
    // Stopping the start-up timer makes the explicit connect the only search.
    main.Timer("tmStartup")->stop();
    main.acMeasureConnectExecute();
    const QList<QMdiSubWindow *> windows = main.MdiArea()->subWindowList(QMdiArea::CreationOrder);
    // One window for each of the three ticked lines; empty ports open none.
    ASSERT_EQ(windows.size(), 3);
    // One strip per window across the whole area, one below the other.
    const QRect area = main.MdiArea()->viewport()->rect();
    int top = 0;
    // Every window spans the full width and starts one pixel below the bottom of the one before,
    // so the strips have no gaps or overlaps; top must end exactly at the area's height.
    for (QMdiSubWindow *window : windows) {
        EXPECT_EQ(window->geometry().width(), area.width()) << window->windowTitle().toStdString();
        EXPECT_EQ(window->geometry().top(), top) << window->windowTitle().toStdString();
        top = window->geometry().bottom() + 1;
    }
    EXPECT_EQ(top, area.height());
}

TEST_F(TwoDevices, InformationWindowHasOneTabPerDevice)
{
    TfmMain main;
    main.acMeasureConnectExecute();
    ASSERT_EQ(main.Devices().size(), 2u);

    QStringList tabs;
    // The callback handles the next modal dialog while trigger() is blocked in it; clicking OK
    // closes it so that trigger returns.
    OnNextModal([&](QWidget *modal) {
        auto *info = qobject_cast<TfmInfo *>(modal);
        ASSERT_NE(info, nullptr);
        for (int i = 0; i < info->PageCount(); ++i)
            tabs.append(info->pcDevice->tabText(i));
        info->bbOk->click();
    });
    main.Action("acMeasureInfo")->trigger();
    // A fixed first tab, then one tab per device in device order: the sensor named by its
    // location, the hub by its path.
    EXPECT_EQ(tabs, (QStringList{"ts0", "Датчик [" + QString::number(kFtdiLocation) + "]",
                                 "Концентратор [" + hub.Path() + "]"}));
}

TEST_F(TwoDevices, CommandConsoleTalksToTheFirstDevice)
{
    TfmMain main;
    main.acMeasureConnectExecute();
    QStringList lines;
    OnNextModal([&](QWidget *modal) {
        auto *console = qobject_cast<TfmCommand *>(modal);
        ASSERT_NE(console, nullptr);
        console->btnSendStr->click(); // "I" to the older-form sensor
        lines = console->mmLog->toPlainText().split('\n');
        console->reject();
    });
    main.Action("acMeasureCmd")->trigger();
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[1], QStringLiteral("<- :I"));
    EXPECT_EQ(lines[2], QStringLiteral("-> LEN:39"));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("-> HEX: 00 44 33 37 37"))) << lines[4].toStdString();
}

TEST_F(TwoDevices, ReconnectAsksFirstAndNoKeepsEverything)
{
    TfmMain main;
    QStringList windows;
    main.SetSensorWindows(std::make_unique<RecordingSensorWindows>(&windows));
    main.acMeasureConnectExecute();
    ASSERT_EQ(main.SensorList()->topLevelItemCount(), 5);
    const tDevice *first = main.Devices()[0].get();

    // The first box asked is answered No.
    BoxRecorder::answers() = {QMessageBox::No};
    main.acMeasureConnectExecute();
    // Only one confirmation is asked, and its text names the same ports as the status panel.
    ASSERT_EQ(BoxRecorder::boxes().size(), 1);
    EXPECT_EQ(BoxRecorder::boxes()[0].text,
              FormatStr(LoadStr(15000), {QString::number(kFtdiLocation) + "," + hub.Path().mid(5)}));
    EXPECT_EQ(BoxRecorder::boxes()[0].caption, QStringLiteral("Подтверждение"));
    // No leaves the devices and lines as they were.
    EXPECT_EQ(main.Devices()[0].get(), first);
    EXPECT_EQ(main.SensorList()->topLevelItemCount(), 5);

    // Yes: the lines are cleared (closing their windows), the devices closed and found again.
    windows.clear();
    main.acMeasureConnectExecute();
    // All three windows are closed before any is opened again.
    EXPECT_EQ(windows.mid(0, 3), (QStringList{"close 0", "close 1", "close 3"}));
    EXPECT_EQ(windows.mid(3), (QStringList{"open 0", "open 1", "open 3"}));
    EXPECT_EQ(main.Devices().size(), 2u);
    EXPECT_EQ(main.SensorList()->topLevelItemCount(), 5);
}

TEST_F(TwoDevices, ResetStopsAtTheFirstFailure)
{
    TfmMain main;
    main.acMeasureConnectExecute();
    ASSERT_EQ(main.Devices().size(), 2u);
    // Both devices are set to fail their reset with status 1.
    hub.Engine().SetFault("RESET", emu::Fault::WithStatus(1));
    single->SetFault("R", emu::Fault::WithStatus(1));
    BoxRecorder::boxes().clear();
    main.acMeasureResetExecute();
    // Two boxes, the second a warning; the FTDI device is reset first, and its failure stops the
    // hub from being reset at all.
    ASSERT_EQ(BoxRecorder::boxes().size(), 2);
    EXPECT_EQ(BoxRecorder::boxes()[0].text, LoadStr(15001));
    EXPECT_EQ(BoxRecorder::boxes()[1].text, LoadStr(15003));
    EXPECT_EQ(BoxRecorder::boxes()[1].icon, QMessageBox::Warning);
    EXPECT_EQ(hub.Engine().ResetCount(), 0); // the first device failed: no further reset
    // After a failed reset the sensor list is left empty.
    EXPECT_EQ(main.SensorList()->topLevelItemCount(), 0);

    // With the faults cleared, both devices reset, the second box is informational, and the list
    // is rebuilt to five lines.
    single->ClearFaults();
    hub.Engine().ClearFaults();
    BoxRecorder::boxes().clear();
    main.acMeasureResetExecute();
    ASSERT_EQ(BoxRecorder::boxes().size(), 2);
    EXPECT_EQ(BoxRecorder::boxes()[1].text, LoadStr(15002));
    EXPECT_EQ(BoxRecorder::boxes()[1].icon, QMessageBox::Information);
    EXPECT_EQ(hub.Engine().ResetCount(), 1);
    EXPECT_EQ(main.SensorList()->topLevelItemCount(), 5);
}

TEST_F(TwoDevices, SilentDeviceKeepsItsLinesSoLaterIndexesStay)
{
    TfmMain main;
    main.acMeasureConnectExecute();
    ASSERT_EQ(main.Devices().size(), 2u);
    single->SetFault("I", emu::Fault::Silence());
    main.acMeasureListExecute();
    expectLines(main.SensorList(), {
                                       {"0", "<Неизвестно>", "", "", "", false},
                                       {"1", "R541", "2.5", "05/06/2019", "00000100", true},
                                       {"2", "NULL", "", "", "", false},
                                       {"3", "V547", "1.0", "01.01.2024", "00000101", true},
                                       {"4", "NULL", "", "", "", false},
                                   });
    EXPECT_EQ(main.GetDeviceByIndex(1), main.Devices()[1].get());
}

// A silent LIST turns all four hub lines into unticked unknown lines; the FTDI line is not
// affected.
TEST_F(TwoDevices, FailedPortListShowsUnknownLines)
{
    TfmMain main;
    main.acMeasureConnectExecute();
    hub.Engine().SetFault("LIST", emu::Fault::Silence());
    main.acMeasureListExecute();
    expectLines(main.SensorList(), {
                                       {"0", "D377", "3.0", "10.10.2020", "00000042", true},
                                       {"1", "<Неизвестно>", "", "", "", false},
                                       {"2", "<Неизвестно>", "", "", "", false},
                                       {"3", "<Неизвестно>", "", "", "", false},
                                       {"4", "<Неизвестно>", "", "", "", false},
                                   });
    // The list follows the last device listed.
    EXPECT_FALSE(main.SensorList()->isEnabled());
}

TEST(DeviceSearch, NothingAttached)
{
    const struct {
        const char *name;
        QStringList settings;
        bool ftdiLibrary;
        QStringList boxes;
        const char *logged;
    } cases[] = {
        {"serial only",
         {"UseFTDI=0", "UseCDC=1", "SerialPorts="},
         false,
         {LoadStr(10001)},
         "COM: Измерительные устройства не обнаружены!\r\nПричина: COM-порты в системе не обнаружены."},
        {"FTDI without its library",
         {"UseFTDI=1"},
         false,
         {LoadStr(10001), FTDIDriverWarningText()},
         "FTW32: Библиотека доступа через интерфейс FTDI не загружена!"},
        {"FTDI with its library",
         {"UseFTDI=1"},
         true,
         {LoadStr(10001)},
         "FTW32: Измерительные устройства не обнаружены!"},
        {"nothing enabled", {"UseFTDI=0"}, false, {LoadStr(10001)}, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<FtdiStandIn> standIn;
        QTemporaryDir empty;
        if (c.ftdiLibrary) {
            standIn = std::make_unique<FtdiStandIn>();
        } else {
            tFTDILibrary::Release();
            DynamicLibrary::setSearchFolder(empty.path());
        }
        TestProgramFolder folder(c.settings);
        BoxRecorder boxes;
        CapturedLog log;
        {
            TfmMain main;
            main.acMeasureConnectExecute();
            QStringList shown;
            for (const ShownBox &box : BoxRecorder::boxes()) {
                shown.append(box.text);
                // Every box shown in these cases has this caption and a warning icon.
                EXPECT_EQ(box.caption, QStringLiteral("Внимание"));
                EXPECT_EQ(box.icon, QMessageBox::Warning);
            }
            EXPECT_EQ(shown, c.boxes);
            // With nothing found, the status panel keeps its empty text and listing stays
            // disabled.
            EXPECT_EQ(main.StatusPanel(2)->text(), QStringLiteral("<НЕТ>"));
            EXPECT_FALSE(main.Action("acMeasureList")->isEnabled());
        }
        // A null text skips the log check, as in the case with nothing enabled.
        if (c.logged) {
            bool found = false;
            for (const QString &text : log.Texts())
                found = found || text.startsWith(QString::fromUtf8(c.logged));
            EXPECT_TRUE(found) << log.Texts().join(" | ").toStdString();
        }
        standIn.reset();
        DynamicLibrary::setSearchFolder(QString());
        tFTDILibrary::Release();
    }
}
