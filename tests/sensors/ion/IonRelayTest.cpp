// The ion-selective windows against emulated ion sensors through the program's relay: the
// commands of Init, of a quantity change and of the table buttons; the whole rewrite of a
// sensor table through the chooser and the editor, read back from the sensor; cancelled
// and broken rewrites; per-channel averaging, stored points and the export.
#include "sensors/RelayedSensor.h"

#include "emulator/sensors/ion/IonModels.h"
#include "measure/CalibrateFM.h"
#include "measure/DataExport.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"
#include "sensors/common/ModalDialog.h"
#include "sensors/ion/R847FM.h"
#include "sensors/ion/R847_ChooseFM.h"
#include "sensors/ion/R8X1FM.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace
{

// Builds an emulated sensor model for the given code and a relayed sensor whose setup callback
// installs that model in slot 0 of the emulator engine. model is declared before sensor, so it is
// already built when sensor's constructor runs and may call the callback.
struct IonRig {
    explicit IonRig(const QByteArray &code)
        : model(emu::MakeIonSensor(code)),
          sensor(code, nullptr, {}, "EMUHUB",
                 [this](emu::SensorEmulator &engine) { engine.SetSensorModel(0, model->Model()); })
    {
    }
    std::shared_ptr<emu::IonSensor> model;
    RelayedSensor sensor;
};

// Answers the chooser and drives the table editor of a calibration.
struct Calibration {
    // Decides whether Hook answers the chooser with Accepted or Rejected.
    static inline bool acceptChooser = true;
    // Indices Hook selects in the chooser's channel, table and electrode groups before answering
    // it.
    static inline int channel = 0, table = 0, electrode = 0;
    static inline QStringList electrodes; // the chooser's electrode items as shown
    // Column count of the chooser's electrode group, recorded when Hook meets the chooser.
    static inline int electrodeColumns = 0;
    // Called once the editor has read the table and shows a live reading; the editor is
    // then cancelled unless the call closed it. A null editor: it never became ready.
    static inline std::function<void(TfmCalibrate *)> act;
    // Set by Hook when it meets a calibration editor, so a test can assert that the editor opened
    // at all.
    static inline bool editorShown = false;

    // Installs Hook as the modal dialog hook for this object's lifetime. The answers are static,
    // so only one Calibration is meant to exist at a time.
    Calibration() { SetModalDialogHook(&Calibration::Hook); }
    // Removes the hook and restores the default answers, so the next test starts with an accepted
    // chooser at indices 0, 0, 0 and no act.
    ~Calibration()
    {
        SetModalDialogHook(nullptr);
        act = {};
        acceptChooser = true;
        channel = table = electrode = 0;
        editorShown = false;
    }

    // Answers the chooser without showing it and runs the editor's real exec while a timer drives
    // it. Any other dialog is executed as usual.
    static int Hook(QDialog *dialog)
    {
        // The electrode items are read before the answer is given, so they are recorded even when
        // the chooser is rejected.
        if (auto *chooser = qobject_cast<TfmR847_Choose *>(dialog)) {
            electrodes = chooser->rgbSensor->Items();
            electrodeColumns = chooser->rgbSensor->Columns();
            chooser->rgbChannel->SetItemIndex(channel);
            chooser->rgbTable->SetItemIndex(table);
            chooser->rgbSensor->SetItemIndex(electrode);
            return acceptChooser ? QDialog::Accepted : QDialog::Rejected;
        }
        auto *editor = qobject_cast<TfmCalibrate *>(dialog);
        if (!editor)
            return dialog->exec();
        editorShown = true;
        // The timer lives on this stack frame and fires inside the editor's own event loop, every
        // 20 ms.
        QTimer poll;
        int ticks = 0;
        bool acted = false;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // Once act has run, later ticks do nothing, including ticks delivered while act itself
            // runs.
            if (acted)
                return;
            const bool ready = editor->pnButtons->isVisible() && !editor->lbeCurrent->text().isEmpty();
            // Ready means the button panel is shown and a live reading is displayed. Because of
            // short-circuiting, ticks stops counting once the editor is ready, so ticks > 500
            // below means about 10 s passed without the editor becoming ready.
            if (ready || ++ticks > 500) {
                acted = true;
                if (act)
                    act(ticks > 500 ? nullptr : editor);
                // If act closed the editor, for example through OK, it is left alone. Otherwise it
                // is rejected so exec returns and the test goes on.
                if (editor->isVisible())
                    editor->reject();
            }
        });
        poll.start(20);
        // The editor's real result goes back to the window, so an OK clicked by act counts as an
        // accept.
        return editor->exec();
    }
};

// The wires the window sends to re-read channel n: its table, range, caption and units. For
// example, n = 1 gives TABLE1=? first.
QList<Wire> queries(int n)
{
    const QByteArray k = QByteArray::number(n);
    return {{"TABLE" + k + "=?", 1},
            {"MIN_VALUE" + k + "=?", 39},
            {"MAX_VALUE" + k + "=?", 39},
            {"CAPTION" + k + "=?", 39},
            {"UNITS" + k + "=?", 39}};
}

// The wires that open a table with `open` and read it: LENGTH, the range, then GET 1 to GET
// points. When points is 0, only the first four wires are sent.
QList<Wire> tableRead(const QByteArray &open, int points)
{
    QList<Wire> wires = {{open, 0}, {"LENGTH", 1}, {"MIN_VALUE=?", 39}, {"MAX_VALUE=?", 39}};
    for (int i = 1; i <= points; ++i)
        wires.append({"GET " + QByteArray::number(i), 39});
    return wires;
}

// The wire log without the editor's live polls.
QList<Wire> withoutRaw(const QList<Wire> &wires)
{
    QList<Wire> out;
    for (const Wire &w : wires)
        if (w.command != "RAW")
            out.append(w);
    return out;
}

TEST(IonRelay, R847InitAsksEachChannelAndFollowsTheQuantity)
{
    IonRig rig("R847");
    // Channel 2 is given a non-default quantity and the user table before Init, so Init must read
    // them from the sensor.
    emu::IonChannelState second;
    second.sensor = 7; // "Активность Pb"
    second.table = 'U';
    rig.model->SetChannel(1, second);
    // Discards the wires logged while the window was built, so only Init's wires are compared.
    rig.sensor.Take();

    auto *window = rig.sensor.Get<TfmR847>();
    ASSERT_NE(window, nullptr);
    window->Init();
    QList<Wire> expected;
    // Init asks both channels in order: the quantity first, then that channel's five settings.
    for (int n = 0; n < 2; ++n) {
        expected.append({"SENSOR" + QByteArray::number(n) + "=?", 39});
        expected += queries(n);
    }
    EXPECT_EQ(ModelPart(rig.sensor.Take()), expected);
    // The replies reach the window: channel 2 shows quantity 7 and the user table, and channel 1
    // keeps the base table.
    EXPECT_EQ(window->Ch(1).cbCh->currentIndex(), 7);
    EXPECT_TRUE(window->Ch(1).tbUser->isChecked());
    EXPECT_TRUE(window->Ch(0).tbBase->isChecked());
    EXPECT_EQ(window->Ch(0).Plot->LeftAxis()->Caption(), QStringLiteral("E, mV"));
    EXPECT_EQ(window->Ch(1).Plot->LeftAxis()->Caption(), QStringLiteral("aPb, mol/l"));
    // The window range is channel 1's, the voltage range.
    EXPECT_DOUBLE_EQ(window->MinY, -1000);
    EXPECT_DOUBLE_EQ(window->MaxY, 1000);
    EXPECT_DOUBLE_EQ(window->ChannelMax(1), 1);

    // Channel 1 to "Показатель активности Ca": the sensor converts by that electrode's
    // active table, and the range, caption and units follow.
    window->Ch(0).cbCh->setCurrentIndex(3);
    // activated is emitted by hand, as a user's pick would, because QComboBox::setCurrentIndex
    // does not emit it. This sends SENSOR0=3 and re-reads all of channel 1.
    window->Ch(0).cbCh->activated(3);
    expected = {{"SENSOR0=3", 0}};
    expected += queries(0);
    EXPECT_EQ(rig.sensor.Take(), expected);
    EXPECT_EQ(rig.model->Channel(0).sensor, 3);
    EXPECT_EQ(window->Ch(0).Plot->LeftAxis()->Caption(), QStringLiteral("Ca"));
    EXPECT_DOUBLE_EQ(window->MaxY, 7);

    // Channel 2 to the user table.
    window->Ch(1).cbCh->setCurrentIndex(2);
    window->Ch(1).cbCh->activated(2);
    // Drops the wires of the quantity change, so only the button's wires are compared below.
    rig.sensor.Take();
    // A table button sends only the table and re-reads the range. Caption and units are not asked
    // again.
    window->Ch(1).tbBase->click();
    EXPECT_EQ(rig.sensor.Take(), (QList<Wire>{{"TABLE1=B", 0}, {"MIN_VALUE1=?", 39}, {"MAX_VALUE1=?", 39}}));
    EXPECT_EQ(rig.model->Channel(1).table, 'B');
    // The base table gives channel 2 a range up to 7, and the user table gives 1 to 6.
    EXPECT_DOUBLE_EQ(window->ChannelMax(1), 7);
    window->Ch(1).tbUser->click();
    EXPECT_EQ(rig.sensor.Take(), (QList<Wire>{{"TABLE1=U", 0}, {"MIN_VALUE1=?", 39}, {"MAX_VALUE1=?", 39}}));
    EXPECT_DOUBLE_EQ(window->ChannelMin(1), 1);
    EXPECT_DOUBLE_EQ(window->ChannelMax(1), 6);
    EXPECT_TRUE(window->Ch(1).tbUser->isChecked());
}

TEST(IonRelay, R847ReplyCasesOfTheTableAndQuantity)
{
    IonRig rig("R847");
    auto *window = rig.sensor.Get<TfmR847>();
    ASSERT_NE(window, nullptr);
    // Selecting index 4 first shows which replies leave the selection alone.
    window->Ch(0).cbCh->setCurrentIndex(4);
    const struct {
        const char *sensor;
        int index;
    } sensors[] = {{"10", 4}, {" 6 ", 6}, {"x", -1}, {"", -1}};
    for (const auto &c : sensors) {
        SCOPED_TRACE(c.sensor);
        bool handled = false;
        window->OnGetSensor(0, QString::fromLatin1(c.sensor), handled);
        EXPECT_FALSE(handled);
        EXPECT_EQ(window->Ch(0).cbCh->currentIndex(), c.index);
    }

    const struct {
        const char *table;
        bool handled, user, warned;
    } tables[] = {{"U", true, true, false},
                  {"B", true, false, false},
                  {"X", true, false, true},
                  {"BU", false, false, false}};
    for (const auto &c : tables) {
        SCOPED_TRACE(c.table);
        // Cleared before each case, so the size check counts only that case's warnings.
        rig.sensor.boxes.boxes().clear();
        bool handled = false;
        window->OnGetTable(1, QString::fromLatin1(c.table), handled);
        EXPECT_EQ(handled, c.handled);
        EXPECT_EQ(window->Ch(1).tbUser->isChecked(), c.user);
        ASSERT_EQ(rig.sensor.boxes.boxes().size(), c.warned ? 1 : 0);
        if (c.warned) {
            EXPECT_EQ(rig.sensor.boxes.boxes()[0].text, QStringLiteral("Unknown Table1 response."));
            EXPECT_EQ(rig.sensor.boxes.boxes()[0].caption, QStringLiteral("Warning"));
        }
    }

    // A range that is no number is refused and the range stays.
    bool handled = false;
    // A comma is accepted as the decimal separator: "0,5" becomes 0.5.
    window->OnGetRange(1, true, QStringLiteral("MAX_VALUE1=?"), QStringLiteral("0,5"), handled);
    EXPECT_DOUBLE_EQ(window->ChannelMax(1), 0.5);
    EXPECT_ANY_THROW(
        window->OnGetRange(1, true, QStringLiteral("MAX_VALUE1=?"), QStringLiteral("abc"), handled));
    EXPECT_DOUBLE_EQ(window->ChannelMax(1), 0.5);
}

TEST(IonRelay, R847CalibrationRewritesTheChosenTableAndReadsItBack)
{
    IonRig rig("R847");
    auto *window = rig.sensor.Get<TfmR847>();
    ASSERT_NE(window, nullptr);
    // Discards construction wires, so the comparison covers the calibration only.
    rig.sensor.Take();
    // Installs the hook until the end of the test.
    Calibration calibration;
    Calibration::channel = 1;
    Calibration::table = 1;
    // With channel 1, table 1 and electrode 2, the window opens with OPEN=1,U,3: table index 1
    // picks 'U', and electrode index 2 goes over the wire as 3.
    Calibration::electrode = 2; // "Ca"
    // Checks the table the editor read from the emulator, then types a comma minimum and points
    // written with both separators, and accepts.
    Calibration::act = [&](TfmCalibrate *editor) {
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->Lines(), (QStringList{"-50=2", "50=5"}));
        EXPECT_EQ(editor->lbeCurrent->text(), QStringLiteral("67.3")); // channel 2's reading
        editor->lbeMin->setText(QStringLiteral("0,5"));
        editor->lbeMax->setText(QStringLiteral("6.5"));
        // Points have their comma turned into a dot on the wire ("-60=1,5" becomes POINT=-60,1.5),
        // while the minimum goes out as typed.
        editor->SetLines({QStringLiteral("-60=1,5"), QStringLiteral("0=3"), QStringLiteral("60=4.5")});
        editor->bbOk->click();
    };
    // The trigger runs the chooser and the editor through the hook and returns only after the
    // rewrite has finished.
    window->acToolsCalibrate->trigger();
    ASSERT_TRUE(Calibration::editorShown);

    // Reads the two old points, then clears the table, writes the range and points, closes it and
    // asks channel 2's range again.
    QList<Wire> expected = tableRead("OPEN=1,U,3", 2);
    expected += QList<Wire>{{"CLEAR", 0},         {"MIN_VALUE=0,5", 0}, {"MAX_VALUE=6.5", 0},
                            {"POINT=-60,1.5", 0}, {"POINT=0,3", 0},     {"POINT=60,4.5", 0},
                            {"CLOSE", 0},         {"MIN_VALUE1=?", 39}, {"MAX_VALUE1=?", 39}};
    EXPECT_EQ(withoutRaw(rig.sensor.Take()), expected);
    // The emulator's table key matches the OPEN arguments: channel 1, 'U', 3.
    const emu::CalibrationTableData written = rig.model->Table(1, 'U', 3);
    EXPECT_EQ(written.points,
              (QList<QPair<QByteArray, QByteArray>>{{"-60", "1.5"}, {"0", "3"}, {"60", "4.5"}}));
    EXPECT_EQ(written.min, "0,5"); // as typed
    EXPECT_EQ(written.max, "6.5");
    // No table is left open on the sensor, and the window has dropped its editor.
    EXPECT_FALSE(rig.model->OpenKey().has_value());
    EXPECT_EQ(window->Editor, nullptr);
    // Channel 2 shows the voltage: its range is the sensor's for that quantity.
    EXPECT_DOUBLE_EQ(window->ChannelMax(1), 1000);

    // Read back through a second calibration, cancelled: the table is as written.
    Calibration::act = [&](TfmCalibrate *editor) {
        ASSERT_NE(editor, nullptr);
        // The points come back with dots, and the minimum keeps the comma it was stored with.
        EXPECT_EQ(editor->Lines(), (QStringList{"-60=1.5", "0=3", "60=4.5"}));
        EXPECT_EQ(editor->lbeMin->text(), QStringLiteral("0,5"));
    };
    window->acToolsCalibrate->trigger();
    // The cancelled edit reads three points and closes without clearing or writing.
    expected = tableRead("OPEN=1,U,3", 3);
    expected += QList<Wire>{{"CLOSE", 0}, {"MIN_VALUE1=?", 39}, {"MAX_VALUE1=?", 39}};
    EXPECT_EQ(withoutRaw(rig.sensor.Take()), expected);
    EXPECT_EQ(rig.model->Table(1, 'U', 3), written);
}

TEST(IonRelay, CancelledChooserSendsNothingAndAnEmptyTableShowsTheButtonsAtOnce)
{
    // A different model, whose chooser offers two electrodes.
    IonRig rig("R807");
    auto *window = rig.sensor.Get<TfmR807>();
    ASSERT_NE(window, nullptr);
    rig.sensor.Take();
    Calibration calibration;
    Calibration::acceptChooser = false;
    window->acToolsCalibrate->trigger();
    // A rejected chooser sends nothing, yet Hook still recorded its electrode group.
    EXPECT_TRUE(rig.sensor.Take().isEmpty());
    EXPECT_EQ(Calibration::electrodes,
              (QStringList{QStringLiteral("Нитрат-ионы"), QStringLiteral("Хлорид-ионы")}));
    EXPECT_EQ(Calibration::electrodeColumns, 2);

    // The chloride base table of channel 1 holds no point: no "GET", the buttons at once.
    rig.model->SetTable(0, 'B', 2, {{}, "0", "100"});
    Calibration::acceptChooser = true;
    // Channel 0, table index 0 ('B') and electrode 1 give OPEN=0,B,2.
    Calibration::electrode = 1;
    bool sawButtons = false;
    // act runs only once the editor is ready, so reaching it with an empty table shows that the
    // buttons appeared with no GET at all.
    Calibration::act = [&](TfmCalibrate *editor) {
        ASSERT_NE(editor, nullptr);
        sawButtons = true;
        EXPECT_TRUE(editor->Lines().isEmpty());
        EXPECT_EQ(editor->lbeCount->text(), QStringLiteral("0"));
    };
    window->acToolsCalibrate->trigger();
    EXPECT_TRUE(sawButtons);
    QList<Wire> expected = tableRead("OPEN=0,B,2", 0);
    expected += QList<Wire>{{"CLOSE", 0}, {"MIN_VALUE0=?", 39}, {"MAX_VALUE0=?", 39}};
    EXPECT_EQ(withoutRaw(rig.sensor.Take()), expected);
}

TEST(IonRelay, ATableThatCannotBeWrittenNeverClearsTheSensorsTable)
{
    IonRig rig("R847");
    auto *window = rig.sensor.Get<TfmR847>();
    ASSERT_NE(window, nullptr);
    // The table that the default chooser answer (channel 0, base table, electrode index 0)
    // rewrites.
    const emu::CalibrationTableData before = rig.model->Table(0, 'B', 1);
    Calibration calibration;
    // A point that is no number: the check refuses it before anything is sent.
    Calibration::act = [&](TfmCalibrate *editor) {
        ASSERT_NE(editor, nullptr);
        editor->AppendLine(QStringLiteral("abc=3"));
        // Drops the wires of the table read, so only what OK sends is checked.
        rig.sensor.Take();
        rig.sensor.boxes.boxes().clear();
        editor->bbOk->click();
        // A refused OK keeps the editor open, and Hook then cancels it.
        EXPECT_TRUE(editor->isVisible());
        EXPECT_TRUE(withoutRaw(rig.sensor.Take()).isEmpty());
        ASSERT_EQ(rig.sensor.boxes.boxes().size(), 1);
        EXPECT_TRUE(rig.sensor.boxes.boxes()[0].text.contains(QStringLiteral("Таблица датчика не изменена")));
    };
    window->acToolsCalibrate->trigger();
    EXPECT_EQ(rig.model->Table(0, 'B', 1), before);

    // The sensor breaks the write off at the second point: the table read goes back.
    rig.model->RefusePoint = 2;
    Calibration::act = [&](TfmCalibrate *editor) {
        ASSERT_NE(editor, nullptr);
        // Adds a point to the read table, so the write has at least two points to send.
        editor->AppendLine(QStringLiteral("200=6"));
        rig.sensor.boxes.boxes().clear();
        editor->bbOk->click();
        // After the broken write the editor stays open, and one message reports the restore.
        EXPECT_TRUE(editor->isVisible());
        ASSERT_EQ(rig.sensor.boxes.boxes().size(), 1);
        EXPECT_TRUE(rig.sensor.boxes.boxes()[0].text.contains(QStringLiteral("восстановлена")));
    };
    window->acToolsCalibrate->trigger();
    // The sensor's table equals the snapshot again, and no table is left open.
    EXPECT_EQ(rig.model->Table(0, 'B', 1), before);
    EXPECT_FALSE(rig.model->OpenKey().has_value());

    // A table whose length never comes: the edit ends with a message and the table closes.
    rig.model->SilentLength = true;
    rig.sensor.boxes.boxes().clear();
    rig.sensor.Take();
    // Cleared so that Hook only cancels, if the editor is still shown when the wait ends.
    Calibration::act = {};
    window->acToolsCalibrate->trigger();
    ASSERT_EQ(rig.sensor.boxes.boxes().size(), 1);
    EXPECT_TRUE(rig.sensor.boxes.boxes()[0].text.contains(QStringLiteral("LENGTH")));
    const QList<Wire> wires = rig.sensor.Take();
    ASSERT_GE(wires.size(), 3);
    // CLOSE must come third from the end, with two wires sent after it.
    EXPECT_EQ(wires[wires.size() - 3].command, "CLOSE");
    EXPECT_FALSE(rig.model->OpenKey().has_value());
    EXPECT_EQ(window->Editor, nullptr);
}

TEST(IonRelay, R847AveragesEachChannelOnItsOwnAndExportsTheCommonPoints)
{
    IonRig rig("R847");
    auto *window = rig.sensor.Get<TfmR847>();
    ASSERT_NE(window, nullptr);
    // Blocks of 2 samples are averaged. With Period 500000 a sample step is 0.5 s, as the x check
    // below shows.
    window->edAVG->setText(QStringLiteral("2"));
    window->Period = 500000;
    window->StartMeasure();
    // The channels' samples interleave; each block mean is of one channel only.
    window->AddData({1, 3}, 0);
    window->AddData({100}, 1);
    window->AddData({5, 7, 9, 11, 13, 15, 17, 19}, 0);
    window->AddData({300, 10, 20}, 1);
    window->StopMeasure();
    ASSERT_EQ(window->Ch(0).Line->Count(), 5);
    ASSERT_EQ(window->Ch(1).Line->Count(), 2);
    EXPECT_DOUBLE_EQ(window->Ch(0).Line->Y(0), 2);
    EXPECT_DOUBLE_EQ(window->Ch(1).Line->Y(0), 200);
    EXPECT_DOUBLE_EQ(window->Ch(1).Line->Y(1), 15);
    EXPECT_DOUBLE_EQ(window->Ch(0).Line->X(1), 1.5); // (1·2 + 1)·0.5 s

    QStringList lines;
    window->GetDataAsText(lines);
    // Only the two times present on both lines are exported, with the channel number before each
    // caption. The dots are swapped for the locale's separator.
    EXPECT_EQ(lines.join(u'|'), QStringLiteral("t, c\t1: E, mV\t2: E, mV|"
                                               "0.5\t2.0\t200.0|"
                                               "1.5\t6.0\t15.0")
                                    .replace(u'.', DecimalSeparator()));
    EXPECT_TRUE(window->StatusText().startsWith(QStringLiteral("E, mV = ")));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("r847.txt"));
    SaveLinesToFile(lines, file);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file holds the same rows, ending in CR LF, as Latin-1 bytes.
    EXPECT_EQ(saved.readAll(),
              QStringLiteral("t, c\t1: E, mV\t2: E, mV\r\n0.5\t2.0\t200.0\r\n1.5\t6.0\t15.0\r\n")
                  .replace(u'.', DecimalSeparator())
                  .toLatin1());

    // Markers: a point beyond channel 2's line has no value there; the reference marker
    // gives the distance.
    QWidget *frame = window->parentWidget() ? window->parentWidget() : window;
    frame->resize(800, 600);
    // The predicate is never true, so this only runs the event loop for 100 ms.
    WaitUntil([] { return false; }, 100); // laid out, so pixels map to values
    auto pixel = [&](double x) { return window->Ch(0).Plot->BottomAxis()->ValueToPixel(x); };
    // The right click sets the reference at 1.5. The left click at 4.5 picks point 4 of channel 1,
    // whose value is 18 and whose x is (4·2 + 1)·0.5. Channel 2 has no point 4, so it shows —, and
    // dt is 4.5 − 1.5 = 3.0.
    window->PlotMouseUp(0, Qt::RightButton, pixel(1.5));
    window->PlotMouseUp(0, Qt::LeftButton, pixel(4.5));
    EXPECT_EQ(window->lbData->text(), QStringLiteral("E, mV = 18.0\r\nE, mV = —\r\nt, c = 4.5\r\ndt, c = 3.0")
                                          .replace(u'.', DecimalSeparator()));
    EXPECT_EQ(window->Ch(0).Marker->Tag(), 4);
    EXPECT_FALSE(window->Ch(1).Marker->Visible());
    EXPECT_TRUE(window->Ch(1).Static->Visible()); // index 1 exists on both lines
    // Moving the reference to 0.5 on channel 2 replaces the label with one line, 4.0, which is 4.5
    // − 0.5.
    window->PlotMouseUp(1, Qt::RightButton, window->Ch(1).Plot->BottomAxis()->ValueToPixel(0.5));
    EXPECT_EQ(window->lbData->text(), QStringLiteral(" t, c = 4.0").replace(u'.', DecimalSeparator()));

    // While measuring, clicks are ignored and the controls are locked.
    window->StartMeasure();
    EXPECT_FALSE(window->acToolsCalibrate->isEnabled());
    EXPECT_FALSE(window->Ch(1).cbCh->isEnabled());
    EXPECT_FALSE(window->Ch(1).tbUser->isEnabled());
    // The click while measuring leaves the marker on point 4.
    window->PlotMouseUp(0, Qt::LeftButton, pixel(0.5));
    EXPECT_EQ(window->Ch(0).Marker->Tag(), 4);
    window->StopMeasure();
    EXPECT_TRUE(window->acToolsCalibrate->isEnabled());
}

TEST(IonRelay, R847StoredPointReachesBothLinesAndContinuedCurveKeepsItsPage)
{
    IonRig rig("R847");
    auto *window = rig.sensor.Get<TfmR847>();
    ASSERT_NE(window, nullptr);
    // The main window's mode box is looked up by object name, and its change handler is called
    // directly.
    auto *mode = rig.sensor.main->findChild<QComboBox *>(QStringLiteral("cbMode"));
    ASSERT_NE(mode, nullptr);
    mode->setCurrentIndex(3); // "Ввод абсциссы вручную"
    rig.sensor.main->cbModeChange();
    window->StartMeasure();
    // In this mode samples alone add no point.
    window->AddData({1}, 0);
    window->AddData({2}, 1);
    EXPECT_EQ(window->Ch(0).Line->Count(), 0);
    // The abscissa typed at the save prompt, with a comma.
    rig.sensor.entries = {QStringLiteral("7,5")};
    rig.sensor.main->acMeasureSavePointExecute();
    window->AddData({3}, 0);
    window->AddData({4}, 1);
    window->AddData({5}, 0);
    window->StopMeasure();
    // One save gives one point per line at x 7.5. Channel 2's point holds 4, the sample after the
    // save, not 2, and the extra sample 5 adds nothing.
    ASSERT_EQ(window->Ch(0).Line->Count(), 1);
    ASSERT_EQ(window->Ch(1).Line->Count(), 1);
    EXPECT_DOUBLE_EQ(window->Ch(0).Line->X(0), 7.5);
    EXPECT_DOUBLE_EQ(window->Ch(1).Line->Y(0), 4);
    mode->setCurrentIndex(0);
    rig.sensor.main->cbModeChange();

    // A new run that continues the curve shows the page of the last point.
    window->Ch(0).Line->AddXY(45, 1);
    window->SetXRange(0, 20);
    rig.sensor.main->Action(QStringLiteral("acServiceContinue"))->setChecked(true);
    window->StartMeasure();
    EXPECT_DOUBLE_EQ(window->Ch(0).Plot->BottomAxis()->Min(), 40);
    EXPECT_DOUBLE_EQ(window->Ch(0).Plot->BottomAxis()->Max(), 60);
    EXPECT_DOUBLE_EQ(window->Ch(1).Plot->BottomAxis()->Min(), 0);
    EXPECT_DOUBLE_EQ(window->Ch(1).Plot->BottomAxis()->Max(), 20);
    // Continuing keeps the earlier point as well as the new one.
    EXPECT_EQ(window->Ch(0).Line->Count(), 2);
    window->StopMeasure();
    rig.sensor.main->Action(QStringLiteral("acServiceContinue"))->setChecked(false);
}

} // namespace
