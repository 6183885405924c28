// The voltage oscilloscope's parameters dialog against the emulated F347 through the
// program's relay: what the confirmed dialog sends, and what the sensor then holds.
#include "sensors/RelayedSensor.h"

#include "emulator/sensors/scopes/OscilloscopeModels.h"
#include "platform/plot/XYPlot.h"
#include "sensors/common/ModalDialog.h"
#include "sensors/scopes/F347FM.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QScopeGuard>

namespace
{

// What the user enters in the parameters dialog before confirming it.
QString typedLevel, typedHistory;

// Stands in for the user at the modal parameters dialog: picks fixed items in the four combo
// boxes, types the level and history held in the globals, and returns Accepted so the window acts
// on the dialog as confirmed. The test expects these fixed choices to go out as MODE=W,
// DIRECTION=D and FREQ=500.
int confirmSetUp(QDialog *dialog)
{
    auto *p = static_cast<TfmF347_Params *>(dialog);
    p->cbVoltPerDiv->setCurrentIndex(2);
    p->cbMode->setCurrentIndex(1);
    p->cbDirection->setCurrentIndex(1);
    p->cbFreq->setCurrentIndex(4);
    p->edLevel->setText(typedLevel);
    p->edHistory->setText(typedHistory);
    return int(QDialog::Accepted);
}

// The expected scope listing: eight MINMAX queries with the reply size 39, then SCOPE=? with the
// reply size 1.
QList<Wire> ScopeListing()
{
    QList<Wire> wires;
    for (int i = 0; i < 8; ++i)
        wires.append({"MINMAX " + QByteArray::number(i), 39});
    wires.append({"SCOPE=?", 1});
    return wires;
}

TEST(F347SetupRelay, LevelAndHistoryGoAsTypedAndABadLevelHoldsNothingElseBack)
{
    // The cases share one sensor and run in order, so a refused level keeps whatever the case
    // before it left: "x" and the empty level both leave -2.25 from the second case, and a history
    // of "12.5" still goes out as typed.
    const struct {
        const char *level, *history;
        const char *threshold; // the command sent; null: none
        QByteArray held;       // the sensor's level afterwards
    } cases[] = {
        {"1,5", "0", "THRESHOLD=1,5", "1,5"}, {"-2.25", "20", "THRESHOLD=-2.25", "-2.25"},
        {"x", "0", nullptr, "-2.25"},         {"", "5", nullptr, "-2.25"},
        {"3", "12.5", "THRESHOLD=3", "3"},
    };
    std::shared_ptr<emu::ScopeModel> scope;
    // The install callback puts the emulated F347 scope at index 0 of the engine and keeps it in
    // scope, so the test can read the settings the sensor ends up holding.
    RelayedSensor sensor("F347", nullptr, {}, "EMUHUB",
                         [&](emu::SensorEmulator &engine) { scope = emu::InstallScope(engine, 0, "F347"); });
    auto *window = sensor.Get<TfmF347>();
    ASSERT_NE(window, nullptr);
    // The guard clears the dialog hook when the test leaves, even when an ASSERT returns early.
    const auto unhook = qScopeGuard([] { SetModalDialogHook(nullptr); });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.level);
        typedLevel = QString::fromUtf8(c.level);
        typedHistory = QString::fromUtf8(c.history);
        SetModalDialogHook(confirmSetUp);
        // Takes and drops what was sent so far, so the next Take holds only the traffic of this
        // dialog.
        sensor.Take();
        window->acSetParams->trigger();
        QList<Wire> expected = {{"SCOPE=4", 0}, {"MIN_VALUE=?", 39}, {"MAX_VALUE=?", 39}, {"MODE=W", 0}};
        expected += ScopeListing();
        expected += QList<Wire>{
            {"DIRECTION=D", 0}, {"SAMPLE=100", 0}, {"SAMPLE=100", 0}, {"SAMPLE=?", 39}, {"FREQ=500", 0}};
        // A THRESHOLD command is expected only when the typed level is a number; HISTORY follows
        // in every case.
        if (c.threshold)
            expected.append({c.threshold, 0});
        expected.append({"HISTORY=" + QByteArray(c.history), 0});
        EXPECT_EQ(sensor.Take().mid(7), expected); // after the dialog's seven queries
        // The emulator's own THRESHOLD setting, which changes only when a THRESHOLD command
        // reached it.
        EXPECT_EQ(scope->Setting("THRESHOLD"), c.held);
        EXPECT_EQ(scope->Setting("HISTORY"), QByteArray(c.history));
        EXPECT_EQ(scope->Setting("DIRECTION"), "D");
        // Every case picks the same frequency item, so the time axis ends at 50 each time.
        EXPECT_DOUBLE_EQ(window->Plot0->BottomAxis()->Max(), 50);
        // A bad level is left out silently: no message box is expected.
        EXPECT_TRUE(sensor.boxes.boxes().isEmpty());
    }
}

} // namespace
