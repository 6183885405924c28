// The one-electrode ion-selective window against an emulated sensor through the program's
// relay: Init and quantity changes, the table rewrite after the table question, the derived
// quantities and the standard-addition panel.
#include "sensors/RelayedSensor.h"

#include "emulator/sensors/ion/IonModels.h"
#include "measure/CalibrateFM.h"
#include "measure/DataExport.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"
#include "sensors/common/ModalDialog.h"
#include "sensors/ion/R8X1FM.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <cmath>

namespace
{

// Like the two-channel rig, plus the window, looked up once. It may be null, and each test asserts
// it.
struct R8X1Rig {
    explicit R8X1Rig(const QByteArray &code)
        : model(emu::MakeIonSensor(code)),
          sensor(code, nullptr, {}, "EMUHUB",
                 [this](emu::SensorEmulator &engine) { engine.SetSensorModel(0, model->Model()); })
    {
        window = sensor.Get<TfmR8X1>();
    }
    // The logged wires without the editor's live RAW polls.
    QList<Wire> Take()
    {
        QList<Wire> out;
        for (const Wire &w : sensor.Take())
            if (w.command != "RAW")
                out.append(w);
        return out;
    }
    std::shared_ptr<emu::IonSensor> model;
    RelayedSensor sensor;
    TfmR8X1 *window = nullptr;
};

// The five reads of channel 1's settings that Init and each quantity change send.
const QList<Wire> channelQueries = {
    {"TABLE0=?", 1}, {"MIN_VALUE0=?", 39}, {"MAX_VALUE0=?", 39}, {"CAPTION0=?", 39}, {"UNITS0=?", 39}};

// Cancels the editor once it has read the table, after `act`.
std::function<void(TfmCalibrate *)> editorAct;
// Every dialog passed here must be a calibration editor, since editor is used unchecked. It waits
// only for the button panel, not for a live reading, and after about 10 s it runs editorAct
// anyway.
int EditorHook(QDialog *dialog)
{
    auto *editor = qobject_cast<TfmCalibrate *>(dialog);
    QTimer poll;
    int ticks = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!editor->pnButtons->isVisible() && ++ticks < 500)
            return;
        // Stopped before editorAct runs, so the editorAct runs once even if it opens nested event
        // loops.
        poll.stop();
        if (editorAct)
            editorAct(editor);
        if (editor->isVisible())
            editor->reject();
    });
    poll.start(20);
    return editor->exec();
}

TEST(R8X1Relay, InitAndQuantityChangesFollowTheSensor)
{
    R8X1Rig rig("R861");
    ASSERT_NE(rig.window, nullptr);
    TfmR8X1 *window = rig.window;
    QList<Wire> init = {{"SENSOR0=?", 39}};
    init += channelQueries;
    rig.sensor.Take();
    window->Init();
    EXPECT_EQ(ModelPart(rig.Take()), init);
    EXPECT_EQ(window->Ch(0).Plot->LeftAxis()->Caption(), QStringLiteral("E, mV"));
    // The addition method is offered while the channel shows the potential.
    EXPECT_TRUE(window->chAddition->isEnabled());

    const struct {
        int index;
        QByteArray sent;
        QString caption;
        double min, max;
        bool addition;
    } cases[] = {
        {1, "SENSOR0=1", QStringLiteral("p(NO3)"), 0, 7, false},
        {2, "SENSOR0=1", QStringLiteral("С(NO3), моль/л"), 0, 1e-7, false},
        {3, "SENSOR0=1", QStringLiteral("С(NO3), мг/л"), 0, 1e-7 * 1000 * 62, false},
        {0, "SENSOR0=0", QStringLiteral("E, mV"), -1000, 1000, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        // Checked before each change, to show that every quantity change unchecks it.
        window->chAddition->setChecked(true);
        window->Ch(0).cbCh->setCurrentIndex(c.index);
        window->Ch(0).cbCh->activated(c.index);
        QList<Wire> expected = {{c.sent, 0}};
        expected += channelQueries;
        EXPECT_EQ(rig.Take(), expected);
        EXPECT_EQ(window->Ch(0).Plot->LeftAxis()->Caption(), c.caption);
        EXPECT_NEAR(window->MinY, c.min, 1e-12);
        EXPECT_NEAR(window->MaxY, c.max, 1e-12 * std::max(1.0, c.max));
        EXPECT_EQ(window->chAddition->isEnabled(), c.addition);
        EXPECT_FALSE(window->chAddition->isChecked());
    }

    // The sensor's pX of 3 is 62 mg/l of nitrate; R881 would give 35.5.
    window->Ch(0).cbCh->setCurrentIndex(3);
    window->Ch(0).cbCh->activated(3);
    // Samples 3 and 2.5 become concentrations: 10^-3·1000·62 = 62 and 10^-2.5·1000·62 ≈
    // 196.061215. They are placed at 0.25 s and 0.75 s.
    window->Period = 500000;
    window->StartMeasure();
    window->AddData({3, 2.5}, 0);
    window->StopMeasure();
    ASSERT_EQ(window->Ch(0).Line->Count(), 2);
    EXPECT_NEAR(window->Ch(0).Line->Y(0), 62, 1e-9);

    // The export in code page 1251 with CR LF.
    QStringList lines;
    window->GetDataAsText(lines);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("r861.txt"));
    SaveLinesToFile(lines, file);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray sep = QString(DecimalSeparator()).toLatin1();
    // The header is compared as code page 1251 bytes, and the numbers use the locale's separator.
    EXPECT_EQ(saved.readAll(), "t, c\t\xD1(NO3), \xEC\xE3/\xEB\r\n0" + sep + "25\t62" + sep + "0\r\n0" + sep +
                                   "75\t196" + sep + "061215\r\n");
}

TEST(R8X1Relay, TableQuestionChoosesTheTableAndEveryWayOutClosesIt)
{
    R8X1Rig rig("R881");
    ASSERT_NE(rig.window, nullptr);
    TfmR8X1 *window = rig.window;
    // The hook stays installed until the end of this test.
    SetModalDialogHook(&EditorHook);
    rig.Take();

    // Cancel on the table question sends nothing and opens no table.
    BoxRecorder::answers() = {QMessageBox::Cancel};
    window->acToolsCalibrate->trigger();
    EXPECT_TRUE(rig.Take().isEmpty());

    // Yes: the user table; written and taken as the window's range.
    BoxRecorder::answers() = {QMessageBox::Yes};
    // The maximum "5,5" goes out as typed, and after CLOSE channel 1's range is asked again.
    editorAct = [](TfmCalibrate *editor) {
        editor->lbeMin->setText(QStringLiteral("1"));
        editor->lbeMax->setText(QStringLiteral("5,5"));
        editor->SetLines({QStringLiteral("-80=1"), QStringLiteral("80=5")});
        editor->bbOk->click();
    };
    window->acToolsCalibrate->trigger();
    EXPECT_EQ(rig.Take(), (QList<Wire>{{"OPEN U", 0},
                                       {"LENGTH", 1},
                                       {"MIN_VALUE=?", 39},
                                       {"MAX_VALUE=?", 39},
                                       {"GET 1", 39},
                                       {"GET 2", 39},
                                       {"CLEAR", 0},
                                       {"MIN_VALUE=1", 0},
                                       {"MAX_VALUE=5,5", 0},
                                       {"POINT=-80,1", 0},
                                       {"POINT=80,5", 0},
                                       {"CLOSE", 0},
                                       {"MIN_VALUE0=?", 39},
                                       {"MAX_VALUE0=?", 39}}));
    EXPECT_EQ(rig.model->Table(0, 'U', 1).points,
              (QList<QPair<QByteArray, QByteArray>>{{"-80", "1"}, {"80", "5"}}));
    EXPECT_EQ(rig.model->Table(0, 'U', 1).max, "5,5");
    // The answered table becomes the window's table letter.
    EXPECT_EQ(window->TableLetter, QLatin1Char('U'));

    // No: the base table; cancelled in the editor, still closed and the range asked.
    BoxRecorder::answers() = {QMessageBox::No};
    // With no editorAct, the hook just cancels once the table is read.
    editorAct = {};
    window->acToolsCalibrate->trigger();
    EXPECT_EQ(rig.Take(), (QList<Wire>{{"OPEN B", 0},
                                       {"LENGTH", 1},
                                       {"MIN_VALUE=?", 39},
                                       {"MAX_VALUE=?", 39},
                                       {"GET 1", 39},
                                       {"GET 2", 39},
                                       {"GET 3", 39},
                                       {"CLOSE", 0},
                                       {"MIN_VALUE0=?", 39},
                                       {"MAX_VALUE0=?", 39}}));
    EXPECT_EQ(window->TableLetter, QLatin1Char('B'));
    EXPECT_FALSE(rig.model->OpenKey().has_value());
    SetModalDialogHook(nullptr);
}

TEST(R8X1Relay, StandardAdditionCycle)
{
    R8X1Rig rig("R881");
    ASSERT_NE(rig.window, nullptr);
    TfmR8X1 *window = rig.window;
    auto &boxes = rig.sensor.boxes;
    // The click handler is called by hand after checking, which shows the panel.
    window->chAddition->setChecked(true);
    window->chAdditionClick();
    EXPECT_FALSE(window->pnAddition->isHidden());

    window->lbeCo->setText(QStringLiteral("0,1"));
    window->lbeVo->setText(QStringLiteral("1"));
    window->lbeVx->setText(QStringLiteral("100"));
    boxes.boxes().clear();
    window->bbSet->click();
    // ΔC = 0.1·1/(100 + 1) ≈ 0.00099, and a box tells the user how to begin.
    EXPECT_EQ(window->lbeDeltaC->text(), QStringLiteral("0.00099").replace(u'.', DecimalSeparator()));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith(QStringLiteral("Запустите измерения, Погрузите")));

    // Idle: only a warning.
    boxes.boxes().clear();
    window->bbSave->click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Запустите измерения для работы с методом добавок."));

    window->StartMeasure();
    // The addition cannot be set again while measuring.
    EXPECT_FALSE(window->bbSet->isEnabled());
    // Feeds one potential and presses save. Successive presses fill Ex, E1 and E2 in turn.
    auto store = [&](double potential) {
        window->AddData({potential}, 0);
        window->bbSave->click();
    };
    store(100);
    store(110);
    store(115);
    EXPECT_EQ(window->lbeEx->text(), QStringLiteral("100"));
    EXPECT_EQ(window->lbeE1->text(), QStringLiteral("110"));
    EXPECT_EQ(window->lbeE2->text(), QStringLiteral("115"));
    // Z = 1.5, the value whose root in the logic test is the golden ratio. The shown 0.000612
    // equals 0.00099 / 1.618.
    EXPECT_EQ(window->lbeZ->text(), QStringLiteral("1.5").replace(u'.', DecimalSeparator()));
    EXPECT_EQ(window->lbeCx->text(), QStringLiteral("0.000612").replace(u'.', DecimalSeparator()));

    // A fourth press begins a new cycle.
    store(90);
    EXPECT_EQ(window->lbeEx->text(), QStringLiteral("90"));
    EXPECT_TRUE(window->lbeE1->text().isEmpty());
    EXPECT_TRUE(window->lbeCx->text().isEmpty());

    // No sign change for Z = 1 and a first addition without response: told, no result.
    const struct {
        double e1, e2;
        const char *message;
        bool z;
    } failures[] = {{100, 100, "не имеет решения", true}, {90, 95, "E1 = Ex", false}};
    for (const auto &f : failures) {
        SCOPED_TRACE(f.message);
        boxes.boxes().clear();
        store(f.e1);
        store(f.e2);
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_TRUE(boxes.boxes()[0].text.contains(QString::fromUtf8(f.message)));
        EXPECT_TRUE(window->lbeCx->text().isEmpty());
        EXPECT_EQ(window->lbeZ->text().isEmpty(), !f.z);
        store(90); // the next cycle's Ex
    }

    // Test mode: the typed potentials give the result, and the step stays.
    boxes.boxes().clear();
    // A double click on the panel switches test mode, and each switch is announced in a box.
    window->pnAdditionDblClick();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Test"));
    // The typed potentials keep the spacing ratio of 100, 110, 115 (30 over 20), so two presses
    // give Z = 1.5 again.
    window->lbeEx->setText(QStringLiteral("200"));
    window->lbeE1->setText(QStringLiteral("220"));
    window->lbeE2->setText(QStringLiteral("230"));
    window->bbSave->click();
    window->bbSave->click();
    EXPECT_EQ(window->lbeZ->text(), QStringLiteral("1.5").replace(u'.', DecimalSeparator()));
    EXPECT_EQ(window->AdditionStep, 2);
    window->pnAdditionDblClick();
    EXPECT_EQ(boxes.boxes().last().text, QStringLiteral("Real Data"));
    window->StopMeasure();
}

} // namespace
