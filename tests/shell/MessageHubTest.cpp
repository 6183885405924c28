// The main window's message hub against devices emulated on pseudo-terminals: what each
// notice posted to the application window does to the measurement windows, the sensor list
// and the devices, and sensor tuning with its answers, time-outs and cancel.
#include "HubMarkers.h"
#include "ShellFixture.h"

#include "catalogue/ExperimentFM.h"
#include "catalogue/MainDM.h"

#include "core/Device.h"
#include "emulator/PtyEmulator.h"
#include "emulator/SensorEmulatorTuning.h"
#include "measure/MarkerNotice.h"
#include "measure/MeasureMDIFM.h"
#include "platform/AppMessage.h"
#include "platform/StringTable.h"
#include "shell/CancellableProgressFM.h"
#include "shell/InputQuery.h"
#include "shell/MainFM.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QProgressBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <memory>
#include <optional>

namespace
{

// A measurement window that records the hub's calls on it.
class RecordingWindow : public TfmMeasureMDI
{
public:
    // The list is shared by every window a test opens, so one list shows the order of calls across
    // windows as well as within each.
    explicit RecordingWindow(QStringList *calls) : m_calls(calls) {}
    void SyncLineMarker(LineMarker *marker) override { record("line", marker); }
    void SyncStaticMarker(LineMarker *marker) override { record("static", marker); }
    void SendPointOnSync() override { m_calls->append(QString::number(Tag) + " point"); }
    // This is the marker the test posts. A sync call that gets any other pointer is tagged "
    // (other marker)", so a wrong marker makes the expected strings differ.
    const void *expected = nullptr;

private:
    // Builds entries from the window's Tag and the kind of call. For example, window 3 given the
    // expected marker through SyncStaticMarker appends "3 static".
    void record(const char *what, const void *marker)
    {
        m_calls->append(QString::number(Tag) + ' ' + what + (marker == expected ? "" : " (other marker)"));
    }
    QStringList *m_calls;
};

// One emulated device found by the main window's search: a hub of four ports carrying the
// models M0..M3, or the given engine (a sensor of the older protocol).
class FoundDevice
{
public:
    // With no engine, the default emulator gets four sensor ports named M0 to M3. With an engine,
    // no ports are set and IgnoreCD=1 is added. The settings limit the search to one CDC serial
    // port at the emulator's path. After the connect action, exactly one device is expected. The
    // logs and recorded boxes are then cleared, so each test sees only its own traffic.
    explicit FoundDevice(std::unique_ptr<emu::SensorEmulator> engine = nullptr)
    {
        // The flag is taken before the move below, because `engine` is empty once it has been
        // moved into the emulator.
        const bool older = engine != nullptr;
        pty = std::make_unique<emu::PtyEmulator>(std::move(engine));
        if (!older) {
            QList<emu::PortConfig> ports;
            for (int p = 0; p < 4; ++p)
                ports.append(emu::PortConfig::Sensor("M" + QByteArray::number(p)));
            pty->Engine().SetPorts(ports);
        }
        // The emulator starts before the settings and the main window exist, so the port named in
        // SerialPorts is there when the search runs.
        EXPECT_TRUE(pty->Start());
        QStringList settings{"UseFTDI=0", "UseCDC=1",  "UseHID=0",
                             "UseBLE=0",  "Timeout=0", "SerialPorts=" + pty->Path()};
        if (older)
            settings.append("IgnoreCD=1");
        // The program folder is written before the main window is made, so the window's search
        // finds these settings.
        folder = std::make_unique<TestProgramFolder>(settings);
        main = std::make_unique<TfmMain>();
        main->acMeasureConnectExecute();
        EXPECT_EQ(main->Devices().size(), 1u);
        pty->Engine().ClearConnectLog();
        pty->Engine().ClearRequests();
        BoxRecorder::boxes().clear();
    }

    // Arguments go by value to the window's constructor. The MDI area takes the window as a
    // sub-window. Tag is the index the hub's notices address, and ModelCode groups windows of one
    // model.
    template <class Window = TfmMeasureMDI, class... Args>
    Window *Open(int tag, const QString &model, Args... args)
    {
        auto *window = new Window(args...);
        window->Tag = tag;
        window->ModelCode = model;
        main->MdiArea()->addSubWindow(window);
        return window;
    }

    // Posts a notice and lets the hub handle it.
    void Post(int message, std::intptr_t wParam, std::intptr_t lParam = 0)
    {
        // A single processEvents delivers this notice and any posted before it, so the checks that
        // follow see the hub's handling.
        ASSERT_TRUE(PostAppMessage(message, wParam, lParam));
        QCoreApplication::processEvents();
    }

    emu::SensorEmulator &Engine() { return pty->Engine(); }

    // Members are destroyed in reverse order. The main window goes first, while the program
    // folder, the emulated port and the box recorder still exist.
    BoxRecorder boxes;
    std::unique_ptr<emu::PtyEmulator> pty;
    std::unique_ptr<TestProgramFolder> folder;
    std::unique_ptr<TfmMain> main;
};

// Gives the main window a running measurement: the stop action is enabled, and stopping
// counts and disables it.
int *FakeMeasurement(TfmMain &main, bool measuring)
{
    // The counter is static, so the returned pointer stays valid after the call; each call resets
    // it to zero. The main window's own handlers are cut from the stop action, so triggering it
    // only counts. Disabling the action makes the window look stopped to later checks.
    static int stops;
    stops = 0;
    QAction *stop = main.Action("acMeasureStop");
    QObject::disconnect(stop, &QAction::triggered, nullptr, nullptr);
    QObject::connect(stop, &QAction::triggered, stop, [stop] {
        ++stops;
        stop->setEnabled(false);
    });
    stop->setEnabled(measuring);
    return &stops;
}

// Returns the first visible progress window, or null when none is shown. The tuning tests treat
// null as "no tuning in progress".
TfmCancellableProgress *ProgressOf(TfmMain &main)
{
    for (auto *progress : main.findChildren<TfmCancellableProgress *>()) {
        if (progress->isVisible())
            return progress;
    }
    return nullptr;
}

} // namespace

// Each case posts its notices, then checks how many times the stop action ran and the text of
// every box. All six cases run twice: once plain and once while the action lists are suspended.
TEST(MessageHub, StopNoticesStopTheMeasurementAndWarn)
{
    FoundDevice device;
    const QString unplugged =
        QStringLiteral("Внимание! Измерения были остановлены.\r\nДатчик M2, подключенный к "
                       "порту 2, был отключен в процессе проведения измерений.");
    const struct {
        const char *what;
        QList<int> messages;
        bool measuring;
        int stops;
        QStringList texts;
    } cases[] = {
        {"send failed", {AppMsg::StartNotWritten}, true, 1, {LoadStr(10003)}},
        {"read failed", {AppMsg::NoReplyOrReadFailed}, true, 1, {LoadStr(10002)}},
        // Every notice shows its box, also when the measurement has already stopped.
        {"two read failures",
         {AppMsg::NoReplyOrReadFailed, AppMsg::NoReplyOrReadFailed},
         true,
         1,
         {LoadStr(10002), LoadStr(10002)}},
        {"read failed, idle", {AppMsg::NoReplyOrReadFailed}, false, 0, {LoadStr(10002)}},
        {"unplugged", {AppMsg::SensorUnplugged}, true, 1, {unplugged}},
        {"unplugged, idle", {AppMsg::SensorUnplugged}, false, 0, {}},
    };
    const bool suspendedToo[] = {false, true};
    // A suspension of the actions (a sensor table being read) does not keep a measurement from
    // being stopped.
    for (const bool suspended : suspendedToo)
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (suspended ? ", suspended" : ""));
            // Boxes are cleared per case, so each case compares only the boxes its own notices
            // caused.
            BoxRecorder::boxes().clear();
            const int *stops = FakeMeasurement(*device.main, c.measuring);
            if (suspended)
                device.main->SuspendActionLists(true);
            for (int message : c.messages)
                device.Post(message, message == AppMsg::SensorUnplugged ? 2 : 1);
            EXPECT_EQ(*stops, c.stops);
            // After resuming, the expectation is false in every case here. Measuring cases all
            // stop once, and idle cases start with stop off.
            if (suspended) {
                EXPECT_FALSE(device.main->Action("acMeasureStop")->isEnabled());
                device.main->SuspendActionLists(false);
                // Once stopped, resuming does not switch the stop back on.
                EXPECT_EQ(device.main->Action("acMeasureStop")->isEnabled(), c.measuring && c.stops == 0);
            }
            QStringList texts;
            // Every box, whatever its text, must have the same caption and the warning icon.
            for (const ShownBox &box : BoxRecorder::boxes()) {
                texts.append(box.text);
                EXPECT_EQ(box.caption, QStringLiteral("Внимание"));
                EXPECT_EQ(box.icon, QMessageBox::Warning);
            }
            EXPECT_EQ(texts, c.texts);
        }
}

TEST(MessageHub, MarkersAndStoredPointsReachEveryOtherWindow)
{
    FoundDevice device;
    QStringList calls;
    const QList<RecordingWindow *> windows = {device.Open<RecordingWindow>(0, "M0", &calls),
                                              device.Open<RecordingWindow>(1, "M1", &calls),
                                              device.Open<RecordingWindow>(3, "M3", &calls)};
    // The marker belongs to window 0, the sender, so only windows 1 and 3 should be told of its
    // moves.
    QObject *marker = MakeLineMarker(windows[0]);
    for (RecordingWindow *window : windows)
        window->expected = marker;

    ASSERT_TRUE(PostMarkerMoved(AppMsg::MarkerMoved, 0, marker));
    ASSERT_TRUE(PostMarkerMoved(AppMsg::MarkerMoved2, 0, marker));
    QCoreApplication::processEvents();
    // Both notices are handled in posting order by the one processEvents. So both line calls come
    // before both static calls.
    EXPECT_EQ(calls, (QStringList{"1 line", "3 line", "1 static", "3 static"}));

    // A marker gone before the notice is handled, or a bare number instead of a marker:
    // nothing happens.
    calls.clear();
    // The marker is deleted while this notice is still queued. It is handled during the next Post,
    // together with a made-up pointer value and a null one.
    ASSERT_TRUE(PostMarkerMoved(AppMsg::MarkerMoved, 0, marker));
    delete marker;
    device.Post(AppMsg::MarkerMoved, 0, 0x1234);
    device.Post(AppMsg::MarkerMoved2, 0, 0);
    // A stored point passes on only when the chosen work synchronises its windows; none is.
    device.Post(AppMsg::SyncPointStore, 0);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(BoxRecorder::boxes().isEmpty());
}

TEST(MessageHub, AStoredPointPassesOnOnlyInASynchronisedWork)
{
    FoundDevice device;
    // The default catalogue beside the program: some works synchronise their windows.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELTRIN_BIN_DIR "/experiments.txt"),
                            device.folder->path("experiments.txt")));
    QDir(device.folder->path(QString())).mkdir(QStringLiteral("scenario"));
    const QDir scenarios(QStringLiteral(VELTRIN_BIN_DIR "/scenario"));
    for (const QString &name : scenarios.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(scenarios.filePath(name), device.folder->path("scenario/" + name)));
    dmMain = new TdmMain;
    QStringList calls;
    device.Open<RecordingWindow>(0, "M0", &calls);
    device.Open<RecordingWindow>(1, "M1", &calls);
    device.Open<RecordingWindow>(3, "M3", &calls);
    // The synchronised work is tried first, then one that is not, on the same device and windows.
    for (const int synchronised : {1, 0}) {
        SCOPED_TRACE(synchronised);
        // Walks the tree, selecting each item in turn, and stops at the first work whose
        // Syncronized flag equals the wanted value. Items with SelectedID -1 are passed over. If
        // none matches, the last item stays selected, and the checks after the trigger catch it.
        OnNextModal([synchronised](QWidget *modal) {
            auto *chooser = qobject_cast<TfmExperiment *>(modal);
            ASSERT_NE(chooser, nullptr);
            for (QTreeWidgetItemIterator it(chooser->tvExperiments); *it; ++it) {
                chooser->tvExperiments->setCurrentItem(*it);
                const int id = chooser->SelectedID();
                if (id != -1 && dmMain->Experiments.Get(id).Process.IntValue(QStringLiteral("Syncronized"),
                                                                             0) == synchronised)
                    break;
            }
            chooser->accept();
        });
        device.main->Action("acMeasureChooseExperiment")->trigger();
        ASSERT_NE(device.main->GetExperimentID(), -1);
        ASSERT_EQ(dmMain->Experiments.Get(device.main->GetExperimentID())
                      .Process.IntValue(QStringLiteral("Syncronized"), 0),
                  synchronised);
        calls.clear();
        // Window 1 is the sender, so in a synchronised work only windows 0 and 3 record a point.
        device.Post(AppMsg::SyncPointStore, 1);
        EXPECT_EQ(calls, (synchronised ? QStringList{"0 point", "3 point"} : QStringList{}));
    }
    delete dmMain;
    dmMain = nullptr;
}

TEST(MessageHub, WindowsOfOneModelShowDistinctColumns)
{
    // Each window offers three columns. The others of the sender's model take the columns the
    // sender does not show, in order, and -1 once the three run out. For example, with the sender
    // showing 1, they show 0, 2 and -1; with the sender showing none (-1), they show 0, 1 and 2.
    const struct {
        int shown;         // the sender's column
        QList<int> others; // what the other windows of the model show afterwards
    } cases[] = {
        {0, {1, 2, -1}},
        {1, {0, 2, -1}},
        {2, {0, 1, -1}},
        {-1, {0, 1, 2}},
    };
    FoundDevice device;
    TfmMeasureMDI *sender = device.Open(0, "M0");
    QList<TfmMeasureMDI *> others = {device.Open(1, "M0"), device.Open(2, "M0"), device.Open(3, "M0")};
    TfmMeasureMDI *otherModel = device.Open(4, "M9");
    for (TfmMeasureMDI *window : others + QList<TfmMeasureMDI *>{sender, otherModel}) {
        window->cbChoose->addItems({"a", "b", "c"});
        window->cbChoose->show();
    }
    // The window of model M9 keeps column 1 throughout, which shows that only windows of the
    // sender's model are changed.
    otherModel->cbChoose->setCurrentIndex(1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        sender->cbChoose->setCurrentIndex(c.shown);
        device.Post(AppMsg::DistinctColumnChoosers, 0);
        QList<int> shown;
        for (TfmMeasureMDI *window : others)
            shown.append(window->cbChoose->currentIndex());
        EXPECT_EQ(shown, c.others);
        EXPECT_EQ(otherModel->cbChoose->currentIndex(), 1);
    }
    // A sender without a shown chooser hides those of its model.
    sender->cbChoose->hide();
    device.Post(AppMsg::DistinctColumnChoosers, 0);
    for (TfmMeasureMDI *window : others)
        EXPECT_FALSE(window->cbChoose->isVisibleTo(window));
    EXPECT_TRUE(otherModel->cbChoose->isVisibleTo(otherModel));
}

// The notice's third value maps 0, 1 and 2 to unchecked, checked and partially checked. The
// sender, window 1, keeps its own state.
TEST(MessageHub, PointModeIsCopiedToTheOtherWindows)
{
    FoundDevice device;
    TfmMeasureMDI *sender = device.Open(1, "M1");
    TfmMeasureMDI *other = device.Open(2, "M2");
    TfmMeasureMDI *third = device.Open(3, "M3");
    const Qt::CheckState own = sender->chMode->checkState();
    const struct {
        int state;
        Qt::CheckState expected;
    } cases[] = {{1, Qt::Checked}, {2, Qt::PartiallyChecked}, {0, Qt::Unchecked}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state);
        device.Post(AppMsg::CopyPointMode, 1, c.state);
        EXPECT_EQ(other->chMode->checkState(), c.expected);
        EXPECT_EQ(third->chMode->checkState(), c.expected);
        EXPECT_EQ(sender->chMode->checkState(), own);
    }
}

TEST(MessageHub, SerialNumberAndFrequencyGoToTheWindowsDevice)
{
    FoundDevice device;
    TfmMeasureMDI *window = device.Open(1, "M1");
    // The serial "123" reaches the device zero-padded to eight digits, "00000123".
    window->SetSerial("123");
    device.Post(AppMsg::WriteSerialNumber, 1);
    EXPECT_EQ(device.Engine().LastSerial(), QByteArray("00000123"));
    // No window of that index: nothing is written.
    device.Engine().ClearRequests();
    device.Post(AppMsg::WriteSerialNumber, 2);
    EXPECT_EQ(device.Engine().RequestCount("N"), 0);

    // The device's own frequency request for the index's port; a pressure window reads its
    // range again afterwards.
    device.Open(2, "R047");
    // Indexes 1 and 2 are ports of the four-port hub, and index 7 is past its last port. Only
    // window 2 re-reads MIN_VALUE and MAX_VALUE, on port 2, with 39-byte replies; window 1 sends
    // nothing more.
    device.Post(AppMsg::SetDeviceFrequency, 2, 5000);
    device.Post(AppMsg::SetDeviceFrequency, 1, 250);
    device.Post(AppMsg::SetDeviceFrequency, 7, 250); // beyond the device: nothing
    EXPECT_EQ(device.Engine().Frequencies(), (QMap<int, QByteArray>{{1, "250"}, {2, "5000"}}));
    EXPECT_EQ(device.Engine().ConnectLog(),
              (QList<emu::ConnectRecord>{{2, "MIN_VALUE=?", 39, false}, {2, "MAX_VALUE=?", 39, false}}));
}

// All four sensor lines start checked. Closing a window unchecks its line. An X or Y list index
// equal to the closed index becomes -100, and X is checked first. For example, index 3 with X = Y
// = 3 gives X -100 while Y stays 3. Index -1 and index 9, past the list, change nothing.
TEST(MessageHub, AClosedWindowClearsItsLineAndTheModeSensors)
{
    FoundDevice device;
    QTreeWidget *list = device.main->SensorList();
    ASSERT_EQ(list->topLevelItemCount(), 4);
    for (int i = 0; i < 4; ++i)
        list->topLevelItem(i)->setCheckState(0, Qt::Checked);
    const struct {
        int index;
        int x, y; // before
        QList<Qt::CheckState> lines;
        int xAfter, yAfter;
    } cases[] = {
        {-1, 1, 2, {Qt::Checked, Qt::Checked, Qt::Checked, Qt::Checked}, 1, 2}, // the camera window
        {1, 1, 2, {Qt::Checked, Qt::Unchecked, Qt::Checked, Qt::Checked}, -100, 2},
        {2, 1, 2, {Qt::Checked, Qt::Unchecked, Qt::Unchecked, Qt::Checked}, 1, -100},
        {3, 3, 3, {Qt::Checked, Qt::Unchecked, Qt::Unchecked, Qt::Unchecked}, -100, 3},
        {9, 1, 2, {Qt::Checked, Qt::Unchecked, Qt::Unchecked, Qt::Unchecked}, 1, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        device.main->SetXYListIndexes(c.x, c.y);
        device.Post(AppMsg::MeasureWindowClosed, c.index);
        QList<Qt::CheckState> lines;
        for (int i = 0; i < 4; ++i)
            lines.append(list->topLevelItem(i)->checkState(0));
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(device.main->XListIndex(), c.xAfter);
        EXPECT_EQ(device.main->YListIndex(), c.yAfter);
    }
    // A window that asked to be made anew, with no factory to make it: its line is cleared.
    TfmMeasureMDI *window = device.Open(0, "HX47");
    window->ReopenRequested = true;
    window->Close();
    QCoreApplication::processEvents();
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Unchecked);
}

TEST(MessageHub, SuspendingStopsEveryActionUntilResumed)
{
    FoundDevice device;
    TfmMeasureMDI *window = device.Open(0, "M0");
    QAction *connect = device.main->Action("acMeasureConnect");
    QAction *list = device.main->Action("acMeasureList");
    ASSERT_TRUE(connect->isEnabled());
    ASSERT_TRUE(list->isEnabled());
    ASSERT_TRUE(window->acToolsExport->isEnabled());
    // This action is off before the suspension. The check after resuming shows that resuming
    // restores each action's earlier state rather than enabling all of them.
    window->acToolsTable->setEnabled(false);

    device.Post(AppMsg::SuspendActions, 0, 1);
    EXPECT_FALSE(connect->isEnabled());
    EXPECT_FALSE(window->acToolsExport->isEnabled());
    // Running the update rules during the suspension still leaves the actions off.
    device.main->UpdateActions(); // the update rules leave them off
    EXPECT_FALSE(list->isEnabled());

    device.Post(AppMsg::SuspendActions, 0, 0);
    EXPECT_TRUE(connect->isEnabled());
    EXPECT_TRUE(list->isEnabled());
    EXPECT_TRUE(window->acToolsExport->isEnabled());
    EXPECT_FALSE(window->acToolsTable->isEnabled()); // it was off before
    // A resume without a suspension changes nothing.
    device.Post(AppMsg::SuspendActions, 0, 0);
    EXPECT_TRUE(connect->isEnabled());
}

// Each case builds its own older-protocol device. The sensor answers with the listed bytes at the
// listed delays, and the time limit in seconds is the progress bar's maximum. A result byte of 0
// succeeds; 0xFF means keep polling; any other byte fails and is shown as the hex of its signed
// value, so 0x12 gives "12" and 0x80 gives "FFFFFF80". A time-out asks whether to wait again: No
// ends the tuning with one "T" sent, and Yes waits once more. Closing the progress window asks
// first, and Yes also sends "T".
TEST(SensorTuning, ResultsTimeOutsAndCancel)
{
    const QString failed = LoadStr(15012);
    const struct {
        const char *what;
        std::vector<std::pair<int, uint8_t>> sent; // bytes the sensor sends, at their delays (ms)
        int seconds;
        QList<QMessageBox::StandardButton> answers; // to the questions, in order
        bool cancel;
        QStringList texts; // every box, in order
        int aborts;        // "T" sent
    } cases[] = {
        {"success at once", {{0, 0x00}}, 300, {}, false, {LoadStr(15010)}, 0},
        {"success after a while", {{1200, 0x00}}, 300, {}, false, {LoadStr(15010)}, 0},
        {"error code", {{0, 0x12}}, 300, {}, false, {failed + "12"}, 0},
        {"largest positive code", {{0, 0x7F}}, 300, {}, false, {failed + "7F"}, 0},
        // A negative code shows the eight digits of its signed value.
        {"negative code 0x80", {{0, 0x80}}, 300, {}, false, {failed + "FFFFFF80"}, 0},
        {"negative code 0xFE", {{0, 0xFE}}, 300, {}, false, {failed + "FFFFFFFE"}, 0},
        // 0xFF: not finished yet, polling goes on.
        {"not finished, then success", {{0, 0xFF}, {1500, 0x00}}, 300, {}, false, {LoadStr(15010)}, 0},
        {"not finished until the time limit, give up",
         {{0, 0xFF}, {500, 0xFF}},
         1,
         {QMessageBox::No},
         false,
         {LoadStr(15008), LoadStr(15011)},
         1},
        {"time-out, give up", {}, 1, {QMessageBox::No}, false, {LoadStr(15008), LoadStr(15011)}, 1},
        {"time-out, wait once more",
         {{1600, 0x00}},
         1,
         {QMessageBox::Yes},
         false,
         {LoadStr(15008), LoadStr(15010)},
         0},
        {"cancel", {}, 300, {QMessageBox::Yes}, true, {LoadStr(5009), LoadStr(15011)}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The raw pointer is taken before ownership passes into the emulator, so the test can
        // still set and read the sensor after FoundDevice holds it.
        auto engine = std::make_unique<emu::TuningSensorEmulator>();
        emu::TuningSensorEmulator *sensor = engine.get();
        sensor->SetTuningAnswers(c.sent);
        FoundDevice device(std::move(engine));
        // The tuning path is checked only on a device that is not in hub mode; AHubDoesNotTune
        // covers the other case.
        ASSERT_FALSE(device.main->Devices()[0]->IsHubMode());
        // The recorder hands out these answers to the questions in the order they are asked.
        BoxRecorder::answers() = c.answers;
        // The second value is the device index, and the third is the time limit in seconds.
        device.Post(AppMsg::TuneSensor, 0, c.seconds);
        ASSERT_EQ(sensor->TuningCount(), 1);
        TfmCancellableProgress *progress = ProgressOf(*device.main);
        ASSERT_NE(progress, nullptr);
        EXPECT_EQ(progress->lbText->text(), LoadStr(15009));
        EXPECT_EQ(progress->pb->maximum(), c.seconds);
        EXPECT_TRUE(device.main->ActionListsSuspended());
        EXPECT_FALSE(device.main->Action("acMeasureConnect")->isEnabled());
        if (c.cancel)
            progress->close();
        // Waits up to 10 s until the expected number of boxes has been shown and the suspension of
        // the action lists has been lifted.
        ASSERT_TRUE(WaitUntil(
            [&] {
                return BoxRecorder::boxes().size() == c.texts.size() && !device.main->ActionListsSuspended();
            },
            10000));
        QStringList texts;
        for (const ShownBox &box : BoxRecorder::boxes())
            texts.append(box.text);
        EXPECT_EQ(texts, c.texts);
        const ShownBox &last = BoxRecorder::boxes().last();
        // Only the success text comes with the information icon; every other last box is a
        // warning.
        EXPECT_EQ(last.icon,
                  c.texts.last() == LoadStr(15010) ? QMessageBox::Information : QMessageBox::Warning);
        // The sensor takes the stop on its own thread.
        WaitUntil([&] { return sensor->AbortCount() == c.aborts; }, 2000);
        EXPECT_EQ(sensor->AbortCount(), c.aborts);
        EXPECT_EQ(ProgressOf(*device.main), nullptr);
        EXPECT_TRUE(device.main->Action("acMeasureConnect")->isEnabled());
    }
}

TEST(SensorTuning, AHubDoesNotTune)
{
    FoundDevice device;
    // Index 1 on the four-port hub: nothing is sent, no progress window opens and the actions stay
    // live.
    device.Post(AppMsg::TuneSensor, 1, 300);
    QCoreApplication::processEvents();
    EXPECT_TRUE(device.Engine().ConnectLog().isEmpty());
    EXPECT_EQ(ProgressOf(*device.main), nullptr);
    EXPECT_FALSE(device.main->ActionListsSuspended());
    EXPECT_TRUE(BoxRecorder::boxes().isEmpty());
}

TEST(MainWindowFixes, PortPanelNamesAndNulPaddedPeriod)
{
    FoundDevice device;
    // The port panel shows the port's short name, not its whole path.
    const QString path = device.pty->Path();
    ASSERT_TRUE(path.startsWith("/dev/"));
    // The first five characters, "/dev/", are dropped. A path such as "/dev/pts/3" shows as
    // "pts/3".
    EXPECT_EQ(device.main->StatusPanel(2)->text(), path.mid(5));

    // A period padded with NUL bytes reads as the period.
    device.Engine().SetFault("FREQ=?", emu::Fault::Replace("750" + QByteArray(36, '\0')));
    QStringList proposed;
    // The hook records the value the dialog proposes and returns false. The dialog counts as
    // cancelled and nothing is written, yet the device frequency has already been read as 750.
    SetInputQueryHook([&](const QString &, const QString &, QString &value) {
        proposed.append(value);
        return false;
    });
    device.main->Action("acMeasureParams")->trigger();
    SetInputQueryHook(nullptr);
    EXPECT_EQ(proposed, QStringList{"750"});
    EXPECT_EQ(device.main->DeviceFrequency(), 750);
    EXPECT_TRUE(BoxRecorder::boxes().isEmpty());
}

TEST(MainWindowFixes, ACancelledSessionEndBringsTheExitQuestionBack)
{
    TestProgramFolder folder({"UseFTDI=0"});
    BoxRecorder boxes;
    TfmMain main;
    main.show();
    // The session asks, then cancels: the next close asks again.
    EXPECT_TRUE(main.WMQueryEndSession());
    main.WMEndSession(false);
    BoxRecorder::answers() = {QMessageBox::No};
    EXPECT_FALSE(main.close());
    ASSERT_EQ(BoxRecorder::boxes().size(), 1);
    EXPECT_EQ(BoxRecorder::boxes()[0].text, LoadStr(5003));
    // The session really ends: no question.
    BoxRecorder::boxes().clear();
    // When the session really ends, the window hides without any box.
    EXPECT_TRUE(main.WMQueryEndSession());
    main.WMEndSession(true);
    EXPECT_FALSE(main.isVisible());
    EXPECT_TRUE(BoxRecorder::boxes().isEmpty());
}

TEST(SensorTuning, OneAtATimeAndEndedWithTheMainWindow)
{
    auto engine = std::make_unique<emu::TuningSensorEmulator>();
    emu::TuningSensorEmulator *sensor = engine.get();
    // This sensor gives no tuning result, so the first tuning is still running when the second
    // request arrives.
    sensor->SetTuningResult(std::nullopt, 0);
    FoundDevice device(std::move(engine));
    device.Post(AppMsg::TuneSensor, 0, 300);
    ASSERT_TRUE(device.main->IsTuning());
    // A second request while one runs is not passed to the sensor.
    device.Post(AppMsg::TuneSensor, 0, 300);
    EXPECT_EQ(sensor->TuningCount(), 1);
    // Closing the program frees the progress window and ends the tuning without a box.
    device.main->Cleanup();
    EXPECT_FALSE(device.main->IsTuning());
    EXPECT_EQ(ProgressOf(*device.main), nullptr);
    EXPECT_FALSE(device.main->ActionListsSuspended());
    device.main.reset();
    EXPECT_TRUE(BoxRecorder::boxes().isEmpty());
}
