// The optical, volume and carbon-dioxide windows against emulated sensors through the
// program's relay: the readiness query with every kind of answer (and none), the choice of
// light source, the set-up requests, and the start of measurement that a sensor not ready
// refuses.
#include "sensors/RelayedSensor.h"

#include "emulator/sensors/optical/OpticalModels.h"
#include "emulator/sensors/switches/SwitchModels.h"
#include "platform/AppMessage.h"
#include "platform/plot/XYPlot.h"
#include "sensors/optical/N620FM.h"
#include "sensors/optical/N62XFM.h"
#include "sensors/optical/SetupProgress.h"
#include "sensors/switches/H881FM.h"
#include "sensors/switches/V647FM.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <vector>

using emu::ReadyAnswer;

namespace
{

// An emulated sensor of one model code and device date, with a scripted READY=? answer.
struct OpticalRig {
    // The set-up lambda reads model through this when the relay calls it, so model must stay
    // declared above sensor: fields are built in declaration order and the lambda may run while
    // sensor is being built.
    OpticalRig(const QByteArray &code, const QByteArray &date,
               std::shared_ptr<emu::ScriptedSensor> scripted = emu::MakeOpticalSensor())
        : model(std::move(scripted)),
          sensor(code, nullptr, {}, "EMUHUB", [this, code, date](emu::SensorEmulator &engine) {
              // Each rig has one port carrying the model code; its date is the field the readiness
              // and window-class cases vary.
              emu::PortConfig port = emu::PortConfig::Sensor(code, "00000100");
              port.info.date = date;
              engine.SetPorts({port});
              // Port 0 then answers through the scripted model, so ScriptReady and ReadyQueries on
              // the field below act on the sensor the window talks to.
              engine.SetSensorModel(0, model->Model());
          })
    {
    }
    // Shared with the test body so it can script READY=? answers and count the queries after the
    // relay exists.
    std::shared_ptr<emu::ScriptedSensor> model;
    RelayedSensor sensor;
};

// Keeps only the command text of each wire and drops its second field, so a test can check the
// order of requests without that number.
QList<QByteArray> Commands(const QList<Wire> &wires)
{
    QList<QByteArray> commands;
    for (const Wire &w : wires)
        commands.append(w.command);
    return commands;
}

// Each row builds a fresh rig. Script gives the answers to the first queries in turn, and then
// answers every query after them: the row with {N, N} and Y gives false, false, true over three
// queries. A silent answer yields false and an error box, and the next query still gets Y.
TEST(OpticalRelay, ReadinessByAnswerAndDate)
{
    const ReadyAnswer Y = ReadyAnswer::Say("Y"), N = ReadyAnswer::Say("N");
    const struct {
        const char *what;
        QByteArray code, date;
        QList<ReadyAnswer> script;
        ReadyAnswer then;
        QList<bool> ready; // answers of IsReady in turn
        int queries;       // READY=? the sensor received
        bool errorBox;     // the relay reported a failed query
    } cases[] = {
        {"older sensor is not asked", "N627", "27.09.2018", {}, N, {true, true}, 0, false},
        {"newer sensor ready", "N621", "28.09.2018", {}, Y, {true}, 1, false},
        {"answer not beginning with Y", "N629", "28.09.2018", {}, ReadyAnswer::Say("2"), {false}, 1, false},
        {"not ready twice, then ready", "N628", "01.10.2020", {N, N}, Y, {false, false, true}, 3, false},
        {"refused query", "N627", "28.09.2018", {}, ReadyAnswer::Refuse(), {false}, 1, true},
        {"no answer", "N627", "28.09.2018", {ReadyAnswer::Silence()}, Y, {false, true}, 2, true},
        {"volume sensor asks whatever its date", "V647", "01.01.2001", {N}, Y, {false, true}, 2, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        OpticalRig rig(c.code, c.date);
        rig.model->ScriptReady(c.script, c.then);
        TfmMeasureMDI *window = rig.sensor.Get<TfmMeasureMDI>();
        ASSERT_NE(window, nullptr);
        // Boxes shown while the window opens are dropped, so errorBox counts only what the IsReady
        // calls raise.
        rig.sensor.boxes.boxes().clear();
        QList<bool> ready;
        // IsReady is called once per expected answer. The row with the earlier date gets true
        // twice with no query, while the volume sensor is queried even with an old date.
        for (qsizetype i = 0; i < c.ready.size(); ++i)
            ready.append(window->IsReady());
        EXPECT_EQ(ready, c.ready);
        EXPECT_EQ(rig.model->ReadyQueries(), c.queries);
        // Compared as a flag: any number of boxes counts as a reported failure.
        EXPECT_EQ(!rig.sensor.boxes.boxes().isEmpty(), c.errorBox);
        EXPECT_GE(window->ReadyState, 0); // no wait is left open
    }
}

// The first READY=? gets N, so the start action must refuse with a box containing the not-ready
// phrase, and the emulator must not begin streaming.
TEST(OpticalRelay, StartIsRefusedWhileTheSensorIsNotReady)
{
    OpticalRig rig("N621", "28.09.2018");
    rig.model->ScriptReady({ReadyAnswer::Say("N")}, ReadyAnswer::Say("Y"));
    ASSERT_NE(rig.sensor.Get<TfmN62X>(), nullptr);
    rig.sensor.main->acMeasureStartExecute();
    ASSERT_FALSE(rig.sensor.boxes.boxes().isEmpty());
    EXPECT_TRUE(rig.sensor.boxes.boxes().last().text.contains(QStringLiteral("не готов")));
    EXPECT_FALSE(rig.sensor.pty.Engine().IsStreaming());
}

// The model code and date choose the window subclass, the initial averaging and the left axis
// caption. The N628 row, whose date text has another form, starts at averaging 10, and every other
// row starts at 1.
TEST(OpticalRelay, WindowClassesAndAveragingByGeneration)
{
    const struct {
        QByteArray code, date;
        const char *className;
        const char *averaging;
        const char *caption;
    } cases[] = {
        {"N627", "28.09.2018", "TfmN62X", "1", "D"}, {"N195", "15.03.2019", "TfmN62X", "1", "D"},
        {"N620", "28.09.2018", "TfmN620", "1", "D"}, {"N623", "28.09.2018", "TfmN623", "1", "т, %"},
        {"N628", "2017", "TfmN62X", "10", "D"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code.constData());
        OpticalRig rig(c.code, c.date);
        auto *window = rig.sensor.Get<TfmN62X>();
        ASSERT_NE(window, nullptr);
        // Get<TfmN62X> returns a window for the TfmN620 and TfmN623 rows as well, so the
        // meta-object class name is what tells the subclass apart.
        EXPECT_STREQ(window->metaObject()->className(), c.className);
        EXPECT_EQ(window->edAVG->text(), QString::fromLatin1(c.averaging));
        EXPECT_EQ(window->Plot0->LeftAxis()->Caption(), QString::fromUtf8(c.caption));
    }
}

// The model is created with "2". After LED_SELECT=?, the last request sent while opening, the
// combo must sit at index 2.
TEST(OpticalRelay, LedChoiceFollowsTheSensorAndTheUser)
{
    OpticalRig rig("N620", "28.09.2018", emu::MakeOpticalSensor("2"));
    auto *window = rig.sensor.Get<TfmN620>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Commands(ModelPart(rig.sensor.Take())).last(), "LED_SELECT=?");
    EXPECT_EQ(window->cbLedType->currentIndex(), 2);

    // setCurrentIndex does not emit activated, which Qt emits only on user interaction, so the
    // test emits it to run the window's handler as a pick would.
    window->cbLedType->setCurrentIndex(1);
    window->cbLedType->activated(1);
    // Take drains what was sent, so exactly one set command is expected here; it carries 0 in the
    // second field, where the queries carry 39.
    EXPECT_EQ(rig.sensor.Take(), (QList<Wire>{{"LED_SELECT=1", 0}}));
    EXPECT_EQ(rig.model->Settings().Value("LED_SELECT"), "1");
    EXPECT_EQ(window->cbLedType->currentIndex(), 1); // the acknowledgement keeps the choice

    // A reply that names no LED leaves none chosen.
    rig.model->Settings().SetValue("LED_SELECT", "7");
    // The model now holds 7, and the reply to this query names no combo entry, so the combo must
    // end with no current entry.
    window->SendCommand(QStringLiteral("LED_SELECT=?"), 39);
    EXPECT_EQ(window->cbLedType->currentIndex(), -1);

    // Both controls are disabled only while measuring and come back on stop.
    window->StartMeasure();
    EXPECT_FALSE(window->cbLedType->isEnabled());
    EXPECT_FALSE(window->bbSetup->isEnabled());
    window->StopMeasure();
    EXPECT_TRUE(window->cbLedType->isEnabled());
    EXPECT_TRUE(window->bbSetup->isEnabled());
}

// Receives the messages posted to the application window.
class PostedMessages : public QObject
{
public:
    // m_previous is read before this object installs itself, and the destructor puts it back, so
    // the receiver is restored when the test's local goes out of scope.
    PostedMessages() : m_previous(AppMessageReceiver()) { SetAppMessageReceiver(this); }
    ~PostedMessages() override { SetAppMessageReceiver(m_previous); }
    // Only application message events are recorded and reported handled. Every other event goes to
    // QObject::event unchanged.
    bool event(QEvent *e) override
    {
        if (e->type() != AppMessageEvent::eventType())
            return QObject::event(e);
        auto *m = static_cast<AppMessageEvent *>(e);
        // Both parameters are narrowed to int so a whole message compares with the expected braced
        // values.
        messages.append({m->message(), int(m->wParam()), int(m->lParam())});
        return true;
    }
    struct Message {
        int message, wParam, lParam;
        // The defaulted == lets EXPECT_EQ compare QList<Message> values member by member.
        bool operator==(const Message &) const = default;
    };
    QList<Message> messages;

private:
    QObject *m_previous;
};

// The click posts a message rather than calling the main window. sendPostedEvents delivers what is
// queued for the recorder before the check, and exactly one TuneSensor carrying the window's Tag
// and 300 must arrive.
TEST(OpticalRelay, SetupButtonAsksTheMainWindowToTune)
{
    OpticalRig rig("N627", "28.09.2018");
    auto *window = rig.sensor.Get<TfmN62X>();
    ASSERT_NE(window, nullptr);
    PostedMessages posted;
    window->bbSetup->click();
    QCoreApplication::sendPostedEvents(&posted);
    EXPECT_EQ(posted.messages, (QList<PostedMessages::Message>{{AppMsg::TuneSensor, window->Tag, 300}}));
}

// The model starts with 415 ppm, which the window reads while opening, and the calibrate tool
// button stays hidden.
TEST(OpticalRelay, CarbonDioxideSetupSendsTheConcentrationAndWaitsItsSteps)
{
    auto model = emu::MakeCalibratedSensor();
    model->Define("Concentration(ppm)", "415", emu::StatefulSensor::Shape::Text);
    model->Define("Calibr", "0", emu::StatefulSensor::Shape::Text);
    RelayedSensor sensor("H881", model);
    auto *window = sensor.Get<TfmH881>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Commands(ModelPart(sensor.Take())).last(), "Concentration(ppm)=?");
    EXPECT_EQ(window->Concentration, 415);
    EXPECT_TRUE(window->tlbCalibrate->isHidden());

    QList<int> waits;
    // The stored wait records durations instead of sleeping. It captures the local waits by
    // reference, so it is reset before the test ends.
    SetSetupWait([&](int ms) { waits.append(ms); });
    const struct {
        QStringList typed;
        QList<Wire> sent;
        int warnings;
    } cases[] = {
        {{"10000"}, {{"Concentration(ppm)=10000", 0}, {"Calibr=1", 0}}, 0},
        {{"10001", "12.5", QString()}, {}, 2},
        {{"abc", " 400"}, {{"Concentration(ppm)=400", 0}, {"Calibr=1", 0}}, 1},
    };
    // The entries feed the prompt in turn. "10000", the top of the range, is sent, followed by
    // Calibr=1. "10001" and "12.5" each warn, and the empty third entry ends with nothing sent.
    // "abc" warns once, then " 400" is sent as 400 without its space.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.join(QLatin1Char('|')).toStdString());
        waits.clear();
        sensor.boxes.boxes().clear();
        sensor.entries = c.typed;
        window->sbCalibrateClick();
        EXPECT_EQ(sensor.Take(), c.sent);
        EXPECT_EQ(sensor.boxes.boxes().size(), c.warnings);
        if (c.warnings) {
            EXPECT_EQ(sensor.boxes.boxes()[0].text,
                      QStringLiteral("Концентрация должна быть целым числом (0..10000)."));
        }
        // As vectors: Qt compares two empty lists of ints with memcmp on null pointers.
        const std::vector<int> expectedWaits =
            c.sent.isEmpty() ? std::vector<int>{} : std::vector<int>(100, 300);
        EXPECT_EQ(std::vector<int>(waits.begin(), waits.end()), expectedWaits);
        // The window must be enabled again after every case, whether or not anything was sent.
        EXPECT_TRUE(window->isEnabled());
    }
    SetSetupWait({});
    // Only accepted values reach the model, and the last accepted one is 400.
    EXPECT_EQ(sensor.model->Value("Concentration(ppm)"), "400");
}

} // namespace
